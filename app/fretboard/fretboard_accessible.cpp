/*
 * Presents the board to assistive tools as a flat list of 150 cells, numbered row by row. Two
 * inverse functions translate between an index and a string and fret, and every query goes through
 * them. Nothing is cached: names, rectangles and selection are read from the board's current paint
 * input, so they follow its mode, mirroring and size.
 */
#include "fretboard/fretboard_accessible.h"

#include "fretboard/fret_button.h"
#include "fretboard/fretboard_focus.h"
#include "settings/app_state.h"
#include "settings/tuning_store.h"
#include "widgets/cell_accessible.h"

namespace {

// Items in reading order: the row drawn on top (the high string) first.
BoardCell cellOfIndex(int index) {
    // Index 0 is string 5 at fret 0, index 25 is string 4 at fret 0, and index 149 is string 0 at
    // fret 24.
    return {kFretboardStrings - 1 - index / kFretboardFrets, index % kFretboardFrets};
}
int indexOfCell(BoardCell cell) {
    return (kFretboardStrings - 1 - cell.string) * kFretboardFrets + cell.fret;
}

class FretboardAccessible : public ItemsAccessible {
public:
    explicit FretboardAccessible(CFretButton *board)
        : ItemsAccessible(board, QAccessible::Table, QAccessible::Cell) {
        // The lambda captures the board and not this object, and the board is also the
        // connection's context, so the connection ends with the board and never touches a
        // destroyed interface.
        QObject::connect(board, &CFretButton::focusCellChanged, board,
                         [board](BoardCell cell) { notifyCurrent(board, indexOfCell(cell)); });
    }

    CFretButton *board() const { return static_cast<CFretButton *>(widget()); }

    int itemCount() const override { return kFretboardStrings * kFretboardFrets; }
    int currentItem() const override { return indexOfCell(board()->focusCell()); }
    QRect itemRect(int index) const override {
        const BoardCell cell = cellOfIndex(index);
        const QRect r = board()->paintInput().mirrored ? mirroredFretCellRect(cell.string, cell.fret)
                                                       : fretCellRect(cell.string, cell.fret);
        // The board is painted scaled to the panel's zoom.
        const qreal sx = static_cast<qreal>(board()->width()) / kFretButtonSize.width();
        const qreal sy = static_cast<qreal>(board()->height()) / kFretButtonSize.height();
        // QRect's right and bottom are inclusive, so the edge one past them is scaled and 1 taken
        // off again. At double size, columns 23 to 33 become 46 to 67, twice the 11 pixels;
        // scaling 33 directly would lose a column.
        return QRect(QPoint(qRound(r.left() * sx), qRound(r.top() * sy)),
                     QPoint(qRound((r.right() + 1) * sx) - 1, qRound((r.bottom() + 1) * sy) - 1));
    }
    QString itemName(int index) const override {
        const BoardCell cell = cellOfIndex(index);
        const FretboardInput in = board()->paintInput();
        // In free mode the user's checked layer lights the cells, otherwise the computed notes do.
        // itemSelected() makes the same choice, so a cell named as lit is also reported as
        // selected.
        const bool lit = in.freeMode ? cellOn(in.checked, cell) : cellOn(in.notes, cell);
        return fretCellAccessibleName(cell, board()->state().tuning().tuning().open, lit,
                                      in.markRootNote && cellOn(in.roots, cell), in.freeMode, cellOn(in.marked, cell));
    }
    bool itemSelected(int index) const override {
        const FretboardInput in = board()->paintInput();
        return cellOn(in.freeMode ? in.checked : in.notes, cellOfIndex(index));
    }
};

QAccessibleInterface *fretboardFactory(const QString &, QObject *object) {
    if (auto *board = qobject_cast<CFretButton *>(object))
        return new FretboardAccessible(board);
    // Null lets Qt go on to its other factories for objects that are not fretboards.
    return nullptr;
}

} // namespace

void installFretboardAccessible() {
    // The static's initialiser runs on the first call only, so later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(fretboardFactory);
        return true;
    }();
    (void)installed;
}
