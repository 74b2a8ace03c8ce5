#include "chordpanel/current_chord.h"

#include <QByteArray>

#include "data/chord.h"
#include "fingering_source.h"
#include "res/ids.h"
#include "settings/app_state.h"

namespace {

int firstStartingWith(const QStringList &entries, const QString &prefix) {
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

CommandState enabledIf(bool enabled) {
    return CommandState{enabled, std::nullopt};
}

} // namespace

int positionIndexOfCommand(int id) {
    for (int k = 1; k <= 8; ++k) {
        if (positionCommandId(k) == id)
            return k - 1;
    }
    return -1;
}

const QStringList &CurrentChordModel::rootEntries() {
    static const QStringList names = {
        QStringLiteral("C"),      QStringLiteral("C#\\Db"), QStringLiteral("D"),
        QStringLiteral("D#\\Eb"), QStringLiteral("E"),      QStringLiteral("F"),
        QStringLiteral("F#\\Gb"), QStringLiteral("G"),      QStringLiteral("G#\\Ab"),
        QStringLiteral("A"),      QStringLiteral("A#\\Bb"), QStringLiteral("B"),
    };
    return names;
}

const QStringList &CurrentChordModel::typeEntries() { return CurrentChord::sortedTypeNames(); }

CurrentChordModel::CurrentChordModel(AppState &state, ChordPanelHost *host) : m_state(state), m_host(host) {
    m_rootSelection = 0;
    m_typeSelection = typeEntries().size() > 1 ? 1 : 0;
    CurrentChord &chord = m_state.currentChord;
    chord.rootName = rootEntries().at(m_rootSelection);
    chord.root = m_rootSelection;
    chord.typeName = typeEntries().value(m_typeSelection);
    refreshBlock();
}

void CurrentChordModel::redrawDiagram() {
    // The block is what the rules and players read: it is up to date
    // before the diagram paints, whatever the host does.
    refreshBlock();
    if (m_host != nullptr)
        m_host->redrawChordDiagram();
}

void CurrentChordModel::redrawFretboard() {
    if (m_host != nullptr)
        m_host->redrawFretboard();
}

void CurrentChordModel::selectionChanged(int rootIndex, int typeIndex) {
    if (rootIndex >= 0 && rootIndex < rootEntries().size())
        m_rootSelection = rootIndex;
    if (typeIndex >= 0 && typeIndex < typeEntries().size())
        m_typeSelection = typeIndex;
    CurrentChord &chord = m_state.currentChord;
    chord.rootName = rootEntries().at(m_rootSelection);
    chord.root = m_rootSelection;
    chord.typeName = typeEntries().value(m_typeSelection);
    redrawDiagram();
    if (m_host != nullptr)
        m_host->followRootInScaleManager(ChordPanelHost::ScaleKeyFollow::InScaleModes);
    redrawFretboard();
}

void CurrentChordModel::applyCurrentChord() {
    CurrentChord &chord = m_state.currentChord;
    // A name no entry starts with leaves that list's selection as it was.
    if (const int root = firstStartingWith(rootEntries(), chord.rootName); root >= 0)
        m_rootSelection = root;
    if (const int type = firstStartingWith(typeEntries(), chord.typeName); type >= 0)
        m_typeSelection = type;
    if (m_host != nullptr)
        m_host->showListSelections();
    chord.root = m_rootSelection;
    redrawDiagram();
    if (m_host != nullptr) {
        m_host->followRootInScaleManager(ChordPanelHost::ScaleKeyFollow::AnyMode);
        m_host->redrawFretboardIfTracking();
    }
}

void CurrentChordModel::selectPosition(int index) {
    if (index < 0 || index >= ZV_POSITIONS)
        return;
    m_state.currentChord.position = index;
    redrawDiagram();
    redrawFretboard();
}

void CurrentChordModel::toggleOctaveShift() {
    m_state.chordPanel.octaveShift = m_state.chordPanel.octaveShift != 0 ? 0 : 1;
    redrawDiagram();
    redrawFretboard();
}

bool CurrentChordModel::switchOffOctaveShiftIfDisabled() {
    if (octaveShiftState().enabled || m_state.chordPanel.octaveShift == 0)
        return false;
    m_state.chordPanel.octaveShift = 0;
    redrawDiagram();
    redrawFretboard();
    return true;
}

const ChordVoicing &CurrentChordModel::block() const {
    return m_state.currentBlock();
}

void CurrentChordModel::refreshBlock() {
    CurrentChord &chord = m_state.currentChord;
    if (chord.position < 0 || chord.position >= ZV_POSITIONS ||
        block().positions[static_cast<std::size_t>(chord.position)].valid == 0)
        chord.position = 0;
}

const ChordPosition &CurrentChordModel::currentFingering() const {
    const int position = m_state.currentChord.position;
    return block()
        .positions[position >= 0 && position < ZV_POSITIONS ? static_cast<std::size_t>(position) : 0];
}

std::array<unsigned char, 6> CurrentChordModel::currentPitches() const {
    std::array<unsigned char, 6> pitches{};
    voicing::soundingPitches(currentFingering(), m_state.strings.tuning, m_state.strings.capo, pitches.data());
    return pitches;
}

ChordDiagramInput CurrentChordModel::diagramInput() {
    refreshBlock();
    const ChordPanelSettings &settings = m_state.chordPanel;
    ChordDiagramInput input;
    input.position = currentFingering();
    input.octaveShift = settings.octaveShift;
    input.showFingering = settings.showFingering;
    input.showBarre = settings.showBarre;
    input.markRootNote = settings.chordMarkRootNote;
    input.mirrored = m_state.ui.leftHanded != 0;
    input.capo = m_state.strings.capo;
    if (!m_state.strings.tuning.isStandard()) {
        for (std::size_t s = 0; s < 6; ++s)
            input.stringNames[s] = rootEntries().at(m_state.strings.tuning.open[s] % 12).section(QLatin1Char('\\'), 0, 0);
    }
    m_tonicMissing = false;
    if (settings.chordMarkRootNote != 0) {
        if (!tonicPositions(input.position, m_rootFlags)) {
            // Flags of an earlier chord would mark strings of this one.
            m_rootFlags.fill(0);
            m_tonicMissing = true;
        }
    }
    input.rootFlags = m_rootFlags;
    return input;
}

bool CurrentChordModel::tonicPositions(const ChordPosition &p, std::array<int, 6> &flags) const {
    const int root = m_state.currentChord.root;
    if (m_state.strings.isStandard())
        return GetTonicPositions(p, flags.data(), root) != 0;
    unsigned char pitch[6] = {};
    if (root < 0 || root > 11 || voicing::soundingPitches(p, m_state.strings.tuning, m_state.strings.capo, pitch) == 0)
        return false;
    for (std::size_t s = 0; s < 6; ++s)
        flags[s] = pitch[s] != 0 && pitch[s] % 12 == root ? 1 : 0;
    return true;
}

QString CurrentChordModel::capoShapeText() const {
    const int capo = m_state.strings.capo;
    const CurrentChord &chord = m_state.currentChord;
    if (capo <= 0 || chord.root < 0 || chord.root > 11)
        return {};
    const QString shape = rootEntries().at(voicing::shapeRoot(chord.root, capo)).section(QLatin1Char('\\'), 0, 0);
    const QString sounding = rootEntries().at(chord.root).section(QLatin1Char('\\'), 0, 0);
    return QStringLiteral("%1 %2 \u2014 %3 shape, capo %4").arg(sounding, chord.typeName, shape).arg(capo);
}

bool CurrentChordModel::takeTonicMissingReport() {
    if (!m_tonicMissing) {
        m_reportedChord.clear();
        return false;
    }
    const CurrentChord &chord = m_state.currentChord;
    const QString key = QString::number(chord.root) + QLatin1Char('/') + chord.typeName;
    if (key == m_reportedChord)
        return false;
    m_reportedChord = key;
    return true;
}

std::unique_ptr<CChord> CurrentChordModel::takeCurrentChord() const {
    auto record = std::make_unique<CChord>();
    record->voicing = block();
    record->patternLength = m_state.persisted.strumPatternLength;
    record->pattern = m_state.persisted.strumPatternGrid;
    record->octaveShift = m_state.chordPanel.octaveShift;
    record->typeName = m_state.currentChord.typeName;
    record->rootName = m_state.currentChord.rootName;
    record->position = m_state.currentChord.position;
    return record;
}

bool CurrentChordModel::startChordDrag(bool leftButtonDown, bool hasActiveSequenceView) {
    SharedUiState &ui = m_state.ui;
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
    const bool valid =
        index >= 0 && index < ZV_POSITIONS && block().positions[static_cast<std::size_t>(index)].valid != 0;
    return CommandState{valid, index == m_state.currentChord.position};
}

CommandState CurrentChordModel::octaveShiftState() const {
    // Only a moveable shape can move up an octave; a fixed voicing is tied
    // to its frets.
    const bool enabled = currentFingering().valid != 0 && currentFingering().moveable != 0 && panelVisible();
    return CommandState{enabled, enabled && m_state.chordPanel.octaveShift != 0};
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
    return enabledIf(panelVisible() || fretboardVisible);
}

CommandState CurrentChordModel::patternSettingsState() const {
    return enabledIf(panelVisible());
}

std::optional<CommandState> CurrentChordModel::commandState(int id, bool fretboardVisible) const {
    if (const int index = positionIndexOfCommand(id); index >= 0)
        return positionState(index);
    switch (id) {
    case ID_CHORD_OCTAVE_SHIFT:
        return octaveShiftState();
    case ID_CHORD_INFO:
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
        return std::nullopt;
    }
}
