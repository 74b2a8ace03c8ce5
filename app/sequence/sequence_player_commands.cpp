/*
 * Connects a sequence window's commands to its CSequencePlayer and carries the player's callbacks
 * back to the view, the status bar and the play-along window. Settings edits are made on the
 * document, captured, taken back and then made again through the view's undo history, so that one
 * command is one step. The command table is registered for the whole program: it asks for the
 * active window's object each time a command runs or its state is needed, while
 * attachSequencePlayer ties one object to one frame.
 */
#include "sequence/sequence_player_commands.h"

#include "core/messages.h"
#include "data/quor_doc.h"
#include "sequence/play_along_view.h"
#include "sequence/practice.h"
#include "sequence/practice_dialog.h"
#include "res/ids.h"
#include "sequence/child_frame.h"
#include "sequence/sequence_editing.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_properties.h"
#include "settings/app_state.h"

// The player receives this object as its host before m_progress and m_playAlong are constructed,
// so the player's constructor must not call back into it. The view must outlive this object, which
// keeps only a reference.
SequencePlayerCommands::SequencePlayerCommands(CQuorView &view, const SequencePlayerServices &services,
                                               QObject *parent)
    : QObject(parent), m_view(view), m_services(services),
      m_player(std::make_unique<CSequencePlayer>(view.document(), services.state, services.midi,
                                                 services.timers, services.shared, this)) {
    m_progress.setInterval(100);
    connect(&m_progress, &QTimer::timeout, this, [this] {
        if (!m_player->isPlaying())
            return;
        // A practice status, when there is one, takes the place of the plain chord text.
        const QString loop = m_player->practiceStatus();
        m_view.showStatus(loop.isEmpty() ? playingStatus() : loop);
    });
}

// Both are torn down in the body, while the members and overrides that a last callback would use
// still exist. A play-along window closed earlier has left a null pointer, which delete accepts.
SequencePlayerCommands::~SequencePlayerCommands() {
    // The window reads the player: it goes first.
    delete m_playAlong.data();
    // The player stops before the view it reports to may go.
    m_player.reset();
}

void SequencePlayerCommands::play() {
    // The check for notes applies only when starting; during playback the command goes straight to
    // the player.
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
        // Another speed sets the tempo again.
        if (doc.settings.speed != before.settings.speed)
            doc.setSpeed(doc.settings.speed);
        // Captured after setSpeed, so that the step also holds what setSpeed changed among these
        // properties.
        const SequenceProperties after = propertiesOf(doc);
        // Back to the old values first: the history's step has to start from the state that an
        // undo returns to.
        applyProperties(doc, before);
        m_view.undo().setProperties(after); // the view follows the change
    }
    // Runs after a cancelled sheet too.
    m_view.OnInitialUpdate();
}

// Lets change edit the live document, notes the result, puts the old properties back and has the
// history apply the result. Only what propertiesOf captures becomes part of the step. No
// comparison is made, so a change that alters nothing still reaches setProperties.
void SequencePlayerCommands::changePractice(const std::function<void(CQuorDoc &)> &change) {
    CQuorDoc &doc = m_view.document();
    const SequenceProperties before = propertiesOf(doc);
    change(doc);
    const SequenceProperties after = propertiesOf(doc);
    applyProperties(doc, before);
    m_view.undo().setProperties(after);
    if (m_playAlong)
        m_playAlong->follow();
}

void SequencePlayerCommands::practiceSettings() {
    CQuorDoc &doc = m_view.document();
    const SequenceProperties before = propertiesOf(doc);
    // A dialog that reports no change adds no step to the history.
    if (!runPracticeDialog(doc, m_view.window()))
        return;
    const SequenceProperties after = propertiesOf(doc);
    applyProperties(doc, before);
    m_view.undo().setProperties(after);
    m_view.repaintAll(); // the thumbnails' durations follow the metre
}

void SequencePlayerCommands::toggleMetronome() {
    changePractice([](CQuorDoc &doc) { setMetronome(doc, !doc.practice().metronome); });
}

void SequencePlayerCommands::cycleCountIn() {
    // The leading :: picks the free function; without it the name would find this class's member,
    // which takes no document.
    changePractice([](CQuorDoc &doc) { ::cycleCountIn(doc); });
}

void SequencePlayerCommands::toggleLoop() {
    changePractice([](CQuorDoc &doc) { setWholeLoop(doc, !doc.practice().loop); });
}

void SequencePlayerCommands::loopSelection() {
    CQuorDoc &doc = m_view.document();
    const ChordRange range = selectedRange(doc);
    if (range.isEmpty()) {
        showMessage(QString::fromLatin1(kEmptyLoopMessage), QStringLiteral("Loop selection"), MessageIcon::Information);
        return;
    }
    changePractice([](CQuorDoc &d) { loopSelectedChords(d); });
    // The range is not stored nor undone; the loop flag is, through the history.
    doc.loopFirst = range.first;
    // end() is one past the last selected chord, while loopLast is the last chord itself. With
    // first 2 and end() 6, the loop runs from index 2 to 5 and the status bar, counting from 1,
    // says chords 3 to 6.
    doc.loopLast = range.end() - 1;
    m_view.showStatus(QStringLiteral("Loop of chords %1 to %2").arg(range.first + 1).arg(range.end()));
}

void SequencePlayerCommands::playAlong() {
    if (!m_playAlong) {
        m_playAlong = new PlayAlongView(m_view.document(), *m_player, m_services.state, m_view.window());
        // Closing the window deletes it, which clears the QPointer, so the next command builds a
        // new one instead of raising a dead one.
        m_playAlong->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Brought up to date before it is shown, whether it is new or already open.
    m_playAlong->follow();
    m_playAlong->show();
    m_playAlong->raise();
    m_playAlong->activateWindow();
}

void SequencePlayerCommands::practiceMoved() {
    const QString loop = m_player->practiceStatus();
    // An empty status leaves the current text standing instead of blanking it.
    if (!loop.isEmpty())
        m_view.showStatus(loop);
    if (m_playAlong)
        m_playAlong->follow();
}

// Scrolls first, then redraws the chord just left and the one now playing, so both are drawn at
// the final scroll position.
void SequencePlayerCommands::showPlayingChord(int chord, int previous) {
    m_view.ScrollChordIntoView(chord);
    m_view.DrawThumbnail(previous);
    m_view.DrawThumbnail(chord);
    if (m_playAlong)
        m_playAlong->follow();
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

// Keeps the timer running only during playback. The first text is written at once, since the
// timer's first tick comes 100 ms later.
void SequencePlayerCommands::playingChanged(bool playing) {
    if (playing) {
        // Nothing has struck yet: the chord that starts is the one to name.
        m_view.showStatus(playingStatus(true));
        m_progress.start();
    } else {
        m_progress.stop();
        m_view.showStatus(QString());
    }
    if (m_playAlong)
        m_playAlong->follow();
    // Emitted last, when the status bar and the play-along window already show the new state.
    emit playbackChanged(playing);
}

QString SequencePlayerCommands::playingStatus(bool starting) const {
    const CQuorDoc &doc = m_view.document();
    const std::vector<CStrum> &steps = m_player->steps();
    const int count = static_cast<int>(steps.size());
    // With no steps this stays 0, and the text names chord 1.
    int chord = 0;
    if (count > 0) {
        // The next step to strike is playStep: the one sounding is before it.
        const int next = m_player->playStep();
        // Adding count before the modulo keeps the index from going negative. With 4 steps, next 2
        // gives step 1, and next 0 wraps to step 3, the end of the previous round. When starting,
        // next 0 gives step 0 itself and next 4 wraps to 0. A negative next means the last step,
        // 3.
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
    // Taken before the move below, which empties the unique_ptr. The frame then owns the object,
    // and the stop callback's raw pointer is good only as long as the frame keeps that companion.
    SequencePlayerCommands *joined = commands.get();
    frame.setPlayer(joined);
    frame.setStopPlayback([joined] { joined->player().stop(); });
    frame.addCompanion(std::move(commands));
    return joined;
}

// The rules keep a reference to state, so it must live as long as the dispatcher may ask them.
// active is copied into each handler and rule.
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
        // run is copied out of the table, which is gone once this function returns.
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

    // A null checked marks a command without a check state. The others read it from the active
    // document's practice settings; Count-in counts as checked for any number of bars above zero.
    const struct {
        int id;
        void (SequencePlayerCommands::*run)();
        bool (*checked)(const PracticeSettings &);
    } practiceCommands[] = {
        {ID_SEQ_PRACTICE, &SequencePlayerCommands::practiceSettings, nullptr},
        {ID_SEQ_METRONOME, &SequencePlayerCommands::toggleMetronome, [](const PracticeSettings &p) { return p.metronome; }},
        {ID_SEQ_COUNT_IN, &SequencePlayerCommands::cycleCountIn, [](const PracticeSettings &p) { return p.countInBars > 0; }},
        {ID_SEQ_LOOP, &SequencePlayerCommands::toggleLoop, [](const PracticeSettings &p) { return p.loop; }},
        {ID_SEQ_LOOP_SELECTION, &SequencePlayerCommands::loopSelection, nullptr},
        {ID_SEQ_PLAY_ALONG, &SequencePlayerCommands::playAlong, nullptr},
    };
    for (const auto &command : practiceCommands) {
        commands.setHandler(command.id, [active, run = command.run] {
            if (SequencePlayerCommands *player = active())
                (player->*run)();
        });
        commands.setRule(command.id, [active, checked = command.checked] {
            SequencePlayerCommands *player = active();
            // Stays empty for a command that has no check state. For the others it is false
            // without a window, and the null test also keeps checked from being called through a
            // null player.
            std::optional<bool> on;
            if (checked != nullptr)
                on = player != nullptr && checked(player->player().document().practice());
            return CommandState{player != nullptr, on};
        });
    }
}
