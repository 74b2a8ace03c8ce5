#include "data/strum_grid.h"

#include <QtEndian>

#include <cstring>
#include <mutex>
#include <unordered_map>

namespace {

using Rows = std::array<std::uint64_t, kPatternRows>;

struct RowsHash {
    std::size_t operator()(const Rows &rows) const {
        std::size_t h = 0;
        for (std::uint64_t row : rows)
            h = h * 0x9E3779B97F4A7C15ULL + std::hash<std::uint64_t>{}(row);
        return h;
    }
};

// One block for each distinct grid of bits that some grid holds. A block
// leaves the table when its last holder drops it, on whatever thread.
class BlockTable {
public:
    std::shared_ptr<const StrumGrid::Block> block(const Rows &rows) {
        const std::lock_guard lock(m_mutex);
        std::weak_ptr<const StrumGrid::Block> &entry = m_blocks[rows];
        if (auto held = entry.lock())
            return held;
        auto *block = new StrumGrid::Block{rows, nullptr};
        std::shared_ptr<const StrumGrid::Block> made(block, [this](const StrumGrid::Block *dropped) {
            forget(dropped->sounding);
            delete dropped;
        });
        entry = made;
        return made;
    }

private:
    void forget(const Rows &rows) {
        const std::lock_guard lock(m_mutex);
        // Another block of the same bits may have taken the entry since.
        if (auto found = m_blocks.find(rows); found != m_blocks.end() && found->second.expired())
            m_blocks.erase(found);
    }

    std::mutex m_mutex;
    std::unordered_map<Rows, std::weak_ptr<const StrumGrid::Block>, RowsHash> m_blocks;
};

// Eight cells of 0 or 1 as stored, for each byte of sounding bits: a grid
// of bits is written 32 bytes at a time.
using EightCells = std::array<std::uint8_t, 32>;
const std::array<EightCells, 256> &storedEightCells() {
    static const std::array<EightCells, 256> table = [] {
        std::array<EightCells, 256> all{};
        for (std::size_t bits = 0; bits < all.size(); ++bits)
            for (std::size_t cell = 0; cell < 8; ++cell)
                all[bits][cell * 4] = static_cast<std::uint8_t>((bits >> cell) & 1U);
        return all;
    }();
    return table;
}

BlockTable &blockTable() {
    // Never destroyed: grids in static objects may outlive any other static.
    static BlockTable *const table = new BlockTable;
    return *table;
}

} // namespace

StrumGrid::StrumGrid(const PatternGrid &cells) {
    Rows rows{};
    bool onlyBits = true;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t s = 0; s < static_cast<std::size_t>(kPatternSteps); ++s) {
            const std::int32_t value = cells[r][s];
            if (value != 0)
                rows[r] |= std::uint64_t{1} << s;
            onlyBits = onlyBits && (value == 0 || value == 1);
        }
    }
    if (!onlyBits)
        m_block = std::make_shared<const Block>(Block{rows, std::make_unique<const PatternGrid>(cells)});
    else if (rows != Rows{})
        m_block = blockTable().block(rows);
}

std::int32_t StrumGrid::cell(int row, int step) const {
    if (m_block != nullptr && m_block->values != nullptr)
        return (*m_block->values)[static_cast<std::size_t>(row)][static_cast<std::size_t>(step)];
    return sounds(row, step) ? 1 : 0;
}

PatternGrid StrumGrid::cells() const {
    if (m_block != nullptr && m_block->values != nullptr)
        return *m_block->values;
    PatternGrid grid{};
    if (m_block == nullptr)
        return grid;
    for (std::size_t r = 0; r < grid.size(); ++r) {
        for (std::size_t s = 0; s < grid[r].size(); ++s)
            grid[r][s] = static_cast<std::int32_t>((m_block->sounding[r] >> s) & 1U);
    }
    return grid;
}

StrumGrid::StoredBytes StrumGrid::storedBytes() const {
    StoredBytes bytes{};
    if (m_block == nullptr)
        return bytes;
    if (m_block->values != nullptr) {
        std::uint8_t *out = bytes.data();
        for (const auto &row : *m_block->values) {
            qToLittleEndian<std::int32_t>(row.data(), kPatternSteps, out);
            out += sizeof(row);
        }
        return bytes;
    }
    const auto &table = storedEightCells();
    std::uint8_t *out = bytes.data();
    for (std::uint64_t row : m_block->sounding) {
        for (int shift = 0; shift < kPatternSteps; shift += 8, out += sizeof(EightCells))
            std::memcpy(out, table[(row >> shift) & 0xFFU].data(), sizeof(EightCells));
    }
    return bytes;
}

void StrumGrid::setCell(int row, int step, std::int32_t value) {
    PatternGrid grid = cells();
    grid.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(step)) = value;
    *this = StrumGrid(grid);
}

bool operator==(const StrumGrid &a, const StrumGrid &b) {
    if (a.m_block == b.m_block)
        return true;
    // Grids of bits share their block when equal; only stored cells differ
    // in other ways.
    if (a.isBits() && b.isBits())
        return false;
    return a.cells() == b.cells();
}
