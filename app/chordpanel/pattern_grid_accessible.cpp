/*
 * Presents the column-by-column pattern list to assistive technology as a table numbered row by
 * row. itemOfCell and cellOfItem convert between the two numberings: queries come in as cells, the
 * list's signals as items. The factory attaches this interface to pattern grids, and the
 * constructor's connections pass on moves of the current item and selection changes.
 */
#include "chordpanel/pattern_grid_accessible.h"

#include <QItemSelectionModel>

#include "chordpanel/pattern_dialog.h"
#include "chordpanel/pattern_grid.h"
#include "widgets/cell_accessible.h"

namespace {

class PatternGridAccessible : public ItemsAccessible {
public:
    explicit PatternGridAccessible(PatternGridList *grid) : ItemsAccessible(grid, QAccessible::Table, QAccessible::Cell) {
        // The grid is the context object, so the connection ends with it. With no current item the
        // row is -1, and cellOfItem passes that on as -1.
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, grid,
                         [grid](const QModelIndex &current) { notifyCurrent(grid, cellOfItem(grid, current.row())); });
        QObject::connect(grid->selectionModel(), &QItemSelectionModel::selectionChanged, grid,
                         [grid](const QItemSelection &on, const QItemSelection &off) {
                             for (const QItemSelection &changed : {on, off})
                                 for (const QModelIndex &index : changed.indexes())
                                     notifyStateChanged(grid, cellOfItem(grid, index.row()));
                         });
    }

    PatternGridList *grid() const { return static_cast<PatternGridList *>(widget()); }
    static int steps(const PatternGridList *grid) { return grid->count() / kPatternRows; }
    // Cells row by row; the list holds them column by column.
    static int itemOfCell(const PatternGridList *grid, int cell) {
        // With 32 steps, cell 34 is row 1, step 2, hence item 2 * 6 + 1 = 13; cellOfItem(13) gives
        // 1 * 32 + 2 = 34 again. The grid must hold items, since steps() is the divisor.
        return (cell % steps(grid)) * kPatternRows + cell / steps(grid);
    }
    static int cellOfItem(const PatternGridList *grid, int item) {
        return item < 0 ? -1 : patternItemRow(item) * steps(grid) + patternItemStep(item);
    }

    int itemCount() const override { return grid()->count(); }
    QString itemName(int cell) const override {
        const int item = itemOfCell(grid(), cell);
        return patternCellAccessibleName(patternItemRow(item), patternItemStep(item), itemSelected(cell));
    }
    QRect itemRect(int cell) const override {
        const QRect r = grid()->visualRect(grid()->model()->index(itemOfCell(grid(), cell), 0));
        // visualRect is in viewport coordinates; mapping to the list widget accounts for its
        // frame.
        return QRect(grid()->viewport()->mapTo(grid(), r.topLeft()), r.size());
    }
    int currentItem() const override { return cellOfItem(grid(), grid()->currentRow()); }
    bool itemSelected(int cell) const override {
        return grid()->selectionModel()->isSelected(grid()->model()->index(itemOfCell(grid(), cell), 0));
    }
};

QAccessibleInterface *patternGridFactory(const QString &, QObject *object) {
    if (auto *grid = qobject_cast<PatternGridList *>(object))
        return new PatternGridAccessible(grid);
    // A null answer lets Qt try its other factories for the object.
    return nullptr;
}

} // namespace

QString patternCellAccessibleName(int row, int step, bool on) {
    return QStringLiteral("String %1, step %2, %3")
        .arg(row + 1)
        .arg(step + 1)
        .arg(on ? QStringLiteral("on") : QStringLiteral("off"));
}

void installPatternGridAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(patternGridFactory);
        return true;
    }();
    (void)installed;
}
