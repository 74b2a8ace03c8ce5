#include "sequence/sequence_player_commands.h"

#include "data/quor_doc.h"
#include "res/ids.h"
#include "sequence/child_frame.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_properties.h"
#include "settings/app_state.h"

SequencePlayerCommands::SequencePlayerCommands(CQuorView &view, const SequencePlayerServices &services,
                                               QObject *parent)
    : QObject(parent), m_view(view), m_services(services),
      m_player(std::make_unique<CSequencePlayer>(view.document(), services.state, services.midi,
                                                 services.timers, services.shared, this)) {
    m_progress.setInterval(100);
    connect(&m_progress, &QTimer::timeout, this, [this] {
        if (m_player->isPlaying())
            m_view.showStatus(playingStatus());
    });
}

SequencePlayerCommands::~SequencePlayerCommands() {
    // The player stops before the view it reports to may go.
    m_player.reset();
}

std::optional<CommandState> SequencePlayerCommands::commandState(int id) const {
    switch (id) {
    case ID_SEQ_PLAY:
    case ID_SEQ_STOP:
    case ID_SEQ_GO_TO_START:
    case ID_SEQ_GO_TO_END:
        return CommandState{m_services.state.ui.activeSequenceHasChords != 0, std::nullopt};
    case ID_SEQ_PROPERTIES:
        return CommandState{true, std::nullopt};
    default:
        return std::nullopt;
    }
}

void SequencePlayerCommands::onCommand(int id) {
    const std::optional<CommandState> state = commandState(id);
    if (!state || !state->enabled)
        return;
    switch (id) {
    case ID_SEQ_PLAY:
        if (!m_player->isPlaying() && !sequenceHasNotes(m_view.document().chords)) {
            m_view.showStatus(QString::fromLatin1(kNoNotesToPlayMessage));
            return;
        }
        m_player->play();
        return;
    case ID_SEQ_STOP:
        m_player->stop();
        return;
    case ID_SEQ_GO_TO_START:
        m_player->goToStart();
        return;
    case ID_SEQ_GO_TO_END:
        m_player->goToEnd();
        return;
    case ID_SEQ_PROPERTIES:
        properties();
        return;
    default:
        return;
    }
}

void SequencePlayerCommands::properties() {
    const SequenceProperties before = propertiesOf(m_view.document());
    const bool changed = runSequenceProperties(m_view.document(), m_services.state, m_services.midi,
                                               m_services.melody, m_view.window());
    if (changed)
        m_view.undo().propertiesChanged(before);
    m_view.OnInitialUpdate();
    if (changed)
        emit m_view.documentChanged();
}

void SequencePlayerCommands::showPlayingChord(int chord, int previous) {
    m_view.ScrollChordIntoView(chord);
    m_view.DrawThumbnail(previous);
    m_view.DrawThumbnail(chord);
}

void SequencePlayerCommands::sendChordToPanel(int chord) {
    m_view.SendChordToPanel(chord);
}

void SequencePlayerCommands::scrollToStart() {
    m_view.scrollToStart();
}

void SequencePlayerCommands::scrollChordIntoView(int chord) {
    m_view.ScrollChordIntoView(chord);
}

void SequencePlayerCommands::repaintAll() {
    m_view.repaintAll();
}

void SequencePlayerCommands::playingChanged(bool playing) {
    if (playing) {
        // Nothing has struck yet: the chord that starts is the one to name.
        m_view.showStatus(playingStatus(true));
        m_progress.start();
    } else {
        m_progress.stop();
        m_view.showStatus(QString());
    }
    emit playbackChanged(playing);
}

QString SequencePlayerCommands::playingStatus(bool starting) const {
    const CQuorDoc &doc = m_view.document();
    const std::vector<CStrum> &steps = m_player->steps();
    const int count = static_cast<int>(steps.size());
    int chord = 0;
    if (count > 0) {
        // The next step to strike is playStep: the one sounding is before it.
        const int next = m_player->playStep();
        const int struck = next < 0 ? count - 1 : starting ? next % count : (next + count - 1) % count;
        chord = steps[static_cast<std::size_t>(struck)].chordIndex;
    }
    return QStringLiteral("Playing %1: chord %2 of %3")
        .arg(doc.documentTitle())
        .arg(chord + 1)
        .arg(doc.chords.size());
}

SequencePlayerCommands *attachSequencePlayer(CChildFrame &frame, const SequencePlayerServices &services) {
    auto commands = std::make_unique<SequencePlayerCommands>(*frame.view(), services);
    SequencePlayerCommands *joined = commands.get();
    frame.view()->setCommandExtension(joined);
    frame.setStopPlayback([joined] { joined->player().stop(); });
    frame.addCompanion(std::move(commands));
    return joined;
}
