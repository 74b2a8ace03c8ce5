// A strum pattern: which strings sound at which step. Row 0 is the high E
// string, row 5 the low E string; only the first `length` steps play, the
// cells beyond it are kept.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int kPatternRows = 6;
constexpr int kPatternSteps = 64;
constexpr std::int32_t kMinPatternLength = 1;
constexpr std::int32_t kMaxPatternLength = 64;

using PatternGrid = std::array<std::array<std::int32_t, kPatternSteps>, kPatternRows>;
static_assert(sizeof(PatternGrid) == 6 * 64 * 4, "the grid is stored as one block of 384 cells");

struct StrumPattern {
    std::int32_t length = 32;
    PatternGrid cells{};
};

// The live pattern of a first run: every string on the first step of each
// group of eight, so a chord taken into a sequence sounds at once.
constexpr PatternGrid firstRunStrumGrid() {
    PatternGrid grid{};
    for (auto &row : grid) {
        for (int step = 0; step < kPatternSteps; step += 8)
            row[static_cast<std::size_t>(step)] = 1;
    }
    return grid;
}
