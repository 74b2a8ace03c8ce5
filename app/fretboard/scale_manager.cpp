/*
 * Works out which scales fit a chord and keeps the state behind the scale controls: key, list,
 * selection and note mask. Mode and chord changes first settle the key in followRoot(), then
 * rebuild the list where the mode calls for it, and end in takeSelection(), which sets the mask
 * and the current scale name. The mode, key, hold flag and scale name live in the fretboard store,
 * while the list, selection and mask are kept here. The scale data comes from library calls that
 * fill buffers supplied by the caller.
 */
#include "scale_manager.h"

#include "fingering_source.h"

#include "core/messages.h"
#include "fretboard/sorted_list.h"
#include "res/ids.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/tuning_store.h"
#include "zv_scale.h"

namespace {

// Fret values from this one up mark a string that is not played, and the matching skips it.
constexpr int kPlayedFretLimit = 30;

QByteArray libraryName(const QString &name) {
    return name.toLatin1();
}

} // namespace

QStringList knownScaleNames() {
    QStringList names;
    const int count = GetScalesKnown();
    for (int i = 0; i < count; ++i) {
        // Holds 39 characters and the terminator; a longer catalogue name would need a larger
        // buffer.
        char name[40] = {};
        GetScaleNames(i, name);
        names.append(QString::fromLatin1(name));
    }
    return names;
}

ScaleMask scaleMaskOf(const QString &scaleName) {
    ScaleMask mask{};
    GetScale(mask.data(), libraryName(scaleName).constData());
    return mask;
}

// A 0 in the mask marks a note of the scale and a 1 a note outside it. For key 9, a 0 at step 3
// gives (9 + 3) % 12 = 0 and sets bit 0. The second modulo is for negative keys: -1 at step 0
// becomes 11 instead of a negative shift.
unsigned scaleNoteSet(int key, const ScaleMask &mask) {
    unsigned set = 0;
    for (int d = 0; d < 12; ++d) {
        if (mask[d] == 0) {
            set |= 1u << (((key + d) % 12 + 12) % 12);
        }
    }
    return set;
}

QStringList matchingScales(int key, const ChordPosition &position, const voicing::Tuning &tuning, int capo) {
    QStringList matches;
    unsigned char pitch[6] = {};
    if (!voicing::soundingPitches(position, tuning, capo, pitch)) {
        return matches;
    }
    for (const QString &name : knownScaleNames()) {
        const unsigned notes = scaleNoteSet(key, scaleMaskOf(name));
        // Starts true and is cleared by the first played string outside the scale, so a valid
        // position with no played string would match every scale.
        bool fits = true;
        for (int s = 0; s < 6 && fits; ++s) {
            if (position.frets[s] < kPlayedFretLimit) {
                // Octaves don't matter: pitch 64 is note 4, so bit 4 of the set decides.
                fits = (notes >> (pitch[s] % 12)) & 1u;
            }
        }
        if (fits) {
            matches.append(name);
        }
    }
    sortListEntries(matches);
    return matches;
}

ScaleManager::ScaleManager(AppState &state) : m_state(state) {
    setDisabled();
}

void ScaleManager::setDisabled() {
    m_entries = {kScaleManagerDisabled};
    m_selected = 0;
    m_listEnabled = false;
    m_keyBoxEnabled = false;
}

// The new mode is stored before the list is rebuilt. The all-scales list doesn't depend on the
// chord, so current is used for matching alone.
bool ScaleManager::changeMode(int mode, const ChordPosition &current) {
    FretboardStore &fb = m_state.fretboard();
    if (mode == fb.mode()) {
        return false;
    }
    fb.setMode(mode);
    if (!isScaleMode(mode)) {
        setDisabled();
        return true;
    }
    setUpScaleMode();
    if (mode == kModeAllScales) {
        m_entries = knownScaleNames();
        sortListEntries(m_entries);
        // Searched after sorting, since the index has to refer to the sorted list. If the current
        // scale isn't listed, the negative index makes takeSelection() leave it unchanged.
        m_selected = findListEntry(m_entries, fb.currentScaleName());
        takeSelection();
    } else {
        followRoot();
        runMatching(current);
    }
    return true;
}

void ScaleManager::setUpScaleMode() {
    m_entries.clear();
    m_selected = -1;
    m_keyBoxEnabled = true;
    followRoot();
}

// A held key stays put, but its text is refreshed either way.
void ScaleManager::followRoot() {
    FretboardStore &fb = m_state.fretboard();
    if (!fb.holdKey()) {
        fb.setScaleManagerKey(m_state.chord().root());
    }
    m_keyText = noteName(fb.scaleManagerKey());
}

// The key must be settled first, as the search uses the stored one. A current scale that still
// matches stays selected; otherwise the first match takes over and becomes the current scale.
void ScaleManager::runMatching(const ChordPosition &current) {
    const FretboardStore &fb = m_state.fretboard();
    m_entries = matchingScales(fb.scaleManagerKey(), current, m_state.tuning().tuning(), m_state.tuning().capo());
    m_selected = findListEntry(m_entries, fb.currentScaleName());
    if (m_selected < 0 && !m_entries.isEmpty()) {
        m_selected = 0;
    }
    takeSelection();
}

void ScaleManager::takeSelection() {
    m_listEnabled = true;
    if (m_selected < 0 || m_selected >= m_entries.size()) {
        // Only when nothing matched a chord without a fingering: the scale
        // shown stays.
        return;
    }
    // The mask first: the store's change repaints the board with it.
    m_mask = scaleMaskOf(m_entries.at(m_selected));
    m_state.fretboard().setCurrentScaleName(m_entries.at(m_selected));
}

// An index outside the list, such as -1 for no selection, is ignored, as is any call outside the
// scale modes.
void ScaleManager::selectScale(int index) {
    if (!isScaleMode(m_state.fretboard().mode()) || index < 0 || index >= m_entries.size()) {
        return;
    }
    m_selected = index;
    takeSelection();
}

void ScaleManager::chordChanged(const ChordPosition &current) {
    const int mode = m_state.fretboard().mode();
    if (!isScaleMode(mode)) {
        return;
    }
    m_keyBoxEnabled = true;
    followRoot();
    // In the all-scales mode the key alone moves, because the list is the same for every chord.
    if (mode == kModeScaleMatches) {
        runMatching(current);
    }
}

void ScaleManager::chordApplied(const ChordPosition &current) {
    followRoot();
    if (m_state.fretboard().mode() == kModeScaleMatches) {
        runMatching(current);
    }
}

void ScaleManager::refreshMatches(const ChordPosition &current) {
    if (m_state.fretboard().mode() != kModeScaleMatches) {
        return;
    }
    followRoot();
    runMatching(current);
}

void ScaleManager::toggleHoldKey() {
    if (isScaleMode(m_state.fretboard().mode())) {
        // Releasing the key doesn't move it at once; it takes the root at the next followRoot().
        m_state.fretboard().setHoldKey(m_state.fretboard().holdKey() == 0);
    }
}

QString ScaleManager::commentsText() const {
    // Room for 499 characters and the terminator.
    char text[500] = {};
    GetComments(libraryName(m_state.fretboard().currentScaleName()).constData(), text);
    return QString::fromLatin1(text);
}

QString ScaleManager::commentsCaption() const {
    return noteName(m_state.fretboard().scaleManagerKey()) + QLatin1Char(' ') +
           m_state.fretboard().currentScaleName();
}

void ScaleManager::showComments() const {
    showMessage(commentsText(), commentsCaption(), MessageIcon::Information, MessageButtons::Ok);
}

// The second value is the check mark, which the hold key command alone has; nullopt there means
// the command carries none.
std::optional<CommandState> ScaleManager::commandState(int commandId) const {
    const int mode = m_state.fretboard().mode();
    switch (commandId) {
    case ID_SCALE_HOLD_KEY:
        return CommandState{isScaleMode(mode), m_state.fretboard().holdKey() != 0};
    case ID_SCALE_CHORD_MATCHES:
    case ID_SCALE_SHOW_COMMENTS:
        return CommandState{isScaleMode(mode), std::nullopt};
    case ID_SCALE_REFRESH_MATCHES:
        return CommandState{mode == kModeScaleMatches, std::nullopt};
    default:
        return std::nullopt;
    }
}
