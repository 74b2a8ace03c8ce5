#include "fretboard/fretboard_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

#include "fretboard/fret_button.h"
#include "fretboard/fretboard_focus.h"
#include "settings/app_state.h"
#include "settings/tuning_store.h"

namespace {

constexpr int kCellCount = kFretboardStrings * kFretboardFrets;

// Children in reading order: the row drawn on top (the high string) first.
BoardCell cellOfIndex(int index) {
    return {kFretboardStrings - 1 - index / kFretboardFrets, index % kFretboardFrets};
}
int indexOfCell(BoardCell cell) {
    return (kFretboardStrings - 1 - cell.string) * kFretboardFrets + cell.fret;
}

class FretboardAccessible;

class FretCellAccessible : public QAccessibleInterface {
public:
    FretCellAccessible(FretboardAccessible *board, int index) : m_board(board), m_index(index) {}

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override;

private:
    FretboardAccessible *m_board;
    int m_index;
};

class FretboardAccessible : public QAccessibleWidget {
public:
    explicit FretboardAccessible(CFretButton *board) : QAccessibleWidget(board, QAccessible::Table) {
        QObject::connect(board, &CFretButton::focusCellChanged, board, [board](BoardCell cell) {
            if (!board->hasFocus())
                return;
            QAccessibleEvent event(board, QAccessible::Focus);
            event.setChild(indexOfCell(cell));
            QAccessible::updateAccessibility(&event);
        });
    }
    ~FretboardAccessible() override {
        for (QAccessible::Id id : m_cellIds)
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
    }

    CFretButton *board() const { return static_cast<CFretButton *>(widget()); }

    int childCount() const override { return kCellCount; }
    QAccessibleInterface *child(int index) const override {
        if (index < 0 || index >= kCellCount)
            return nullptr;
        if (m_cellIds.empty())
            m_cellIds.assign(kCellCount, 0);
        QAccessible::Id &id = m_cellIds[static_cast<std::size_t>(index)];
        if (id == 0)
            id = QAccessible::registerAccessibleInterface(
                new FretCellAccessible(const_cast<FretboardAccessible *>(this), index));
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        for (int i = 0; i < static_cast<int>(m_cellIds.size()); ++i)
            if (m_cellIds[static_cast<std::size_t>(i)] != 0 &&
                QAccessible::accessibleInterface(m_cellIds[static_cast<std::size_t>(i)]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface *focusChild() const override {
        return board()->hasFocus() ? child(indexOfCell(board()->focusCell())) : nullptr;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        for (int i = 0; i < kCellCount; ++i)
            if (cellRect(i).contains(x, y))
                return child(i);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Description)
            return board()->statusTip();
        if (t == QAccessible::Name && board()->accessibleName().isEmpty())
            return board()->toolTip();
        return QAccessibleWidget::text(t);
    }

    // A cell's box in screen coordinates, where the board draws it.
    QRect cellRect(int index) const {
        const BoardCell cell = cellOfIndex(index);
        const bool mirrored = board()->paintInput().mirrored;
        const QRect r = mirrored ? mirroredFretCellRect(cell.string, cell.fret) : fretCellRect(cell.string, cell.fret);
        return QRect(board()->mapToGlobal(r.topLeft()), r.size());
    }

    QString cellName(int index) const {
        const BoardCell cell = cellOfIndex(index);
        const FretboardInput in = board()->paintInput();
        const bool lit = in.freeMode ? cellOn(in.checked, cell) : cellOn(in.notes, cell);
        return fretCellAccessibleName(cell, board()->state().tuning().tuning().open, lit,
                                      in.markRootNote && cellOn(in.roots, cell), in.freeMode, cellOn(in.marked, cell));
    }

private:
    mutable std::vector<QAccessible::Id> m_cellIds;
};

bool FretCellAccessible::isValid() const { return m_board->isValid(); }
QWindow *FretCellAccessible::window() const { return m_board->window(); }
QAccessibleInterface *FretCellAccessible::parent() const { return m_board; }

QString FretCellAccessible::text(QAccessible::Text t) const {
    return t == QAccessible::Name ? m_board->cellName(m_index) : QString();
}

QRect FretCellAccessible::rect() const { return m_board->cellRect(m_index); }

QAccessible::State FretCellAccessible::state() const {
    QAccessible::State s;
    s.focusable = true;
    s.focused = m_board->board()->hasFocus() && indexOfCell(m_board->board()->focusCell()) == m_index;
    return s;
}

QAccessibleInterface *fretboardFactory(const QString &, QObject *object) {
    if (auto *board = qobject_cast<CFretButton *>(object))
        return new FretboardAccessible(board);
    return nullptr;
}

} // namespace

void installFretboardAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(fretboardFactory);
        return true;
    }();
    (void)installed;
}
