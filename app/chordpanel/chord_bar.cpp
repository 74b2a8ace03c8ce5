/*
 * Builds the panel from its template and ties the lists, the symbol box and the commands to one
 * CurrentChordModel. User input enters the model through onListsChanged, applyChordSymbol or a
 * command handler, and the model's changed signal brings the lists back in step. Command rules
 * read the model when they run, which is why list, symbol and visibility changes end with
 * scheduleUpdate. Sizing runs apart from this: setFixedScale and resizeEvent pick a scale and
 * layOut applies it, once the panel, the diagram and the chord row exist.
 */
#include "chord_bar.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusTipEvent>

#include "chordpanel/chord_button.h"
#include "chordpanel/chord_info.h"
#include "chordpanel/chord_info_dialog.h"
#include "chordpanel/chord_settings_dialog.h"
#include "chordpanel/pattern_dialog.h"
#include "chordpanel/voicing_browser.h"
#include "core/command_dispatcher.h"
#include "core/command_table.h"
#include "res/ids.h"
#include "res/picture_icons.h"
#include "res/pictures.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"
#include "sound/midi_out.h"

namespace {

// The index is what selectPosition receives, so the order matters: entry 0, ID_CHORD_POSITION_1,
// selects position 0.
constexpr int kPositionCommands[8] = {ID_CHORD_POSITION_1, ID_CHORD_POSITION_2, ID_CHORD_POSITION_3,
                                      ID_CHORD_POSITION_4, ID_CHORD_POSITION_5, ID_CHORD_POSITION_6,
                                      ID_CHORD_POSITION_7, ID_CHORD_POSITION_8};

} // namespace

CChordBar::CChordBar(AppState &state, CommandDispatcher &commands, CMidiOut &midiOut, ChordPlayer &player,
                     ChordPanelHost *host, QWidget *parent)
    : QWidget(parent), m_state(state), m_commands(commands), m_midiOut(midiOut), m_player(player),
      m_model(state, host) {
    m_panel = buildPanel(chordPanelTemplate(), commands, this);
    // baseSize() reads m_panel, so the panel has to be built first. Given no scale, setFixedScale
    // does not call layOut itself, which would use the diagram while its pointer is still null.
    setFixedScale(std::nullopt);

    m_chordLabel = new QLabel(QStringLiteral("Chord"), this);
    m_chordBox = new QLineEdit(this);
    m_chordBox->setObjectName(QStringLiteral("ChordSymbolBox"));
    m_chordBox->setPlaceholderText(QStringLiteral("F#m7b5, Bb/D ..."));
    m_chordBox->setToolTip(QStringLiteral("Chord symbol"));
    m_chordBox->setStatusTip(QStringLiteral("Type a chord symbol and press Enter to show it"));
    m_chordLabel->setBuddy(m_chordBox);
    connect(m_chordBox, &QLineEdit::returnPressed, this, &CChordBar::applyChordSymbol);

    m_diagram = new CChordButton(m_model, m_panel.widget);
    // layOut goes through the pointers of the diagram, the label and the box, so all three must be
    // made before this call.
    layOut(1.0);
    m_diagram->setObjectName(QStringLiteral("ChordDiagram"));
    if (const CommandStrings *s = findCommandStrings(IDC_CHORD_DIAGRAM)) {
        m_diagram->setStatusTip(s->prompt);
        m_diagram->setToolTip(s->toolTip);
    }

    m_pitchBox = m_panel.control<QComboBox>(IDC_PITCH_BOX);
    m_typeBox = m_panel.control<QComboBox>(IDC_TYPE_BOX);
    // The model's selections serve as list indexes, so the rows must keep the order the model
    // gives them; sorting a list would show the wrong entry.
    m_pitchBox->addItems(CurrentChordModel::rootEntries());
    m_typeBox->addItems(CurrentChordModel::typeEntries());
    showListSelections();
    // The lists and the symbol box from anywhere in the window; the
    // positions have accelerators of their own.
    const auto focusKeys = [this](const char *keys, QWidget *target) {
        auto *shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys), QKeySequence::PortableText), this);
        shortcut->setContext(Qt::WindowShortcut);
        // The target is the connection's context object, so the lambda is no longer called once
        // that widget is gone.
        connect(shortcut, &QShortcut::activated, target, [target] { target->setFocus(Qt::ShortcutFocusReason); });
    };
    focusKeys(kRootListKeys, m_pitchBox);
    focusKeys(kTypeListKeys, m_typeBox);
    focusKeys(kChordBoxKeys, m_chordBox);
    connect(&m_model, &CurrentChordModel::changed, this, &CChordBar::showListSelections);
    // activated comes from the user's choice and not from setCurrentIndex, so showListSelections
    // can move the lists without running onListsChanged and feeding the model its own selection.
    connect(m_pitchBox, &QComboBox::activated, this, &CChordBar::onListsChanged);
    connect(m_typeBox, &QComboBox::activated, this, &CChordBar::onListsChanged);

    connectCommands();
    // The controls keep their own moves; what they leave reaches the panel.
    m_panel.widget->installEventFilter(this);
    // Another zoom asks the dock for another size.
    connect(&m_state.view(), &ViewFlagsStore::changed, this, &QWidget::updateGeometry);
}

QSize CChordBar::baseSize() const { return m_panel.baseSize + QSize(0, kChordRowHeight); }

// The zoom is a percentage: 150 gives 1.5 times the base size.
QSize CChordBar::sizeHint() const { return scaledSize(baseSize(), m_state.view().zoomPercent() / 100.0); }

QSize CChordBar::minimumSizeHint() const { return baseSize(); }

void CChordBar::setFixedScale(std::optional<qreal> scale) {
    // Stored before the size is set, because a resizeEvent that follows reads m_fixedScale to
    // choose its scale.
    m_fixedScale = scale;
    setPanelSize(this, baseSize(), scale);
    updateGeometry();
    // A resize event may already have laid the panel out at this scale, or none may come because
    // the size stayed the same; the comparison covers both. Without a fixed scale the layout is
    // left to resizeEvent.
    if (scale && *scale != m_panel.scale)
        layOut(*scale);
}

void CChordBar::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // A fixed panel is drawn at its own scale, not at one its rounded size gives back.
    const qreal scale = m_fixedScale.value_or(panelScaleFor(baseSize(), size()));
    if (scale != m_panel.scale)
        layOut(scale);
}

void CChordBar::layOut(qreal scale) {
    scalePanel(m_panel, scale);
    m_diagram->setGeometry(scaledRect(chordDiagramButtonRect(), scale));
    const QSize panel = m_panel.baseSize;
    m_chordLabel->setFont(m_panel.widget->font());
    m_chordLabel->setGeometry(scaledRect(QRect(5, panel.height() + 2, 36, 20), scale));
    m_chordBox->setFont(m_panel.widget->font());
    // In unscaled pixels the label ends at 5 + 36 = 41, the box starts at 42 and stops 5 short of
    // the right edge (42 + width - 47). Its bottom is 1 + 21 = 22 below the panel, within the 24
    // of kChordRowHeight.
    m_chordBox->setGeometry(scaledRect(QRect(42, panel.height() + 1, panel.width() - 47, 21), scale));
}

CChordBar::~CChordBar() = default;

bool CChordBar::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_panel.widget && event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // startDrag starts one drag at most until the view ends it.
        m_diagram->startDrag((move->buttons() & Qt::LeftButton) != 0);
    }
    return QWidget::eventFilter(watched, event);
}

void CChordBar::showListSelections() {
    m_pitchBox->setCurrentIndex(m_model.rootSelection());
    m_typeBox->setCurrentIndex(m_model.typeSelection());
}

void CChordBar::setActiveSequenceView(std::function<QWidget *()> activeView) {
    m_diagram->setDropTarget(std::move(activeView));
}

void CChordBar::onListsChanged() {
    // Both indexes go in together, whichever list was used, so the model gets the root and the
    // type as one choice.
    m_model.selectionChanged(m_pitchBox->currentIndex(), m_typeBox->currentIndex());
    m_commands.scheduleUpdate();
}

void CChordBar::applyChordSymbol() {
    const QString report = m_model.applyChordSymbol(m_chordBox->text());
    // Done whatever the report says, so the lists match the model even when the symbol was not
    // accepted.
    showListSelections();
    m_commands.scheduleUpdate();
    if (!report.isEmpty()) {
        // The main window shows a status tip in its status bar.
        QStatusTipEvent tip(report);
        // sendEvent delivers the event before it returns, so the tip can live on the stack;
        // postEvent would need one on the heap.
        QCoreApplication::sendEvent(m_chordBox, &tip);
    }
}

ChordPitches CChordBar::currentPitches() const {
    // The tuning and the capo in force.
    return m_model.currentPitches();
}

void CChordBar::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Set before the update is scheduled, so that the rules see the new visibility when they run.
    m_model.setPanelVisible(true);
    m_commands.scheduleUpdate();
}

void CChordBar::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    m_model.setPanelVisible(false);
    m_commands.scheduleUpdate();
}

void CChordBar::contextMenuEvent(QContextMenuEvent *event) {
    // The panel's own dialogs, as its menu has them.
    QMenu menu(this);
    // The menu borrows the dispatcher's actions: addAction with an existing action does not take
    // ownership, so they outlive this menu. An id without an action is left out.
    for (int id : {ID_CHORD_MORE_VOICINGS, ID_CHORD_INFO, ID_CHORD_SETTINGS, ID_TUNING_AND_CAPO}) {
        if (QAction *action = m_commands.action(id))
            menu.addAction(action);
    }
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}

void CChordBar::connectCommands() {
    // Every chord-panel and player command's rule comes from the model.
    // (Shut up, which the fretboard shares, the main frame sets: the model's
    // rule with the fretboard's visibility.)
    const auto rule = [this](int id) {
        // The id is captured by value because the rule runs long after this function has returned.
        // When the model gives no state for the id, a default CommandState stands in.
        return [this, id] { return m_model.commandState(id, false).value_or(CommandState{}); };
    };
    for (int i = 0; i < 8; ++i) {
        const int id = kPositionCommands[i];
        m_commands.setRule(id, rule(id));
        m_commands.setHandler(id, [this, i] { m_model.selectPosition(i); });
    }
    m_commands.setRule(ID_CHORD_OCTAVE_SHIFT, [this] {
        // The rule switches the octave shift off when it disables it.
        m_model.switchOffOctaveShiftIfDisabled();
        // Read after the switch-off, so the state returned is the one now in force. Evaluating
        // this rule can therefore change the model.
        return m_model.octaveShiftState();
    });
    m_commands.setHandler(ID_CHORD_OCTAVE_SHIFT, [this] { m_model.toggleOctaveShift(); });

    m_commands.setRule(ID_CHORD_INFO, rule(ID_CHORD_INFO));
    m_commands.setHandler(ID_CHORD_INFO, [this] {
        const CurrentChordStore &c = m_state.chord();
        // The chord, position, tuning and capo are gathered when the command runs. exec() blocks
        // until the dialog closes, so the dialog can live on the stack.
        CChordInfoDlg dialog(makeChordInfo(c.rootName(), c.root(), c.typeName(), m_model.block(), c.position(),
                                           m_state.tuning().tuning(), m_state.tuning().capo()),
                             window());
        dialog.exec();
    });

    m_commands.setRule(ID_CHORD_MORE_VOICINGS, rule(ID_CHORD_MORE_VOICINGS));
    m_commands.setHandler(ID_CHORD_MORE_VOICINGS, [this] {
        // Voicings tried out here are strummed with false where the strum command passes the
        // octave shift, so "+8va" does not affect them.
        VoicingBrowserDialog dialog(
            m_state, [this](const ChordPitches &pitches) { m_player.strum(pitches, false); }, window());
        dialog.exec();
    });

    m_commands.setRule(ID_CHORD_SETTINGS, rule(ID_CHORD_SETTINGS));
    m_commands.setHandler(ID_CHORD_SETTINGS, [this] {
        CChordSettingsDlg dialog(m_state.chordPanel, window());
        dialog.addTuningButton([this] { m_commands.sendCommand(ID_TUNING_AND_CAPO); });
        dialog.exec();
        // Confirmed or cancelled, the diagram follows and the instrument is sent again.
        m_model.settingsChanged();
        // Read after exec() has returned, so this is the instrument the dialog left in the
        // settings.
        m_midiOut.ProgramChange(chordChannel, m_state.chordPanel.chordInstrument);
        m_midiOut.Reset();
    });

    // The arpeggio follows "+8va" while it plays.
    m_player.followOctaveShift([this] { return m_state.chord().octaveShift() != 0; });
    m_commands.setRule(ID_CHORD_STRUM, rule(ID_CHORD_STRUM));
    // The store keeps the shift as a number and the player takes a flag: any nonzero value counts
    // as on. Chord and shift are read at each strum.
    m_commands.setHandler(ID_CHORD_STRUM,
                          [this] { m_player.strum(currentPitches(), m_state.chord().octaveShift() != 0); });
    m_commands.setRule(ID_CHORD_ARPEGGIO, rule(ID_CHORD_ARPEGGIO));
    m_commands.setHandler(ID_CHORD_ARPEGGIO, [this] {
        m_player.startArpeggio(currentPitches(), m_state.chord().octaveShift() != 0,
                               m_state.chordPanel.arpeggioStep);
    });
    m_commands.setRule(ID_CHORD_CONTINUOUS, rule(ID_CHORD_CONTINUOUS));
    m_commands.setHandler(ID_CHORD_CONTINUOUS, [this] {
        m_player.toggleContinuous(currentPitches(), m_state.persisted.strumPatternGrid,
                                  m_state.chord().octaveShift() != 0, m_state.chordPanel.arpeggioStep);
    });
    // The icon follows the player's signal and not the click, so it stays right when playing
    // starts or stops by another way.
    connect(&m_player, &ChordPlayer::continuousChanged, this, [this](bool playing) {
        m_commands.action(ID_CHORD_CONTINUOUS)
            ->setIcon(pictureIcon(bitmapPicture(playing ? IDB_CONTINUOUS_PLAYING : IDB_CONTINUOUS_IDLE)));
    });

    m_commands.setRule(ID_PATTERN_SETTINGS, rule(ID_PATTERN_SETTINGS));
    m_commands.setHandler(ID_PATTERN_SETTINGS, [this] {
        // The dialog edits a copy, which is stored only if editStrumPattern returns true;
        // otherwise the saved pattern stays as it was.
        StrumPattern pattern = m_state.persisted.strumPattern();
        if (editStrumPattern(pattern, window()))
            m_state.persisted.setStrumPattern(pattern);
    });
}
