/*
 * Checks a strum pattern grid that stores its cells in blocks shared between equal grids. Grids
 * holding only 0 and 1 are kept as bits and others with their full values, yet reading, comparing
 * and storing must not show the difference. The tests build plain PatternGrid values, wrap them in
 * StrumGrid and compare the two, then write to one holder to see that the others keep their cells.
 * One test makes and drops equal grids on several threads.
 */
#include <gtest/gtest.h>

#include <climits>
#include <thread>
#include <vector>

#include <QtEndian>

#include "data/strum_grid.h"

namespace {

// Sets every fifth cell along each row, shifted by one per row. Phases 0 to 4 give five different
// grids, and equal phases give equal cells built separately.
PatternGrid diagonal(int phase) {
    PatternGrid grid{};
    for (int r = 0; r < kPatternRows; ++r)
        for (int s = 0; s < kPatternSteps; ++s)
            grid[r][s] = (r + s + phase) % 5 == 0 ? 1 : 0;
    return grid;
}

} // namespace

TEST(StrumGrid, KeepsEveryCellAsGiven) {
    struct Case {
        const char *name;
        std::int32_t value;
        bool bits;
    };
    // Only 0 and 1 fit the bit form, so the 2, the negative and the extreme values must switch the
    // grid to full values. The helper leaves cell (5, 63) at 0, as 68 % 5 is 3.
    const Case cases[] = {{"one", 1, true}, {"two", 2, false}, {"minus one", -1, false},
                          {"largest", INT32_MAX, false}, {"smallest", INT32_MIN, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PatternGrid grid = diagonal(0);
        grid[5][63] = c.value;
        grid[0][0] = 1;
        const StrumGrid kept(grid);
        EXPECT_EQ(kept.cells(), grid);
        EXPECT_EQ(kept.cell(5, 63), c.value);
        // A cell sounds when it is not zero, negative values included.
        EXPECT_TRUE(kept.sounds(5, 63));
        EXPECT_TRUE(kept.sounds(0, 0));
        EXPECT_FALSE(kept.sounds(0, 1));
        EXPECT_EQ(kept.isBits(), c.bits);
    }
}

TEST(StrumGrid, AnEmptyGridHoldsZeroesAndEqualsTheZeroGrid) {
    const StrumGrid empty;
    EXPECT_EQ(empty.cells(), PatternGrid{});
    EXPECT_EQ(empty, StrumGrid(PatternGrid{}));
    EXPECT_TRUE(empty.sharesWith(StrumGrid(PatternGrid{})));
    EXPECT_FALSE(empty.sounds(3, 10));
    EXPECT_FALSE(empty == StrumGrid(diagonal(0)));
}

TEST(StrumGrid, EqualGridsShareOneBlockAndCompareByCells) {
    const StrumGrid a(diagonal(1));
    const StrumGrid b(diagonal(1));
    const StrumGrid c(diagonal(2));
    EXPECT_TRUE(a.sharesWith(b));
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.sharesWith(c));
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a, diagonal(1));

    // Grids with stored values are equal by their cells, and never equal a
    // grid of bits that sounds the same strings.
    PatternGrid wide = diagonal(1);
    // The helper has 0 here, since 7 % 5 is 2. Both grids below sound this string, but 7 and 1 are
    // different cells.
    wide[2][4] = 7;
    EXPECT_EQ(StrumGrid(wide), StrumGrid(wide));
    PatternGrid sameStrings = wide;
    sameStrings[2][4] = 1;
    EXPECT_FALSE(StrumGrid(wide) == StrumGrid(sameStrings));
}

TEST(StrumGrid, AWriteChangesOnlyTheGridWritten) {
    StrumGrid a(diagonal(3));
    const StrumGrid copy = a;
    const StrumGrid other(diagonal(3));
    a.setCell(4, 20, a.cell(4, 20) == 0 ? 1 : 0);
    EXPECT_NE(a.cell(4, 20), copy.cell(4, 20));
    // Both were equal to the written grid, one by copying and one by its cells, so a write in
    // place would show up here.
    EXPECT_EQ(copy, diagonal(3));
    EXPECT_EQ(other, diagonal(3));
    EXPECT_FALSE(a.sharesWith(copy));

    // Written back to the same cells, it shares the block again.
    a.setCell(4, 20, copy.cell(4, 20));
    // The write has to find the existing block by content, as copy still holds it.
    EXPECT_TRUE(a.sharesWith(copy));
    a.setCell(0, 0, 9);
    EXPECT_FALSE(a.isBits());
    EXPECT_EQ(a.cell(0, 0), 9);
}

TEST(StrumGrid, GridsMadeAndDroppedOnManyThreadsAtOnceStayWhole) {
    // Equal grids are made and dropped at once on several threads, so that
    // a block is looked up while its last holder drops it.
    std::vector<std::thread> threads;
    // One counter per thread, sized before the threads start: no two threads touch the same
    // element, and it is read only after the joins.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 20000; ++i) {
                // Just three different grids, so the threads keep meeting on the same blocks.
                const PatternGrid cells = diagonal(i % 3);
                const StrumGrid grid(cells);
                if (grid.cells() != cells)
                    ++wrong[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(StrumGrid, IsStoredAsTheFileKeepsItsCells) {
    PatternGrid bits = diagonal(4);
    PatternGrid wide = diagonal(4);
    wide[3][9] = -2;
    wide[5][63] = 0x01020304;
    for (const PatternGrid &cells : {PatternGrid{}, bits, wide}) {
        // The stored form is row after row of 32-bit little-endian cells, even for grids kept as
        // bits. 0x01020304 becomes 04 03 02 01.
        StrumGrid::StoredBytes expected{};
        for (std::size_t r = 0; r < cells.size(); ++r)
            qToLittleEndian<std::int32_t>(cells[r].data(), kPatternSteps, expected.data() + r * sizeof(cells[r]));
        EXPECT_EQ(StrumGrid(cells).storedBytes(), expected);
    }
}
