// The strum pattern grid as the pattern dialog lays it out: one list item
// per cell of the steps in use, six items (the strings, high E at the top)
// per 15-pixel column, one column per step.
#pragma once

#include <QColor>

#include "data/strum_pattern.h"

class QPainter;

constexpr int kPatternColumnWidth = 15;
constexpr int kPatternItemHeight = 15;
constexpr int kPatternItemsPerColumn = kPatternRows;

// The cell of list item i.
constexpr int patternItemRow(int item) {
    return item % kPatternRows;
}
constexpr int patternItemStep(int item) {
    return item / kPatternRows;
}
constexpr int patternItemCount(int length) {
    return kPatternRows * length;
}

// The length list holds "64" down to "1": entry k is the length 64 - k.
constexpr int patternLengthEntry(int length) {
    return kMaxPatternLength - length;
}
constexpr int patternLengthOfEntry(int entry) {
    return kMaxPatternLength - entry;
}

// What New gives: 32 steps, every cell off.
StrumPattern emptyStrumPattern();

// One grid item: its rectangle (bottom exclusive) and list state.
struct PatternCellInput {
    int left = 0;
    int top = 0;
    int bottom = kPatternItemHeight;
    bool selected = false;
    bool focused = false;
};

inline const QColor kPatternOutlineColour{20, 100, 10};
inline const QColor kPatternCrossColour{50, 200, 0};

// A square outline two pixels inside the item, a cross in it when the
// cell sounds, filled black when it has the focus and is off.
void paintPatternCell(QPainter &painter, const PatternCellInput &input);
