/*
 * Keeps the chord panel's selections, root marks and command states in step with the application
 * state. The chord itself lives in the chord store: user actions write to the store, and its
 * changed signal comes back through chordChanged, which matches the list selections, finds the
 * root marks again and emits changed for the views. Tuning changes take the same path, while view
 * flags are merely passed on. Queries such as diagramInput and the command states read the stores
 * directly, except for the root marks, which are cached here.
 */
#include "chordpanel/current_chord.h"

#include <QByteArray>

#include "chord_symbol.h"
#include "data/chord.h"
#include "fingering_source.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"
#include "voicing_list.h"

namespace {

// The empty second value means that the command has no checked state to show, unlike a position or
// the octave shift.
CommandState enabledIf(bool enabled) {
    return CommandState{enabled, std::nullopt};
}

} // namespace

int positionIndexOfCommand(int id) {
    for (int k = 1; k <= 8; ++k) {
        // Each id is compared by itself, so the eight command ids need not be consecutive.
        if (positionCommandId(k) == id)
            return k - 1;
    }
    return -1;
}

const QStringList &CurrentChordModel::rootEntries() { return CurrentChordStore::rootNames(); }

const QStringList &CurrentChordModel::typeEntries() { return CurrentChordStore::sortedTypeNames(); }

CurrentChordModel::CurrentChordModel(AppState &state, ChordPanelHost *host) : m_state(state), m_host(host) {
    m_rootSelection = 0;
    m_typeSelection = typeEntries().size() > 1 ? 1 : 0;
    // The first chord is set before the signals are connected, so chordChanged does not run for it
    // and the root marks are found by hand below. The root list must have an entry for at(),
    // whereas value() copes with an empty type list.
    m_state.chord().setChord(m_rootSelection, rootEntries().at(m_rootSelection), typeEntries().value(m_typeSelection));
    findRootFlags();
    connect(&m_state.chord(), &CurrentChordStore::changed, this, &CurrentChordModel::chordChanged);
    // The chord store follows the tuning first; the mirror is the view's.
    connect(&m_state.tuning(), &TuningStore::changed, this, &CurrentChordModel::chordChanged);
    connect(&m_state.view(), &ViewFlagsStore::changed, this, &CurrentChordModel::changed);
}

void CurrentChordModel::chordChanged() {
    const CurrentChordStore &chord = m_state.chord();
    // A name no entry starts with leaves that list's selection as it was.
    if (const int root = CurrentChordStore::firstStartingWith(rootEntries(), chord.rootName()); root >= 0)
        m_rootSelection = root;
    if (const int type = CurrentChordStore::firstStartingWith(typeEntries(), chord.typeName()); type >= 0)
        m_typeSelection = type;
    findRootFlags();
    emit changed();
}

// Switching root marking on or off changes which marks are needed though the chord stays, so they
// are found again before the views repaint.
void CurrentChordModel::settingsChanged() {
    findRootFlags();
    emit changed();
}

// An index outside its list, such as the -1 of an empty selection, keeps the earlier choice. The
// other index still takes effect.
void CurrentChordModel::selectionChanged(int rootIndex, int typeIndex) {
    if (rootIndex >= 0 && rootIndex < rootEntries().size())
        m_rootSelection = rootIndex;
    if (typeIndex >= 0 && typeIndex < typeEntries().size())
        m_typeSelection = typeIndex;
    m_state.chord().setChord(m_rootSelection, rootEntries().at(m_rootSelection), typeEntries().value(m_typeSelection));
    if (m_host != nullptr)
        m_host->followRootInScaleManager(ChordPanelHost::ScaleKeyFollow::InScaleModes);
}

void CurrentChordModel::applyCurrentChord() {
    if (m_host != nullptr)
        m_host->followRootInScaleManager(ChordPanelHost::ScaleKeyFollow::AnyMode);
}

// Returns an empty string when the symbol was applied in full, otherwise a sentence for the user.
// Checks that can refuse the symbol come before selectionChanged, so a refused symbol leaves the
// chord alone.
QString CurrentChordModel::applyChordSymbol(const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    const music::SymbolReading reading =
        music::readChordSymbol(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    if (!reading.symbol) {
        QString reason = QString::fromStdString(reading.refusal.reason);
        reason[0] = reason[0].toUpper();
        return reason + QStringLiteral(": the panel keeps its chord");
    }
    const music::ChordSymbol &symbol = *reading.symbol;
    if (symbol.noChord)
        return QStringLiteral("N.C. is no chord: the panel keeps its chord");
    const QString written = QString::fromStdString(music::chordSymbol(symbol));
    const int type = static_cast<int>(typeEntries().indexOf(QString::fromLatin1(symbol.type)));
    if (!symbol.inCatalogue || type < 0)
        return written + QStringLiteral(" is not in the chord panel's list");
    // The chord must be set before the bass is looked for, because block() below has to hold the
    // positions of the new chord. If no position has the bass, the new root and type therefore
    // remain.
    selectionChanged(symbol.root, type);
    if (!symbol.hasSlashBass())
        return {};
    for (int p = 0; p < ZV_POSITIONS; ++p) {
        const ChordPosition &position = block().positions[static_cast<std::size_t>(p)];
        // The bass is worked out for the tuning and capo in use, so the same frets can match under
        // one tuning and fail under another. The first match wins.
        if (position.valid != 0 &&
            voicing::bassOf(position, m_state.tuning().tuning(), m_state.tuning().capo()) == symbol.bass) {
            selectPosition(p);
            return {};
        }
    }
    // None of the block's positions has that bass: the most playable voicing
    // that has it joins the block.
    voicing::VoicingFilter filter;
    filter.bass = symbol.bass;
    const std::vector<ChordPosition> withBass =
        voicing::listVoicings(symbol.root, std::string(symbol.type).c_str(), m_state.tuning().tuning(),
                              m_state.tuning().capo(), filter);
    if (!withBass.empty()) {
        m_state.chord().useFingering(withBass.front());
        return {};
    }
    // The bass name is whatever follows the last slash of the written symbol: "C/G" gives "G".
    return QStringLiteral("No position of %1 has %2 lowest: the position stays")
        .arg(QString::fromStdString(music::chordSymbol(symbol.root, symbol.type)),
             written.section(QLatin1Char('/'), -1));
}

void CurrentChordModel::selectPosition(int index) {
    // Only the range is checked; whether the position holds a valid fingering is told by
    // positionState.
    if (index < 0 || index >= ZV_POSITIONS)
        return;
    m_state.chord().setPosition(index);
}

void CurrentChordModel::toggleOctaveShift() {
    m_state.chord().setOctaveShift(m_state.chord().octaveShift() == 0);
}

bool CurrentChordModel::switchOffOctaveShiftIfDisabled() {
    // The shift also counts as disabled while the panel is hidden, so a call made then switches it
    // off. True means that the store was really changed.
    if (octaveShiftState().enabled || m_state.chord().octaveShift() == 0)
        return false;
    m_state.chord().setOctaveShift(false);
    return true;
}

const ChordVoicing &CurrentChordModel::block() const {
    return m_state.chord().block();
}

const ChordPosition &CurrentChordModel::currentFingering() const {
    return m_state.chord().fingering();
}

std::array<unsigned char, 6> CurrentChordModel::currentPitches() const {
    // The pitches start as zeros, the value that tonicPositions reads as a silent string.
    std::array<unsigned char, 6> pitches{};
    voicing::soundingPitches(currentFingering(), m_state.tuning().tuning(), m_state.tuning().capo(), pitches.data());
    return pitches;
}

QString CurrentChordModel::chordTitle() const {
    // Only the part before the backslash is kept: "C#\Db" gives "C#", and a name without a
    // backslash stays whole.
    return m_state.chord().rootName().section(QLatin1Char('\\'), 0, 0) + QLatin1Char(' ') + m_state.chord().typeName();
}

ChordDiagramInput CurrentChordModel::diagramInput() const {
    const ChordPanelSettings &settings = m_state.chordPanel;
    ChordDiagramInput input;
    input.position = currentFingering();
    input.octaveShift = m_state.chord().octaveShift();
    input.showFingering = settings.showFingering;
    input.showBarre = settings.showBarre;
    input.markRootNote = settings.chordMarkRootNote;
    input.mirrored = m_state.view().leftHanded();
    input.capo = m_state.tuning().capo();
    // String names are filled in for other tunings only. Sharps or flats are chosen once, from the
    // lowest open string, so that all six names agree.
    if (!m_state.tuning().tuning().isStandard()) {
        for (std::size_t s = 0; s < 6; ++s)
            input.stringNames[s] = QString::fromLatin1(music::noteName(
                m_state.tuning().tuning().open[s], music::keyAccidentals(m_state.tuning().tuning().open[0], false)));
    }
    // These are the marks of the last findRootFlags call, which has to run after each change of
    // chord, tuning or marking setting. With marking off they may be old, and markRootNote goes
    // along to say so.
    input.rootFlags = m_rootFlags;
    return input;
}

void CurrentChordModel::findRootFlags() {
    m_tonicMissing = false;
    // With marking off, tonicPositions is not called and nothing counts as missing. With it on,
    // the call fills m_rootFlags as it tests.
    if (m_state.chordPanel.chordMarkRootNote != 0 && !tonicPositions(currentFingering(), m_rootFlags)) {
        // Flags of an earlier chord would mark strings of this one.
        m_rootFlags.fill(0);
        m_tonicMissing = true;
    }
}

bool CurrentChordModel::tonicPositions(const ChordPosition &p, std::array<int, 6> &flags) const {
    const int root = m_state.chord().root();
    if (m_state.tuning().isStandard())
        return GetTonicPositions(p, flags.data(), root) != 0;
    unsigned char pitch[6] = {};
    if (root < 0 || root > 11 || voicing::soundingPitches(p, m_state.tuning().tuning(), m_state.tuning().capo(), pitch) == 0)
        return false;
    // For root 0, a string sounding at 48 is marked since 48 % 12 is 0, and one at 52 is not, its
    // remainder being 4. Comparing remainders marks the root in every octave.
    for (std::size_t s = 0; s < 6; ++s)
        flags[s] = pitch[s] != 0 && pitch[s] % 12 == root ? 1 : 0;
    return true;
}

QString CurrentChordModel::capoShapeText() const {
    const int capo = m_state.tuning().capo();
    const CurrentChordStore &chord = m_state.chord();
    if (capo <= 0 || chord.root() < 0 || chord.root() > 11)
        return {};
    // Both as the chord's key spells them: "B Major — Bb shape, capo 1".
    const std::string type = chord.typeName().toStdString();
    const QString shape = QString::fromStdString(music::spelledRoot(voicing::shapeRoot(chord.root(), capo), type).text());
    const QString sounding = QString::fromStdString(music::spelledRoot(chord.root(), type).text());
    // The three names go in with one arg call, so text inside a name cannot be taken for a
    // placeholder; the capo then fills %4.
    return QStringLiteral("%1 %2 \u2014 %3 shape, capo %4").arg(sounding, chord.typeName(), shape).arg(capo);
}

bool CurrentChordModel::takeTonicMissingReport() {
    if (!m_tonicMissing) {
        // Forgetting the key once the root is found lets the same chord be reported again if the
        // root goes missing later.
        m_reportedChord.clear();
        return false;
    }
    const CurrentChordStore &chord = m_state.chord();
    const QString key = QString::number(chord.root()) + QLatin1Char('/') + chord.typeName();
    // One report per root and type: moving between positions of a chord that all lack the root
    // does not repeat it.
    if (key == m_reportedChord)
        return false;
    m_reportedChord = key;
    return true;
}

// Despite the verb, nothing is removed from the model: the caller owns a new record filled from
// the current state, strum pattern included.
std::unique_ptr<CChord> CurrentChordModel::takeCurrentChord() const {
    auto record = std::make_unique<CChord>();
    record->voicing = block();
    record->patternLength = m_state.persisted.strumPatternLength;
    record->pattern = m_state.persisted.strumPatternGrid;
    record->octaveShift = m_state.chord().octaveShift();
    record->typeName = m_state.chord().typeName();
    record->rootName = m_state.chord().rootName();
    record->position = m_state.chord().position();
    return record;
}

bool CurrentChordModel::startChordDrag(bool leftButtonDown, bool hasActiveSequenceView) {
    SharedUiState &ui = m_state.ui;
    // The drag flag is set here and not cleared here. Until it is 0 again, further calls are
    // turned down and the chord in transit is left as it is.
    if (!leftButtonDown || ui.chordDragInProgress != 0 || !hasActiveSequenceView)
        return false;
    ui.chordDragInProgress = 1;
    ui.chordInTransit = takeCurrentChord();
    return true;
}

void CurrentChordModel::setPanelVisible(bool visible) {
    m_state.ui.chordPanelVisible = visible ? 1 : 0;
}

bool CurrentChordModel::panelVisible() const {
    return m_state.ui.chordPanelVisible != 0;
}

CommandState CurrentChordModel::positionState(int index) const {
    // The range is tested first, so a bad index ends as a disabled command and does not reach the
    // array.
    const bool valid =
        index >= 0 && index < ZV_POSITIONS && block().positions[static_cast<std::size_t>(index)].valid != 0;
    return CommandState{valid, index == m_state.chord().position()};
}

CommandState CurrentChordModel::octaveShiftState() const {
    // Only a moveable shape can move up an octave; a fixed voicing is tied
    // to its frets.
    const bool enabled = currentFingering().valid != 0 && currentFingering().moveable != 0 && panelVisible();
    // The check mark shows only while the command is enabled, even if the store still has the
    // shift on.
    return CommandState{enabled, enabled && m_state.chord().octaveShift() != 0};
}

CommandState CurrentChordModel::chordInfoState() const {
    return enabledIf(currentFingeringValid() && panelVisible());
}

CommandState CurrentChordModel::settingsState() const {
    return enabledIf(panelVisible());
}

CommandState CurrentChordModel::strumState() const {
    return enabledIf(currentFingeringValid() && panelVisible());
}

CommandState CurrentChordModel::continuousState() const {
    return enabledIf(panelVisible());
}

CommandState CurrentChordModel::shutUpState(bool fretboardVisible) const {
    // Silencing stays available for a visible fretboard even when the chord panel is hidden.
    return enabledIf(panelVisible() || fretboardVisible);
}

CommandState CurrentChordModel::patternSettingsState() const {
    return enabledIf(panelVisible());
}

std::optional<CommandState> CurrentChordModel::commandState(int id, bool fretboardVisible) const {
    // Position commands are recognised first, as their ids come from positionCommandId and not
    // from case labels.
    if (const int index = positionIndexOfCommand(id); index >= 0)
        return positionState(index);
    switch (id) {
    case ID_CHORD_OCTAVE_SHIFT:
        return octaveShiftState();
    case ID_CHORD_INFO:
    case ID_CHORD_MORE_VOICINGS:
        return chordInfoState();
    case ID_CHORD_SETTINGS:
        return settingsState();
    case ID_CHORD_STRUM:
    case ID_CHORD_ARPEGGIO:
        return strumState();
    case ID_CHORD_CONTINUOUS:
        return continuousState();
    case ID_SHUT_UP:
        return shutUpState(fretboardVisible);
    case ID_PATTERN_SETTINGS:
        return patternSettingsState();
    default:
        // No value means that the id is not handled here, which a caller can tell apart from a
        // disabled command.
        return std::nullopt;
    }
}
