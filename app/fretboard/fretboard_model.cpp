/*
 * Turns the current chord or scale into lit cells on a grid of strings and frets, and keeps the
 * frozen grid that the user edits. currentFillInput gathers the program's state into one struct,
 * and fillFretboard picks a helper by its mode to light a note layer and a root layer. toggleLock
 * copies those two layers into the configuration, which the pointer and rotate methods then edit.
 * hitTest underlies the tracing text, the pointer toggles and the command states, so its geometry
 * has to agree with the drawn board.
 */
#include "fretboard_model.h"

#include <algorithm>

#include "fingering_source.h"
#include "intervals.h"
#include "notes.h"
#include "fretboard/sorted_list.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/tuning_store.h"

namespace {

// Frets below this are played; muted strings carry 199..210.
constexpr int kFirstMutedFret = 30;

// Indexed by string number, low E first, the same order as the open notes.
constexpr std::array<const char *, kFretboardStrings> kStringLabels = {
    "str: Lo E - fr: ", "str: A - fr: ", "str: D - fr: ",
    "str: G - fr: ",    "str: B - fr: ", "str: Hi E - fr: "};

void clearLayer(FretboardLayer &layer) {
    for (auto &string : layer) {
        string.fill(0);
    }
}

// Drops a fret outside the board silently, so callers can pass frets already raised by a capo or
// an octave.
void light(FretboardLayer &layer, int string, int fret) {
    if (fret >= 0 && fret < kFretboardFrets) {
        layer[string][fret] = 1;
    }
}

void fillCurrentPosition(const FretFillInput &in, FretboardLayer &notes, FretboardLayer &roots) {
    if (in.position < 0 || in.position >= ZV_POSITIONS) {
        return;
    }
    const ChordPosition &p = in.block.positions[in.position];
    if (!p.valid) {
        return;
    }
    for (int s = 0; s < kFretboardStrings; ++s) {
        const int f = p.frets[s];
        if (f >= kFirstMutedFret) {
            continue;
        }
        // The octave shift moves the drawn cell but not the note test below, since 12 frets leave
        // the pitch class unchanged. Stored fret 3 with capo 2 and the shift lights fret 17, while
        // its note is worked out at fret 5.
        const int shown = (in.octaveShift ? f + 12 : f) + in.capo;
        light(notes, s, shown);
        if (fretNote(s, f + in.capo, in.openNotes) == in.root) {
            light(roots, s, shown);
        }
    }
}

// Lights every cell of the board that shares a pitch class with a sounding string of the current
// position. Two strings sounding the same class set the same cells again, which does no harm.
void fillAllNotes(const FretFillInput &in, FretboardLayer &notes, FretboardLayer &roots) {
    if (in.position < 0 || in.position >= ZV_POSITIONS) {
        return;
    }
    unsigned char pitch[6] = {};
    voicing::Tuning tuning;
    tuning.open = in.openNotes;
    voicing::soundingPitches(in.block.positions[in.position], tuning, in.capo, pitch);
    for (unsigned char p : pitch) {
        // A zero pitch stands for no note here; without the skip it would count as pitch class 0
        // and light every C.
        if (p == 0) {
            continue;
        }
        const int note = p % 12;
        for (int s = 0; s < kFretboardStrings; ++s) {
            for (int f = 0; f < kFretboardFrets; ++f) {
                if (fretNote(s, f, in.openNotes) == note) {
                    notes[s][f] = 1;
                    if (note == in.root) {
                        roots[s][f] = 1;
                    }
                }
            }
        }
    }
}

void fillAllPositions(const FretFillInput &in, FretboardLayer &notes, FretboardLayer &roots) {
    for (const ChordPosition &p : in.block.positions) {
        if (!p.valid) {
            continue;
        }
        for (int s = 0; s < kFretboardStrings; ++s) {
            // Skips stored frets of 24 and up, which also takes out the muted strings' values.
            if (p.frets[s] >= 24) {
                continue;
            }
            const int f = p.frets[s] + in.capo;
            const bool root = fretNote(s, f, in.openNotes) == in.root;
            light(notes, s, f);
            if (root) {
                light(roots, s, f);
            }
            // Here the octave shift adds a second copy and keeps the first, unlike the single
            // position, which moves. Fret 5 lights 5 and 17; fret 13 has no copy, as 25 is past
            // the limit.
            if (in.octaveShift && f + 12 <= 24) {
                light(notes, s, f + 12);
                if (root) {
                    light(roots, s, f + 12);
                }
            }
        }
    }
}

void fillScale(const FretFillInput &in, FretboardLayer &notes, FretboardLayer &roots) {
    for (int i = 0; i < 12; ++i) {
        // Zero means the note is in the scale, so nonzero entries are passed over. Roots are lit
        // from entry 0, and only if the mask includes it.
        if (in.scaleMask[i] != 0) {
            continue;
        }
        // The second modulo keeps a negative sum in 0..11: key 9 with i = 4 gives 1, and key -1
        // with i = 0 gives 11.
        const int note = ((in.key + i) % 12 + 12) % 12;
        for (int s = 0; s < kFretboardStrings; ++s) {
            for (int f = 0; f < kFretboardFrets; ++f) {
                if (fretNote(s, f, in.openNotes) == note) {
                    notes[s][f] = 1;
                    if (i == 0) {
                        roots[s][f] = 1;
                    }
                }
            }
        }
    }
}

void rotateLayer(FretboardLayer &layer, bool left) {
    for (auto &string : layer) {
        if (left) {
            std::rotate(string.begin(), string.begin() + 1, string.end());
        } else {
            // Reverse iterators turn the same rotation round: the last fret's value comes in at
            // fret 0 and the others move up one.
            std::rotate(string.rbegin(), string.rbegin() + 1, string.rend());
        }
    }
}

} // namespace

// Rewording a text can change its sorted place and with it the mode it selects. "All positions" is
// added second but is mode 2, because "All notes" sorts ahead of it.
QStringList fretboardModeEntries() {
    return {QStringLiteral("Current chord"), QStringLiteral("Current chord - All positions"),
            QStringLiteral("Current chord - All notes"), QStringLiteral("Scale manager - All known scales :"),
            QStringLiteral("Scale manager - Scale matches :")};
}

QStringList sortedFretboardModeEntries() {
    QStringList entries = fretboardModeEntries();
    sortListEntries(entries);
    return entries;
}

// The string number is not checked, so it must be 0..5. Low E is MIDI 40, so fret 3 gives 43 % 12
// = 7, a G.
int fretNote(int string, int fret, const OpenNotes &open) {
    return (open[static_cast<std::size_t>(string)] + fret) % 12;
}

int fretMidiNote(int string, int fret, const OpenNotes &open) {
    return open[static_cast<std::size_t>(string)] + fret;
}

QString noteName(int note) {
    return QString::fromLatin1(music::storedNoteName(note));
}

std::optional<BoardCell> hitTest(QPoint p) {
    if (p.x() < 30 || p.x() > 524 || p.y() < 7 || p.y() > 96) {
        return std::nullopt;
    }
    // Rows are 15 pixels high with the highest string on top: y = 7 gives string 5 and y = 96
    // gives string 0. Columns are 20 wide counted from x = 25, but the bounds above start at 30,
    // so fret 0 is 5 pixels narrower; x = 524 gives fret 24.
    return BoardCell{5 - (p.y() - 7) / 15, (p.x() - 25) / 20};
}

QString tracingText(QPoint panelPoint, const OpenNotes &open) {
    const std::optional<BoardCell> cell = hitTest(panelPoint);
    if (!cell) {
        return QStringLiteral("No string selected");
    }
    // One changed string is enough to name all six by their open notes. The lowest string's note
    // decides the accidentals for every name.
    const QString label = open == kStandardOpenNotes
                              ? QString::fromLatin1(kStringLabels[cell->string])
                              : QStringLiteral("str: %1 - fr: ")
                                    .arg(QString::fromStdString(music::noteWithOctave(
                                        open[static_cast<std::size_t>(cell->string)],
                                        music::keyAccidentals(open[0], false))));
    return label + QString::number(cell->fret) + QStringLiteral(" - note: ") +
           noteName(fretNote(cell->string, cell->fret, open));
}

QStringList allTracingTexts() {
    // The point (0, 0) is off the board, which yields the "No string selected" text. The loop
    // builds the others by hand, so its wording must stay in step with tracingText.
    QStringList texts{tracingText(QPoint(0, 0))};
    for (int string = 0; string < kFretboardStrings; ++string) {
        for (int fret = 0; fret < kFretboardFrets; ++fret) {
            texts.append(QString::fromLatin1(kStringLabels[string]) + QString::number(fret) +
                         QStringLiteral(" - note: ") + noteName(fretNote(string, fret)));
        }
    }
    return texts;
}

FretFillInput currentFillInput(const AppState &state, const ScaleMask &scaleMask) {
    FretFillInput in;
    in.mode = state.fretboard().mode();
    in.root = state.chord().root();
    in.block = state.chord().block();
    in.openNotes = state.tuning().tuning().open;
    in.capo = state.tuning().capo();
    in.position = state.chord().position();
    in.octaveShift = state.chord().octaveShift() != 0;
    in.key = state.fretboard().scaleManagerKey();
    in.scaleMask = scaleMask;
    return in;
}

CellLabels degreeLabels(const FretFillInput &input, std::string_view chordFormula) {
    CellLabels labels;
    const bool scale = isScaleMode(input.mode);
    const int from = scale ? input.key : input.root;
    for (int pc = 0; pc < 12; ++pc) {
        // Semitones from the root or key up to this pitch class, wrapped into 0..11: from 9, class
        // 0 is (-9 + 12) % 12 = 3 above.
        const int above = ((pc - from) % 12 + 12) % 12;
        labels[static_cast<std::size_t>(pc)] =
            QString::fromStdString(scale ? std::string(music::scaleDegreeLabel(above))
                                         : music::chordDegreeLabel(chordFormula, above));
    }
    return labels;
}

CellLabels currentCellLabels(const AppState &state, const FretFillInput &input) {
    if (!state.fretboard().showDegrees())
        return {};
    char formula[50] = {};
    // The byte array is held in a local so that the pointer passed to the lookup stays valid
    // during the call.
    const QByteArray type = state.chord().typeName().toLatin1();
    GetAlchemy(type.constData(), formula);
    return degreeLabels(input, formula);
}

ChordPosition currentFingering(const AppState &state) {
    // An empty mask will do, since only the chord's block and position are read from this input.
    const FretFillInput in = currentFillInput(state, {});
    if (in.position < 0 || in.position >= ZV_POSITIONS) {
        return ChordPosition{};
    }
    return in.block.positions[in.position];
}

void fillFretboard(const FretFillInput &input, FretboardLayer &notes, FretboardLayer &roots) {
    // The fill helpers only ever set cells, so the previous contents have to go first. An unknown
    // mode therefore leaves both layers dark.
    clearLayer(notes);
    clearLayer(roots);
    switch (input.mode) {
    case kModeCurrentChord:
        fillCurrentPosition(input, notes, roots);
        break;
    case kModeAllNotes:
        fillAllNotes(input, notes, roots);
        break;
    case kModeAllPositions:
        fillAllPositions(input, notes, roots);
        break;
    case kModeAllScales:
    case kModeScaleMatches:
        fillScale(input, notes, roots);
        break;
    default:
        break;
    }
}

void FretboardModel::toggleLock(const FretFillInput &current) {
    if (m_freeMode) {
        m_freeMode = false;
        return;
    }
    // Refilling first makes the frozen copy match the given input rather than the last paint. Only
    // the two layers are overwritten; title and comments stay as they were.
    fill(current);
    config.checked = notes;
    config.marked = roots;
    m_freeMode = true;
}

void FretboardModel::newConfiguration() {
    clearLayer(config.checked);
    clearLayer(config.marked);
    config.title.clear();
    config.comments.clear();
}

// Both layers turn together so that each mark stays on its checked cell.
void FretboardModel::moveLeft() {
    rotateLayer(config.checked, true);
    rotateLayer(config.marked, true);
}

void FretboardModel::moveRight() {
    rotateLayer(config.checked, false);
    rotateLayer(config.marked, false);
}

void FretboardModel::removeAllMarks() {
    clearLayer(config.marked);
}

int FretboardModel::checkedCellCount() const {
    int count = 0;
    for (const auto &string : config.checked) {
        // Counts any nonzero value as checked, the same test cellOn makes.
        count += static_cast<int>(
            std::count_if(string.begin(), string.end(), [](std::int32_t v) { return v != 0; }));
    }
    return count;
}

// Check and Mark depend on this result: outside free mode it is empty, so the toggles do nothing
// and both commands are disabled. The stored point is hit-tested as it stands, so it must already
// be a plain-board point in the left-handed view.
std::optional<BoardCell> FretboardModel::pointerCell() const {
    if (!m_freeMode) {
        return std::nullopt;
    }
    return hitTest(m_lastPointer);
}

bool FretboardModel::pointerChecked() const {
    const std::optional<BoardCell> c = pointerCell();
    return c && cellOn(config.checked, *c);
}

bool FretboardModel::pointerMarked() const {
    const std::optional<BoardCell> c = pointerCell();
    return c && cellOn(config.marked, *c);
}

void FretboardModel::toggleCheckAtPointer() {
    if (const std::optional<BoardCell> c = pointerCell()) {
        std::int32_t &v = config.checked[c->string][c->fret];
        v = v == 0 ? 1 : 0;
    }
}

// Works on the marked layer alone; a cell can be marked without being checked.
void FretboardModel::toggleMarkAtPointer() {
    if (const std::optional<BoardCell> c = pointerCell()) {
        std::int32_t &v = config.marked[c->string][c->fret];
        v = v == 0 ? 1 : 0;
    }
}

bool FretboardModel::cellPlays(BoardCell c, bool playOnlyCheckedNotes) const {
    if (!playOnlyCheckedNotes) {
        return true;
    }
    // In the normal state the answer comes from the latest fill and is not worked out afresh.
    return m_freeMode ? cellOn(config.checked, c) : cellOn(notes, c);
}

// The first value of each state is whether the command is enabled, the second its tick, with
// nullopt for commands that carry none.
std::optional<CommandState> fretboardCommandState(int commandId, const FretboardModel &model,
                                                  bool mouseTracing, bool fretboardVisible) {
    const bool free = model.freeMode();
    switch (commandId) {
    case ID_FRET_MOUSE_TRACING:
        return CommandState{fretboardVisible, mouseTracing};
    case ID_FRET_LOCK_CONFIG:
        return CommandState{fretboardVisible, free};
    case ID_FRET_NEW_CONFIG:
    case ID_FRET_OPEN_CONFIG:
    case ID_FRET_SAVE_CONFIG:
    case ID_FRET_CONFIG_COMMENTS:
    case ID_FRET_MOVE_LEFT:
    case ID_FRET_MOVE_RIGHT:
    case ID_FRET_REMOVE_MARKS:
        return CommandState{fretboardVisible && free, std::nullopt};
    case ID_FRET_CHECK:
        return CommandState{model.pointerCell().has_value(), model.pointerChecked()};
    case ID_FRET_MARK:
        return CommandState{model.pointerCell().has_value(), model.pointerMarked()};
    case ID_FRET_NAME_CHORD:
        // A chord takes two notes at least.
        return CommandState{fretboardVisible && free && model.checkedCellCount() >= 2, std::nullopt};
    case ID_REDRAW_FRETBOARD:
        return CommandState{true, std::nullopt};
    case ID_FRET_SETTINGS:
        return CommandState{fretboardVisible, std::nullopt};
    default:
        return std::nullopt;
    }
}
