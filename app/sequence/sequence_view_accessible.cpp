/*
 * Presents a sequence view to screen readers as a list with one item per chord. A factory
 * installed with Qt wraps a CQuorView in a SequenceViewAccessible, which reads the view's document
 * and layout at each query and keeps no copy, so its answers follow edits at once.
 * notifySequenceSelectionMoved() reports the new current item, and stays silent when no chord is
 * selected.
 */
#include "sequence/sequence_view_accessible.h"

#include "chordpanel/chord_diagram_accessible.h"
#include "data/quor_doc.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_editing.h"
#include "widgets/cell_accessible.h"

#include <algorithm>

namespace {

class SequenceViewAccessible : public ItemsAccessible {
public:
    explicit SequenceViewAccessible(CQuorView *view) : ItemsAccessible(view, QAccessible::List, QAccessible::ListItem) {}

    // The cast relies on the constructor, which takes nothing but a CQuorView.
    CQuorView *view() const { return static_cast<CQuorView *>(widget()); }

    int itemCount() const override { return chordCount(view()->document()); }
    QString itemName(int index) const override {
        const CChord &chord = *view()->document().chords[static_cast<std::size_t>(index)];
        // The position indexes the voicing's array below, so it is held within 0 to 7.
        const int position = std::clamp(chord.position, 0, 7);
        return QStringLiteral("Chord %1: ").arg(index + 1) +
               chordDiagramAccessibleName(chord.rootName, chord.typeName, position,
                                          GetAvailablePositions(&chord.voicing),
                                          chord.voicing.positions[position], 0);
    }
    QRect itemRect(int index) const override {
        // The layout's pixels, drawn at the zoom in force.
        const Bounds box = view()->layout().chordRect(index, view()->scrollPosition());
        const QRect r = view()->toViewport(QRect(box.left, box.top, box.width(), box.height()));
        // Up to here the rectangle is relative to the viewport; mapTo adds the viewport's offset
        // inside the view.
        return r.translated(view()->viewport()->mapTo(view(), QPoint(0, 0)));
    }
    int currentItem() const override {
        return hasSelectedChord(view()->document()) ? int(view()->document().selected) : -1;
    }
    bool itemSelected(int index) const override { return selectedRange(view()->document()).contains(index); }
    // An accessible name set on the view goes before the document's title.
    QString text(QAccessible::Text t) const override {
        // The window's title names the sequence.
        if (t == QAccessible::Name && view()->accessibleName().isEmpty())
            return view()->document().documentTitle();
        return ItemsAccessible::text(t);
    }
};

QAccessibleInterface *sequenceViewFactory(const QString &, QObject *object) {
    // Null for other objects leaves them to the other factories.
    if (auto *view = qobject_cast<CQuorView *>(object))
        return new SequenceViewAccessible(view);
    return nullptr;
}

} // namespace

void installSequenceViewAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(sequenceViewFactory);
        return true;
    }();
    (void)installed;
}

void notifySequenceSelectionMoved(CQuorView *view) {
    if (hasSelectedChord(view->document()))
        ItemsAccessible::notifyCurrent(view, int(view->document().selected));
}
