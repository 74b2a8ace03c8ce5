// The accessible side of a custom-painted widget made of items (cells of a
// board or a grid, chords of a sequence): the widget is a table or a list
// and each item a child the screen reader can name, locate and follow.
// A widget's interface derives from ItemsAccessible and says what its items
// are; the children are made once and live as long as the interface.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

class ItemsAccessible : public QAccessibleWidget {
public:
    ItemsAccessible(QWidget *widget, QAccessible::Role role, QAccessible::Role itemRole);
    ~ItemsAccessible() override;

    // What the widget holds now.
    virtual int itemCount() const = 0;
    virtual QString itemName(int index) const = 0;
    // The item's box in the widget's coordinates.
    virtual QRect itemRect(int index) const = 0;
    // The item the keyboard is on, -1 for none.
    virtual int currentItem() const = 0;
    // Selected (the pattern's sounding cells, the chosen chords), or lit.
    virtual bool itemSelected(int) const { return false; }

    QAccessible::Role itemRole() const { return m_itemRole; }
    QWidget *itemsWidget() const { return widget(); }

    int childCount() const override { return itemCount(); }
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;

    // Tells the screen reader that the keyboard moved to item index, or
    // that its state changed.
    static void notifyCurrent(QWidget *widget, int index);
    static void notifyStateChanged(QWidget *widget, int index);

private:
    QAccessible::Role m_itemRole;
    mutable std::vector<QAccessible::Id> m_ids;
};
