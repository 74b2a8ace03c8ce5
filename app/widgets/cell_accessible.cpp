/*
 * Presents the painted items of one widget as accessible children that hold no data of their own:
 * each keeps its owner and an index, and asks the owner for its name, box and state when queried.
 * Children are created and registered on first request, and m_ids maps an item index to the
 * registered id. The static notifiers report changes by the same index, so a listener reaches the
 * item through child().
 */
#include "widgets/cell_accessible.h"

#include <QWidget>

namespace {

class ItemAccessible : public QAccessibleInterface {
public:
    ItemAccessible(const ItemsAccessible *owner, int index) : m_owner(owner), m_index(index) {}

    // The item count can shrink after a child was made. Such a child stays registered but reports
    // itself invalid, and the name, box and state queries below check this before passing the
    // index to the owner.
    bool isValid() const override { return m_owner->isValid() && m_index < m_owner->itemCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_owner->window(); }
    QAccessibleInterface *parent() const override { return const_cast<ItemsAccessible *>(m_owner); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? m_owner->itemName(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect r = m_owner->itemRect(m_index);
        // Accessibility clients expect screen coordinates, so only the corner is mapped; the size
        // carries over unchanged.
        return QRect(m_owner->itemsWidget()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return m_owner->itemRole(); }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.focusable = true;
        s.selectable = true;
        // Both conditions are needed: the widget may keep a current item while the keyboard is
        // elsewhere.
        s.focused = m_owner->itemsWidget()->hasFocus() && m_owner->currentItem() == m_index;
        s.selected = m_owner->itemSelected(m_index);
        s.invisible = !m_owner->itemsWidget()->isVisible();
        return s;
    }

private:
    const ItemsAccessible *m_owner;
    int m_index;
};

} // namespace

ItemsAccessible::ItemsAccessible(QWidget *widget, QAccessible::Role role, QAccessible::Role itemRole)
    : QAccessibleWidget(widget, role), m_itemRole(itemRole) {}

ItemsAccessible::~ItemsAccessible() {
    // The children hold a plain pointer to this object, so they are removed from the registry,
    // which deletes them, before it goes away. An id of 0 marks an index that was never asked for.
    for (QAccessible::Id id : m_ids)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

QAccessibleInterface *ItemsAccessible::child(int index) const {
    if (index < 0 || index >= itemCount())
        return nullptr;
    // Asking for item 5 first grows the list to six entries, with 0 in the unvisited ones; they
    // are filled when their turn comes.
    if (static_cast<std::size_t>(index) >= m_ids.size())
        m_ids.resize(static_cast<std::size_t>(index) + 1, 0);
    QAccessible::Id &id = m_ids[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new ItemAccessible(this, index));
    return QAccessible::accessibleInterface(id);
}

// Looks only among children already made; a pointer obtained from child() is therefore found, even
// if its item has since gone.
int ItemsAccessible::indexOfChild(const QAccessibleInterface *child) const {
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] != 0 && QAccessible::accessibleInterface(m_ids[i]) == child)
            return static_cast<int>(i);
    return -1;
}

QAccessibleInterface *ItemsAccessible::focusChild() const {
    return widget()->hasFocus() ? child(currentItem()) : nullptr;
}

QAccessibleInterface *ItemsAccessible::childAt(int x, int y) const {
    const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
    // The first box containing the point wins, so where boxes overlap the lower index is returned.
    for (int i = 0; i < itemCount(); ++i)
        if (itemRect(i).contains(local))
            return child(i);
    return nullptr;
}

QString ItemsAccessible::text(QAccessible::Text t) const {
    // Without a name of its own the widget is called by its tool tip and
    // described by its status-bar prompt.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return widget()->toolTip();
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
        return widget()->statusTip();
    return QAccessibleWidget::text(t);
}

void ItemsAccessible::notifyCurrent(QWidget *widget, int index) {
    // Without this check a change of the current item in an unfocused widget would be announced as
    // a focus move.
    if (!widget->hasFocus() || index < 0)
        return;
    QAccessibleEvent event(widget, QAccessible::Focus);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}

void ItemsAccessible::notifyStateChanged(QWidget *widget, int index) {
    QAccessible::State changed;
    // The flag says which part of the state changed, not its new value; that is read from the
    // child.
    changed.selected = true;
    QAccessibleStateChangeEvent event(widget, changed);
    event.setChild(index);
    QAccessible::updateAccessibility(&event);
}
