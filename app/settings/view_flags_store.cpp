/*
 * Holds the drawing flags; each setter passes its field through one helper and emits changed()
 * only when the stored value differs, so setting the same value twice redraws nothing.
 */
#include "settings/view_flags_store.h"

#include "settings/profile.h"

namespace {

template <typename T> bool change(T &field, T value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

void ViewFlagsStore::setLeftHanded(bool on) {
    if (change(m_leftHanded, on))
        emit changed();
}

void ViewFlagsStore::setFretMarkers(bool on) {
    if (change(m_fretMarkers, on))
        emit changed();
}

// The validity test comes first in the condition: a percentage that validZoomPercent() would alter
// is dropped before change() can store it.
void ViewFlagsStore::setZoomPercent(int percent) {
    if (validZoomPercent(percent) == percent && change(m_zoomPercent, percent))
        emit changed();
}

void ViewFlagsStore::setWhitePaper(bool on) {
    if (change(m_whitePaper, on))
        emit changed();
}

void ViewFlagsStore::setDesktopColours(bool on) {
    if (change(m_desktopColours, on))
        emit changed();
}

void ViewFlagsStore::setChordFunctions(ChordFunctionLabels labels) {
    if (change(m_chordFunctions, labels))
        emit changed();
}
