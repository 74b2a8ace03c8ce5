// The strum grid a chord keeps, in little memory: a sequence of 100,000
// chords holds a few dozen distinct grids, each cell of which is almost
// always 0 or 1. A StrumGrid is a value; equal grids share one immutable
// block (six 64-bit rows of "sounds" bits, and the 32-bit cells only when
// a cell holds something other than 0 or 1, so such a grid is still
// written back as it was read). A write makes a new block: a copy never
// changes under its reader, and copies may be taken and dropped on any
// thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "data/strum_pattern.h"

class StrumGrid {
public:
    // Every cell 0; holds no block.
    StrumGrid() noexcept = default;
    StrumGrid(const PatternGrid &cells);

    std::int32_t cell(int row, int step) const;
    // Whether the cell is non-zero: the string of the row is struck.
    bool sounds(int row, int step) const {
        return m_block != nullptr && ((m_block->sounding[static_cast<std::size_t>(row)] >> step) & 1U) != 0;
    }
    PatternGrid cells() const;
    // The cells as a file stores them: 384 little-endian int32, row by row.
    using StoredBytes = std::array<std::uint8_t, sizeof(PatternGrid)>;
    StoredBytes storedBytes() const;
    // Copy on write: this grid takes another block, its old copies keep theirs.
    void setCell(int row, int step, std::int32_t value);

    // Whether every cell is 0 or 1, kept as bits alone.
    bool isBits() const { return m_block == nullptr || m_block->values == nullptr; }
    // Whether both share one block; equal grids of bits always do.
    bool sharesWith(const StrumGrid &other) const { return m_block == other.m_block; }

    friend bool operator==(const StrumGrid &a, const StrumGrid &b);
    friend bool operator==(const StrumGrid &a, const PatternGrid &b) { return a == StrumGrid(b); }

    struct Block {
        std::array<std::uint64_t, kPatternRows> sounding{};
        // The cells as stored, when one is neither 0 nor 1.
        std::unique_ptr<const PatternGrid> values;
    };

private:
    std::shared_ptr<const Block> m_block;
};

static_assert(kPatternSteps <= 64, "a row of the grid is one 64-bit word");
