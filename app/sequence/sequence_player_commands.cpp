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

void SequencePlayerCommands::play() {
    if (!m_player->isPlaying() && !sequenceHasNotes(m_view.document().chords)) {
        m_view.showStatus(QString::fromLatin1(kNoNotesToPlayMessage));
        return;
    }
    m_player->play();
}

void SequencePlayerCommands::stop() {
    m_player->stop();
}

void SequencePlayerCommands::goToStart() {
    m_player->goToStart();
}

void SequencePlayerCommands::goToEnd() {
    m_player->goToEnd();
}

void SequencePlayerCommands::properties() {
    CQuorDoc &doc = m_view.document();
    const SequenceProperties before = propertiesOf(doc);
    const bool changed =
        runSequenceProperties(doc, m_services.state, m_services.midi, m_services.melody, m_view.window());
    if (changed) {
        // The sheet wrote into the document; the history's step makes the change.
        const SequenceProperties after = propertiesOf(doc);
        applyProperties(doc, before);
        m_view.undo().setProperties(after); // the view follows the change
    }
    m_view.OnInitialUpdate();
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
    frame.setPlayer(joined);
    frame.setStopPlayback([joined] { joined->player().stop(); });
    frame.addCompanion(std::move(commands));
    return joined;
}

void registerSequencePlayerCommands(CommandDispatcher &commands, const AppState &state,
                                    ActiveSequencePlayer active) {
    const struct {
        int id;
        void (SequencePlayerCommands::*run)();
    } playerCommands[] = {
        {ID_SEQ_PLAY, &SequencePlayerCommands::play},
        {ID_SEQ_STOP, &SequencePlayerCommands::stop},
        {ID_SEQ_GO_TO_START, &SequencePlayerCommands::goToStart},
        {ID_SEQ_GO_TO_END, &SequencePlayerCommands::goToEnd},
        {ID_SEQ_PROPERTIES, &SequencePlayerCommands::properties},
    };
    for (const auto &command : playerCommands) {
        commands.setHandler(command.id, [active, run = command.run] {
            if (SequencePlayerCommands *player = active())
                (player->*run)();
        });
        if (command.id == ID_SEQ_PROPERTIES)
            continue; // always enabled, as the menu shows it
        commands.setRule(command.id, [&state, active] {
            return CommandState{active() != nullptr && state.ui.activeSequenceHasChords != 0, std::nullopt};
        });
    }
}
