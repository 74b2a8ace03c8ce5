/*
 * Builds and runs a main window: an MDI area for the sequence windows, two dock panels, three tool
 * bars, menus and a status bar. Menus, tool bars and shortcuts draw on the same actions of
 * m_commands, and each command gets a handler that does the work and, where needed, a rule that
 * answers whether it is enabled and checked. Handlers that change a setting write it to the
 * profile and to a store in m_state; the store's change signal schedules an update, which runs the
 * rules again and then refreshes the sequence tool bars, the title and the Window menu. The
 * constructor fixes the order of set-up, since later steps use what earlier ones made, and the
 * destructor takes the widgets down before the members they use.
 */
#include "main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QUrl>
#include <QDockWidget>
#include <QScreen>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "chordpanel/chord_bar.h"
#include "chordpanel/chord_button.h"
#include "core/command_table.h"
#include "core/messages.h"
#include "data/quor_doc.h"
#include "fretboard/fret_bar.h"
#include "fretboard/fret_button.h"
#include "fretboard/fretboard_display.h"
#include "res/ids.h"
#include "res/picture_icons.h"
#include "res/pictures.h"
#include "sequence/child_frame.h"
#include "sequence/chordpro_export.h"
#include "sequence/midi_file_export.h"
#include "sequence/sequence_documents.h"
#include "sequence/sequence_export_dialog.h"
#include "sequence/sequence_player.h"
#include "sequence/sequence_player_commands.h"
#include "sequence/sequence_printing.h"
#include "sequence/test_melody.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/profile.h"
#include "settings/sequence_defaults_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"
#include "shell/lock_keys.h"
#include "shell/seq_toolbars.h"
#include "shell/tuning_commands.h"
#include "widgets/picture_export_dialog.h"
#include "sound/chord_players.h"
#include "widgets/panel_builder.h"

// The player is made in the initializer list because createPanels() hands it to the chord bar by
// reference. The calls in the body depend on their order too: commands exist before the menus and
// tool bars that show them, docks before the panels put into them, and documents before the file
// and window commands that reach them through m_documents.
CMainFrame::CMainFrame(AppState &state, Profile &profile, CMidiOut &midiOut, TimerService &timers,
                       QWidget *parent)
    : QMainWindow(parent), m_state(state), m_profile(profile), m_midiOut(midiOut), m_timers(timers),
      m_player(std::make_unique<ChordPlayer>(midiOut, timers, state.persisted.strumPatternLength,
                                             state.chordPanel.staccato)) {
    initQuorResources();
    setWindowTitle(mainWindowTitle());
    setWindowIcon(QIcon(iconPicture(IDI_QUOR)));
    setObjectName(QStringLiteral("MainFrame"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);

    m_mdi = new QMdiArea(this);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, &m_commands, &CommandDispatcher::scheduleUpdate);

    defineCommands();
    createMenus();
    createToolBars();
    createStatusBar();
    createDocks();
    loadTuning(m_state, m_profile);
    createPanels();
    createDocuments();
    defineFrameRules();
    defineFileCommands();
    defineWindowCommands();
    m_tuningCommands = new TuningCommands(m_state, m_profile, m_commands, statusBar(),
                                          m_chordBar != nullptr ? &m_chordBar->model() : nullptr, this);
    // Every store can change what a rule answers.
    const auto rulesFollow = [this](auto *store) {
        // The generic lambda works out the store's class from the pointer it gets, so one line
        // serves stores of different types that each have a changed signal.
        connect(store, &std::remove_pointer_t<decltype(store)>::changed, &m_commands, &CommandDispatcher::scheduleUpdate);
    };
    rulesFollow(&m_state.tuning());
    rulesFollow(&m_state.chord());
    rulesFollow(&m_state.fretboard());
    rulesFollow(&m_state.view());
    rulesFollow(&m_state.sequenceDefaults());
    ArrangeBars();

    // The sequence toolbars run their own rules at every update, as the
    // menus' rules run; the title and the Window menu follow the active
    // sequence.
    connect(&m_commands, &CommandDispatcher::commandsUpdated, this, &CMainFrame::updateSequenceToolBars);
    connect(&m_commands, &CommandDispatcher::commandsUpdated, this, &CMainFrame::refreshTitle);
    connect(&m_commands, &CommandDispatcher::commandsUpdated, this, &CMainFrame::refreshWindowMenu);
    // The three connections above are in place by now, so this first update also fills in the
    // title, the Window menu and the sequence tool bars.
    m_commands.scheduleUpdate();
}

// C++ destroys the members of this class before the QMainWindow base deletes the remaining child
// widgets. Left to the base, the chord bar would outlive *m_player, and the sequence windows would
// outlive the shared player data and the test melody they were set up with. Hence the explicit
// deletes here.
CMainFrame::~CMainFrame() {
    // The bars and windows go first, while what they use still stands; their
    // signals must not reach this half-destroyed frame.
    for (QObject *source : {static_cast<QObject *>(m_chordDock), static_cast<QObject *>(m_fretDock),
                            static_cast<QObject *>(m_mdi)})
        source->disconnect(this);
    m_mdi->disconnect(m_documents.get());
    // subWindowList() returns a list of its own, so the loop is not upset when the area drops each
    // window as it is deleted.
    qDeleteAll(m_mdi->subWindowList());
    delete m_chordBar;
    delete m_fretBar;
}

// The text pass comes first and defines commands without keys; the accelerator pass then adds the
// keys to the same actions.
void CMainFrame::defineCommands() {
    // Every command with a string-table entry or a menu item gets its text,
    // its shortcuts, its prompt and its tool tip once, here.
    for (const CommandStrings &s : commandStrings()) {
        const QString text = menuItemLabel(menuTextOf(s.id));
        m_commands.define(s.id, CommandText{text, QKeySequence(), s.prompt, s.toolTip});
    }
    for (const Accelerator &a : mainAccelerators()) {
        QAction *action = m_commands.action(a.id);
        // The new key is added to those already there, because setShortcuts() replaces the whole
        // list. A command with two accelerators therefore ends up with both.
        QList<QKeySequence> keys = action->shortcuts();
        keys << QKeySequence(a.keys, QKeySequence::PortableText);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action); // shortcuts work without a menu item too
    }
}

// The parent owns the mirror. Only the enabled, checkable and checked states follow the shared
// action; the text is the mirror's own, and the two tips are copied once, so a later change of a
// tip does not reach it.
QAction *CMainFrame::mirrorAction(QAction *shared, const QString &text, QObject *parent) {
    // A command shown under two texts (Shut up on two menus): an item of
    // its own that follows the shared action and carries it out.
    auto *mirror = new QAction(text, parent);
    mirror->setStatusTip(shared->statusTip());
    mirror->setToolTip(shared->toolTip());
    // Checkable is set before checked, as a check mark means nothing on an action that cannot be
    // checked.
    const auto follow = [mirror, shared] {
        mirror->setEnabled(shared->isEnabled());
        mirror->setCheckable(shared->isCheckable());
        mirror->setChecked(shared->isChecked());
    };
    // The mirror is the context object of this connection, so the connection ends by itself when
    // the menu that owns the mirror goes away.
    connect(shared, &QAction::changed, mirror, follow);
    connect(mirror, &QAction::triggered, shared, [shared] { shared->trigger(); });
    follow();
    return mirror;
}

// Builds one menu and calls itself for submenus. Two kinds of item also leave something behind for
// later: the window list sets m_windowListSeparator for refreshWindowMenu(), and the recent files
// set m_fileMenu and m_recentPlaceholder for refreshRecentFiles().
QMenu *CMainFrame::buildMenu(const QString &title, const std::vector<MenuItem> &items) {
    auto *menu = new QMenu(title, this);
    // The rules run directly here instead of being scheduled, so the items have their right state
    // before the menu is on screen.
    connect(menu, &QMenu::aboutToShow, &m_commands, &CommandDispatcher::updateCommands);
    for (const MenuItem &item : items) {
        switch (item.kind) {
        case MenuItemKind::Separator:
            menu->addSeparator();
            break;
        case MenuItemKind::Submenu:
            menu->addMenu(buildMenu(item.text, item.children));
            break;
        case MenuItemKind::WindowList:
            m_windowMenu = menu;
            m_windowListSeparator = menu->addSeparator();
            // One action for each id of the range goes into the menu for good. refreshWindowMenu()
            // later shows, hides and renames them, so windows that come and go do not change the
            // menu's structure.
            for (int id = ID_WINDOW_FIRST; id <= ID_WINDOW_LAST; ++id)
                menu->addAction(m_commands.action(id));
            // Qt calls slots in the order they were connected, so this runs after the command
            // update connected at the top of the method.
            connect(menu, &QMenu::aboutToShow, this, &CMainFrame::refreshWindowMenu);
            break;
        case MenuItemKind::RecentFiles:
            m_fileMenu = menu;
            // The disabled item has two uses: it is what the user sees while there are no recent
            // files, and it marks the place before which the file items are inserted.
            m_recentPlaceholder = menu->addAction(menuItemLabel(item.text));
            m_recentPlaceholder->setEnabled(false);
            if (const CommandStrings *s = findCommandStrings(item.id))
                m_recentPlaceholder->setStatusTip(s->prompt);
            break;
        case MenuItemKind::Command: {
            QAction *action = m_commands.action(item.id);
            const QString text = menuItemLabel(item.text);
            // An action still without text takes that of the first menu item that names it. An
            // item whose text equals the action's shares the action itself; a different wording
            // gets a mirror, so that one menu's text does not overwrite the other's.
            if (action->text().isEmpty())
                action->setText(text);
            menu->addAction(action->text() == text ? action : mirrorAction(action, text, menu));
            break;
        }
        }
    }
    return menu;
}

void CMainFrame::createMenus() {
    for (const MenuItem &top : mainMenu())
        menuBar()->addMenu(buildMenu(top.text, top.children));
    // This has to follow the loop, because m_fileMenu and the placeholder are set only while the
    // menus are built.
    refreshRecentFiles();
}

// Rebuilds the file items from the profile, once after the menus are made and again whenever the
// documents report a changed list. Without a recent-files item in the menus there is nothing to
// fill.
void CMainFrame::refreshRecentFiles() {
    if (m_fileMenu == nullptr)
        return;
    for (QAction *a : std::as_const(m_recentActions)) {
        m_fileMenu->removeAction(a);
        // Deletion waits for the event loop because opening a recent file can change the list:
        // this method may then run while the triggered signal of one of these very actions is
        // still being delivered.
        a->deleteLater();
    }
    m_recentActions.clear();
    const QStringList files = m_profile.recentFiles();
    m_recentPlaceholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        // Items count from 1 and show only the file name, while the tool tip has the full path.
        // The first file, "/songs/blues.x", reads "&1 blues.x", so the digit is its mnemonic.
        auto *a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()), m_fileMenu);
        a->setStatusTip(m_recentPlaceholder->statusTip());
        a->setToolTip(files[i]);
        const QString path = files[i];
        // The path is captured by value, and the opener is looked up at the click. That matters
        // because the menus are filled before createDocuments() sets the opener.
        connect(a, &QAction::triggered, this, [this, path] {
            if (m_openRecent)
                m_openRecent(path);
        });
        // Inserting each item before the placeholder keeps the order of the profile's list.
        m_fileMenu->insertAction(m_recentPlaceholder, a);
        m_recentActions << a;
    }
}

void CMainFrame::createToolBars() {
    const ToolbarLayout &main = mainToolbar();
    m_mainToolBar = new QToolBar(main.title, this);
    m_mainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    m_mainToolBar->setIconSize(QSize(main.buttonWidth, main.buttonHeight));
    for (int id : main.buttons) {
        if (id == ID_SEPARATOR) {
            m_mainToolBar->addSeparator();
            continue;
        }
        QAction *action = m_commands.action(id);
        // The icon belongs to the shared action, so one that already has an icon keeps it, and
        // menu items that use the same action get it as well.
        if (action->icon().isNull())
            action->setIcon(pictureIcon(toolbarButtonPicture(main.id, id)));
        m_mainToolBar->addAction(action);
        setCommandAccessibility(m_mainToolBar->widgetForAction(action), id);
    }

    // The tool bars get a question to ask, not an answer: the active window changes while they
    // live, so they must call this each time they need to know.
    const auto windowActive = [this] { return sequenceWindowActive(); };
    m_seqPlayer = new CSeqPlayerToolBar(m_state, m_commands, windowActive, this);
    m_seqEdit = new CSeqEditToolBar(m_state, m_commands, windowActive, this);
}

void CMainFrame::createStatusBar() {
    statusBar()->showMessage(statusIdleMessage());
    for (const StatusIndicator &indicator : statusIndicators()) {
        if (indicator.id == ID_SEPARATOR)
            continue;
        auto *label = new QLabel(indicator.text, this);
        label->setObjectName(indicator.text);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setEnabled(false); // shown greyed while the key is off
        statusBar()->addPermanentWidget(label);
        m_indicators << label;
    }
    refreshLockKeys();
    // Back to the idle text when a prompt goes away.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString &message) {
        // showMessage() emits messageChanged again, this time with the idle text, and the
        // isEmpty() test lets that second signal pass.
        if (message.isEmpty())
            statusBar()->showMessage(statusIdleMessage());
    });
}

// Greys each indicator whose lock key is off. When the keys cannot be read the optional is empty,
// and the three count as off.
void CMainFrame::refreshLockKeys() {
    const std::optional<LockKeys> keys = readLockKeys();
    // The values are matched to the labels by position, so the first three indicators must be
    // Caps, Num and Scroll in this order. Further labels are left alone, and fewer than three do
    // no harm.
    const bool on[] = {keys && keys->caps, keys && keys->num, keys && keys->scroll};
    for (int i = 0; i < m_indicators.size() && i < 3; ++i)
        m_indicators[i]->setEnabled(on[i]);
}

// A lock key may have been pressed while another program had the focus, and this window gets no
// key event for that, so the state is read again at each activation.
bool CMainFrame::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate)
        refreshLockKeys();
    return QMainWindow::event(event);
}

void CMainFrame::keyReleaseEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
        refreshLockKeys();
        break;
    default:
        break;
    }
    // The event goes on to the base class in each case; the switch only listens.
    QMainWindow::keyReleaseEvent(event);
}

// The docks start empty; createPanels() fills them. Their signals can already arrive in between,
// which is why followPanelPlaces() returns early until both panels exist.
void CMainFrame::createDocks() {
    const auto makeDock = [this](const QString &title, const char *name) {
        auto *dock = new QDockWidget(title, this);
        // QMainWindow's state functions tell docks and tool bars apart by their object names, so
        // each needs a unique one.
        dock->setObjectName(QLatin1String(name));
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        connect(dock, &QDockWidget::visibilityChanged, this, [this] { RecalcLayout(); });
        // Where the dock goes decides whether its panel may grow.
        connect(dock, &QDockWidget::topLevelChanged, this, [this] { followPanelPlaces(); });
        connect(dock, &QDockWidget::dockLocationChanged, this, [this] { followPanelPlaces(); });
        connect(dock, &QDockWidget::visibilityChanged, this, [this] { followPanelPlaces(); });
        return dock;
    };
    m_fretDock = makeDock(fretboardPanelTitle(), "FretboardPanel");
    m_chordDock = makeDock(chordPanelTitle(), "ChordPanel");
}

void CMainFrame::createPanels() {
    m_chordBar = new CChordBar(m_state, m_commands, m_midiOut, *m_player, this);
    // The panels are made before the documents, so m_documents can still be null when this is
    // called. The active view is looked up at each call and may be absent; the answer is then
    // null.
    m_chordBar->setActiveSequenceView([this]() -> QWidget * {
        CQuorView *view = m_documents ? m_documents->activeView() : nullptr;
        return view != nullptr ? view->dropTarget() : nullptr;
    });
    setChordPanel(m_chordBar);
    m_fretBar = new CFretBar(m_state, m_commands, m_midiOut, m_timers, this);
    setFretboardPanel(m_fretBar);
    m_commands.setHandler(ID_REFRESH_CHORD_PANEL, [this] { m_chordBar->model().applyCurrentChord(); });

    // A new zoom gives the docks the panels' new size at once.
    m_dockZoom = m_state.view().zoomPercent();
    connect(&m_state.view(), &ViewFlagsStore::changed, this, [this] {
        if (m_state.view().zoomPercent() != m_dockZoom)
            fitDocksToZoom();
    });

    m_commands.setRule(ID_SHUT_UP, [this] { return m_chordBar->model().shutUpState(fretboardVisible()); });
    m_commands.setHandler(ID_SHUT_UP, [this] { m_player->shutUp(); });
}

// The shared player data and the test melody are made first because the frame set-up refers to
// both. Each sequence window is given the same two objects, not copies of its own.
void CMainFrame::createDocuments() {
    m_playerShared = std::make_unique<SequencePlayerShared>();
    m_testMelody = std::make_unique<SequenceTestMelody>(m_midiOut, m_timers);
    m_documents = std::make_unique<SequenceDocuments>(m_state, *m_mdi, this);
    m_documents->setCommands(&m_commands);
    m_documents->setProfile(&m_profile);
    m_documents->setFrameSetup([this](CChildFrame &frame) {
        attachSequencePlayer(frame, {m_state, m_midiOut, m_timers, *m_playerShared, *m_testMelody});
    });
    connect(m_documents.get(), &SequenceDocuments::recentFilesChanged, this, &CMainFrame::refreshRecentFiles);
    // From here on the items made by refreshRecentFiles() have something to call.
    setRecentFileOpener([this](const QString &path) { m_documents->openRecentDocument(path); });
}

void CMainFrame::defineFileCommands() {
    m_commands.setHandler(ID_FILE_NEW, [this] { m_documents->newSequence(); });
    m_commands.setHandler(ID_FILE_OPEN, [this] { m_documents->openWithDialog(this); });
    // The dialog works on the printer that printer() keeps, so what is chosen here still holds for
    // later users of that printer.
    m_commands.setHandler(ID_FILE_PRINT_SETUP, [this] {
        QPageSetupDialog dialog(printer(), this);
        dialog.exec();
    });
    // The exports work on the active sequence; without one they are disabled.
    const auto activeRule = [this] { return CommandState{m_documents->activeView() != nullptr, std::nullopt}; };
    m_commands.setRule(ID_FILE_EXPORT_PDF, activeRule);
    m_commands.setHandler(ID_FILE_EXPORT_PDF, [this] { m_documents->activeView()->exportPdf(); });
    const struct {
        int id;
        SequenceExportKind kind;
    } exports[] = {{ID_FILE_EXPORT_MIDI, SequenceExportKind::Midi}, {ID_FILE_EXPORT_WAV, SequenceExportKind::Wav}};
    m_commands.setRule(ID_FILE_EXPORT_CHORDPRO, activeRule);
    m_commands.setHandler(ID_FILE_EXPORT_CHORDPRO, [this] {
        CChildFrame *frame = m_documents->activeFrame();
        if (frame == nullptr)
            return;
        const QString path = askExportName(this, QStringLiteral("Export as ChordPro"),
                                           exportSuggestion(frame->document(), QStringLiteral("cho")),
                                           QStringLiteral("ChordPro songs (*.cho)"));
        // An empty path means no name was chosen, so the export ends without a message.
        if (path.isEmpty())
            return;
        // The result converts to false on failure, and only then is its message shown.
        if (const FileResult written = exportSequenceChordPro(frame->document(), m_state.tuning().capo(), path); !written)
            showMessage(written.message, QStringLiteral("Quor Error!"), MessageIcon::Warning);
    });
    for (const auto &e : exports) {
        m_commands.setRule(e.id, activeRule);
        // The kind is copied into the handler because the table is a local that is gone when the
        // command runs.
        m_commands.setHandler(e.id, [this, kind = e.kind] {
            if (CChildFrame *frame = m_documents->activeFrame())
                exportSequenceWithDialog(kind, frame->document(), this, askExportName, frame,
                                         m_state.tuning().openNotes());
        });
    }
    m_commands.setHandler(ID_FILE_EXPORT_IMAGE, [this] { exportImage(); });
    m_commands.setRule(ID_FILE_EXPORT_MUSICXML, activeRule);
    m_commands.setHandler(ID_FILE_EXPORT_MUSICXML, [this] {
        if (CChildFrame *frame = m_documents->activeFrame()) {
            MusicXmlOptions options;
            options.tuning = m_state.tuning().tuning();
            options.capo = m_state.tuning().capo();
            exportMusicXmlWithDialog(frame->document(), this, options);
        }
    });
}

// Three lists run in step: entry i of subjects, pictures and names describe the same picture, so
// each block must add to all three. The lambdas put off the drawing until the user has chosen, and
// only the chosen picture is made.
void CMainFrame::exportImage() {
    // The pictures there are to take: the diagram and the board when their
    // panels exist, the active sequence when there is one.
    QStringList subjects;
    std::vector<std::function<Picture(bool)>> pictures;
    std::vector<QString> names;
    if (m_chordBar != nullptr && m_chordBar->diagram() != nullptr) {
        subjects << QStringLiteral("The chord diagram");
        pictures.emplace_back([this](bool screen) { return m_chordBar->diagram()->picture(screen); });
        names.push_back(m_chordBar->model().chordTitle());
    }
    if (m_fretBar != nullptr && m_fretBar->board() != nullptr) {
        subjects << QStringLiteral("The fretboard");
        pictures.emplace_back([this](bool screen) {
            return fretboardPicture(m_fretBar->board()->paintInput(), screen, QStringLiteral("Fretboard"));
        });
        names.push_back(QStringLiteral("Fretboard"));
    }
    if (CChildFrame *frame = m_documents->activeFrame()) {
        subjects << QStringLiteral("The active sequence");
        pictures.emplace_back([frame](bool screen) { return sequencePicture(frame->document(), screen); });
        names.push_back(QFileInfo(frame->document().documentTitle()).completeBaseName());
    }
    if (subjects.isEmpty())
        return;
    PictureChoice choice;
    // The last entry is preselected, which is the active sequence when there is one. With both
    // panels and a sequence the index is 3 - 1 = 2; without a sequence it is 2 - 1 = 1, the
    // fretboard.
    choice.subject = static_cast<int>(subjects.size()) - 1;
    if (!askPictureChoice(this, subjects, choice))
        return;
    const auto index = static_cast<std::size_t>(choice.subject);
    // For a sequence, completeBaseName() has taken off only the last suffix: a title "Song.v2.abc"
    // gives the suggestion "Song.v2.svg".
    exportPictureWithDialog(this, pictures[index](choice.screenColours), names[index] + QStringLiteral(".svg"));
}

// Unsaved changes are given up. The modified flags have to be cleared before the windows are
// closed, as a modified sequence would otherwise ask about saving.
void CMainFrame::closeAllWithoutAsking() {
    // With no window active, closing one activates no other: Qt lays out
    // every window's title bar again at each activation.
    for (CChildFrame *frame : m_documents->frames())
        frame->document().setModified(false);
    m_mdi->setActiveSubWindow(nullptr);
    m_mdi->closeAllSubWindows();
}

std::optional<bool> CMainFrame::chordPanelVisible() const { return isChordPanelVisible(); }

// Ownership of the chord passes to the caller. Without a chord bar the result is null.
std::unique_ptr<CChord> CMainFrame::takeCurrentChord() {
    return m_chordBar != nullptr ? m_chordBar->model().takeCurrentChord() : nullptr;
}

// Clearing the message makes the status bar report an empty one, and the connection from
// createStatusBar() then brings back the idle text.
void CMainFrame::showStatus(const QString &text) {
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}

// The options are put together from the stores at each call, so a caller that keeps them does not
// see later changes of the settings.
PrintOptions CMainFrame::printOptions() const {
    return PrintOptions{m_state.view().whitePaper(), chordFunctionOptions(m_state)};
}

// Made at the first request and then kept by the frame. Callers share it and must not delete it.
QPrinter *CMainFrame::printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_printer.get();
}

// Anything with URLs is let in here; dropEvent() then picks out the local files and passes over
// the rest, such as a web address.
void CMainFrame::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *event) {
    // Files dropped from the desktop open as sequences, one after the other.
    for (const QUrl &url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            m_documents->openDocument(url.toLocalFile());
    }
    event->acceptProposedAction();
}

void CMainFrame::followRootInScaleManager(ScaleKeyFollow follow) {
    if (m_fretBar == nullptr)
        return;
    if (follow == ScaleKeyFollow::AnyMode)
        m_fretBar->chordApplied();
    else
        m_fretBar->chordChanged();
}

// Decides whether the panels may grow with their docks or are held at one common scale. It runs
// when a dock floats, moves, shows or hides, and from fitDocksToZoom(). The scale is the zoom, cut
// down to what the screen has room for. Row 800 x 250, zoom 200 % and room 1200 x 900 give the
// smallest of 2.0, 1200 / 800 = 1.5 and 900 / 250 = 3.6, so both panels are held at 1.5.
void CMainFrame::followPanelPlaces() {
    if (m_fretBar == nullptr || m_chordBar == nullptr)
        return;
    // Two panels side by side in one dock area keep the size of the zoom:
    // the area would share its spare room between them and draw both larger
    // than asked. Alone in an area, or floating, a panel grows with its dock.
    const auto docked = [this](QDockWidget *dock) { return !dock->isFloating() && !dock->isHidden(); };
    const bool shareArea =
        docked(m_fretDock) && docked(m_chordDock) && dockWidgetArea(m_fretDock) == dockWidgetArea(m_chordDock);
    if (!shareArea) {
        // An empty optional lifts the fixed scale that an earlier call may have set.
        m_fretBar->setFixedScale(std::nullopt);
        m_chordBar->setFixedScale(std::nullopt);
        return;
    }
    // At the zoom in force, as far as the screen has room for the window:
    // never below scale 1.
    const QSize fret = m_fretBar->minimumSizeHint();
    const QSize chord = m_chordBar->minimumSizeHint();
    // In the top or bottom area the widths add up and the larger height counts; in the left or
    // right area the docks are taken as stacked, so it is the other way round.
    const bool sideBySide = dockWidgetArea(m_fretDock) == Qt::TopDockWidgetArea ||
                            dockWidgetArea(m_fretDock) == Qt::BottomDockWidgetArea;
    const QSize row = sideBySide ? QSize(fret.width() + chord.width(), std::max(fret.height(), chord.height()))
                                 : QSize(std::max(fret.width(), chord.width()), fret.height() + chord.height());
    qreal scale = m_state.view().zoomPercent() / 100.0;
    if (const QScreen *shown = screen()) {
        // What the window needs besides the panels, at their present size.
        const QSize f = m_fretBar->minimumSize();
        const QSize c = m_chordBar->minimumSize();
        const QSize present = sideBySide ? QSize(f.width() + c.width(), std::max(f.height(), c.height()))
                                         : QSize(std::max(f.width(), c.width()), f.height() + c.height());
        const QSize frame = frameGeometry().size() - size();
        // The window's minimum contains the panels at their present size, so taking that off
        // leaves the menus, bars and the rest. A minimum of 1000 x 700 with panels of 800 x 250
        // leaves 200 x 450. expandedTo() turns an invalid hint of -1 x -1 into zero.
        const QSize others = minimumSizeHint().expandedTo(QSize(0, 0)) - present;
        const QSize room = shown->availableGeometry().size() - frame - others;
        scale = std::min({scale, static_cast<qreal>(room.width()) / row.width(),
                          static_cast<qreal>(room.height()) / row.height()});
    }
    // On a small screen the quotient may fall below 1, or even below zero when the other parts
    // need more than the screen has; the panels then stay at scale 1.
    m_fretBar->setFixedScale(std::max<qreal>(1.0, scale));
    m_chordBar->setFixedScale(std::max<qreal>(1.0, scale));
}

// Gives the docks the size their panels want at the zoom in force. The panels' scale is settled
// first, because the size hints read afterwards depend on it.
void CMainFrame::fitDocksToZoom() {
    m_dockZoom = m_state.view().zoomPercent();
    followPanelPlaces();
    // The docks' own hints: the panels' at the zoom and the title bars.
    const QSize fret = m_fretDock->sizeHint();
    const QSize chord = m_chordDock->sizeHint();
    // Side by side in the top area after ArrangeBars; a dock moved
    // elsewhere gets what the layout can give it.
    QList<QDockWidget *> docked;
    QList<int> widths;
    QList<int> heights;
    for (const auto &[dock, hint] : {std::pair{m_fretDock, fret}, std::pair{m_chordDock, chord}}) {
        // resizeDocks() deals only with docks laid out in the window, so a floating one is resized
        // as the window it is. Hidden docks are left out.
        if (dock->isFloating()) {
            dock->resize(hint);
        } else if (!dock->isHidden() && dockWidgetArea(dock) != Qt::NoDockWidgetArea) {
            docked << dock;
            widths << hint.width();
            heights << hint.height();
        }
    }
    if (!docked.isEmpty()) {
        // One call sets one direction only, hence two calls. The lists go by position: entry i of
        // widths and heights belongs to dock i.
        resizeDocks(docked, widths, Qt::Horizontal);
        resizeDocks(docked, heights, Qt::Vertical);
    }
}

// setWidget() makes the dock the panel's parent. The destructor still deletes the panel itself,
// which also takes it out of the dock.
void CMainFrame::setChordPanel(QWidget *panel) { m_chordDock->setWidget(panel); }
void CMainFrame::setFretboardPanel(QWidget *panel) { m_fretDock->setWidget(panel); }

// Takes the docks and tool bars out and puts them back in their standard places. It serves both
// the constructor and the menu command, and m_barsArranged tells the first run from later ones.
void CMainFrame::ArrangeBars() {
    // Bars the user hid stay hidden; at creation every bar shows.
    const auto shown = [this](QWidget *bar) { return !m_barsArranged || !bar->isHidden(); };
    // Both answers must be taken before the loop: removeDockWidget() hides the dock, and
    // afterwards each would look as if the user had hidden it.
    const bool fretShown = shown(m_fretDock);
    const bool chordShown = shown(m_chordDock);
    for (QDockWidget *dock : {m_fretDock, m_chordDock}) {
        dock->setFloating(false);
        removeDockWidget(dock);
    }
    addDockWidget(Qt::TopDockWidgetArea, m_fretDock);
    // Beside the fretboard panel, on the same row.
    splitDockWidget(m_fretDock, m_chordDock, Qt::Horizontal);
    m_fretDock->setVisible(fretShown);
    m_chordDock->setVisible(chordShown);
    const auto place = [this, &shown](QToolBar *bar, Qt::ToolBarArea area) {
        // Read before removeToolBar() for the same reason as with the docks, since that call hides
        // the bar.
        const bool visible = shown(bar);
        removeToolBar(bar);
        addToolBar(area, bar);
        bar->setVisible(visible);
    };
    place(m_mainToolBar, Qt::LeftToolBarArea);
    place(m_seqPlayer, Qt::RightToolBarArea);
    place(m_seqEdit, Qt::BottomToolBarArea);
    // Set only after the last bar is placed, as shown() reads it for each of them.
    m_barsArranged = true;
    // Splitting the row leaves the docks sizes of its own: they take the
    // panels' sizes at the zoom in force.
    fitDocksToZoom();
    RecalcLayout();
}

bool CMainFrame::isChordPanelVisible() const { return m_chordDock != nullptr && m_chordDock->isVisible(); }
bool CMainFrame::fretboardVisible() const { return m_fretDock != nullptr && m_fretDock->isVisible(); }

// Judges by the MDI area itself, not by the documents. A subwindow without a widget inside does
// not count.
bool CMainFrame::sequenceWindowActive() const {
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    return active != nullptr && active->widget() != nullptr;
}

// Brings what depends on the bars' visibility up to date: the flag in m_state.ui, the tool bars
// and, through a scheduled update, the rules of the commands.
void CMainFrame::RecalcLayout() {
    m_state.ui.chordPanelVisible = isChordPanelVisible() ? 1 : 0;
    for (QToolBar *bar : {m_mainToolBar, static_cast<QToolBar *>(m_seqPlayer), static_cast<QToolBar *>(m_seqEdit)}) {
        if (bar != nullptr)
            bar->update();
    }
    updateSequenceToolBars();
    m_commands.scheduleUpdate();
}

void CMainFrame::updateSequenceToolBars() {
    if (m_seqPlayer != nullptr)
        m_seqPlayer->updateButtons();
    if (m_seqEdit != nullptr)
        m_seqEdit->updateButtons();
}

void CMainFrame::toggleBar(QWidget *bar) {
    bar->setVisible(!bar->isVisible());
    // The docks report a change of visibility themselves, but the tool bars and the status bar
    // have no such connection here, so the call is needed for them.
    RecalcLayout();
}

// Most settings below follow one pattern: the store takes the value kept in the profile, the rule
// shows the store's value, and the handler flips it in both places.
void CMainFrame::defineFrameRules() {
    // The View menu's show-or-hide commands, each checked while its bar shows.
    const std::pair<int, std::function<QWidget *()>> toggles[] = {
        {ID_VIEW_CHORD_PANEL, [this] { return m_chordDock; }},
        {ID_VIEW_FRETBOARD, [this] { return m_fretDock; }},
        {ID_VIEW_TOOLBAR, [this] { return m_mainToolBar; }},
        {ID_VIEW_SEQ_PLAYER_TOOLBAR, [this] { return m_seqPlayer; }},
        {ID_VIEW_SEQ_EDIT_TOOLBAR, [this] { return m_seqEdit; }},
        {ID_VIEW_STATUS_BAR, [this] { return statusBar(); }},
    };
    for (const auto &[id, bar] : toggles) {
        // bar = bar makes a copy for the lambda. The table ends with this method, and C++17 does
        // not let a lambda capture a structured binding directly.
        m_commands.setHandler(id, [this, bar = bar] { toggleBar(bar()); });
        m_commands.setRule(id, [bar = bar] { return CommandState{true, bar()->isVisible()}; });
    }
    m_commands.setHandler(ID_VIEW_ARRANGE_TOOLBARS, [this] { ArrangeBars(); });

    // The left-handed view, kept in the profile: every diagram is drawn again.
    m_state.view().setLeftHanded(m_profile.leftHanded());
    m_commands.setRule(ID_VIEW_LEFT_HANDED, [this] { return CommandState{true, m_state.view().leftHanded()}; });
    m_commands.setHandler(ID_VIEW_LEFT_HANDED, [this] {
        // The profile is written first because both lines work out the new value from the store.
        // With the store flipped first, the second line would negate the new value and save the
        // old one. The same order matters in the switches below.
        m_profile.setLeftHanded(!m_state.view().leftHanded());
        m_state.view().setLeftHanded(!m_state.view().leftHanded());
    });

    // The desktop's colours, kept in the profile.
    m_state.view().setDesktopColours(m_profile.desktopColours());
    m_commands.setRule(ID_VIEW_DESKTOP_COLOURS,
                       [this] { return CommandState{true, m_state.view().desktopColours()}; });
    m_commands.setHandler(ID_VIEW_DESKTOP_COLOURS, [this] {
        m_profile.setDesktopColours(!m_state.view().desktopColours());
        m_state.view().setDesktopColours(!m_state.view().desktopColours());
    });

    // The fret markers, kept in the profile.
    m_state.view().setFretMarkers(m_profile.fretMarkers());
    m_commands.setRule(ID_FRET_MARKERS, [this] { return CommandState{true, m_state.view().fretMarkers()}; });
    m_commands.setHandler(ID_FRET_MARKERS, [this] {
        m_profile.setFretMarkers(!m_state.view().fretMarkers());
        m_state.view().setFretMarkers(!m_state.view().fretMarkers());
    });
    // The degree labels on the fretboard, kept in the profile.
    m_state.fretboard().setShowDegrees(m_profile.fretDegrees());
    m_commands.setRule(ID_FRET_DEGREES, [this] { return CommandState{true, m_state.fretboard().showDegrees()}; });
    m_commands.setHandler(ID_FRET_DEGREES, [this] {
        m_profile.setFretDegrees(!m_state.fretboard().showDegrees());
        m_state.fretboard().setShowDegrees(!m_state.fretboard().showDegrees());
    });

    // The zoom applies at once: the panels and the sequences follow the
    // store; the profile keeps it. The menu's last item, never enabled,
    // says so.
    m_state.view().setZoomPercent(m_profile.zoomPercent());
    // The handlers capture this lambda by value, so they do not depend on the local variable after
    // the method returns.
    const auto setZoom = [this](int percent) {
        m_profile.setZoomPercent(percent);
        m_state.view().setZoomPercent(percent);
    };
    const std::pair<int, int> zooms[] = {{ID_VIEW_ZOOM_100, 100}, {ID_VIEW_ZOOM_125, 125},
                                         {ID_VIEW_ZOOM_150, 150}, {ID_VIEW_ZOOM_200, 200}};
    for (const auto &[id, percent] : zooms) {
        // The entries compare for equality, so a zoom other than these four, as a step may give,
        // leaves them unchecked.
        m_commands.setRule(id, [this, percent = percent] {
            return CommandState{true, m_state.view().zoomPercent() == percent};
        });
        m_commands.setHandler(id, [setZoom, percent = percent] { setZoom(percent); });
    }
    for (const auto &[id, steps] : {std::pair{ID_VIEW_ZOOM_IN, 1}, std::pair{ID_VIEW_ZOOM_OUT, -1}}) {
        // A step that would give the same zoom again means the end of the range is reached, and
        // the command is disabled there.
        m_commands.setRule(id, [this, steps = steps] {
            return CommandState{steppedZoomPercent(m_state.view().zoomPercent(), steps) != m_state.view().zoomPercent(),
                                std::nullopt};
        });
        m_commands.setHandler(id, [this, setZoom, steps = steps] {
            setZoom(steppedZoomPercent(m_state.view().zoomPercent(), steps));
        });
    }
    m_commands.setRule(ID_VIEW_ZOOM_AT_ONCE, [] { return CommandState{false, std::nullopt}; });

    // Leaving by the menu goes through closeEvent(), so it asks about unsaved sequences just as
    // closing the window does.
    m_commands.setHandler(ID_APP_EXIT, [this] { close(); });
    m_commands.setHandler(ID_NEXT_PANE, [this] { m_mdi->activateNextSubWindow(); });
    m_commands.setHandler(ID_PREV_PANE, [this] { m_mdi->activatePreviousSubWindow(); });
}

void CMainFrame::defineWindowCommands() {
    // The sequence window's own menu had Ctrl+F4 once per window, which
    // made it ambiguous; one command closes the active one.
    m_commands.setHandler(ID_FILE_CLOSE, [this] {
        if (CChildFrame *frame = m_documents->activeFrame())
            frame->close();
    });
    m_commands.setRule(ID_FILE_CLOSE,
                       [this] { return CommandState{m_documents->activeFrame() != nullptr, std::nullopt}; });
    m_commands.setHandler(ID_WINDOW_CASCADE, [this] { m_documents->cascade(); });
    m_commands.setHandler(ID_WINDOW_TILE, [this] { m_mdi->tileSubWindows(); });
    m_commands.setHandler(ID_WINDOW_ARRANGE, [this] { arrangeIcons(); });
    const auto anyWindow = [this] { return CommandState{!m_mdi->subWindowList().isEmpty(), std::nullopt}; };
    for (int id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE, ID_WINDOW_ARRANGE})
        m_commands.setRule(id, anyWindow);
    // Each list command is tied to a position, not to a window. Rule and handler look the window
    // up when they run, so no pointer to a closed window is kept.
    for (int id = ID_WINDOW_FIRST; id <= ID_WINDOW_LAST; ++id) {
        const int index = id - ID_WINDOW_FIRST;
        m_commands.action(id)->setCheckable(true);
        // The entries start hidden; refreshWindowMenu() shows those that have a window.
        m_commands.action(id)->setVisible(false);
        m_commands.setRule(id, [this, index] {
            QMdiSubWindow *window = windowOfListEntry(index);
            return CommandState{window != nullptr, window != nullptr && window == m_mdi->activeSubWindow()};
        });
        m_commands.setHandler(id, [this, index] {
            QMdiSubWindow *window = windowOfListEntry(index);
            if (window == nullptr)
                return;
            // Activating a minimized window would leave it minimized, so it is restored first.
            if (window->isMinimized())
                window->showNormal();
            m_mdi->setActiveSubWindow(window);
        });
    }
    m_state.view().setWhitePaper(m_profile.printOnWhite());
    m_commands.setRule(ID_FILE_PRINT_WHITE, [this] { return CommandState{true, m_state.view().whitePaper()}; });
    m_commands.setHandler(ID_FILE_PRINT_WHITE, [this] {
        m_profile.setPrintOnWhite(!m_state.view().whitePaper());
        m_state.view().setWhitePaper(!m_state.view().whitePaper());
    });
    // Roman numerals and Nashville numbers: one or the other or neither.
    m_state.view().setChordFunctions(static_cast<ChordFunctionLabels>(m_profile.chordFunctions()));
    for (const std::pair<int, ChordFunctionLabels> choice :
         {std::pair{ID_VIEW_ROMAN_NUMERALS, ChordFunctionLabels::RomanNumerals},
          std::pair{ID_VIEW_NASHVILLE_NUMBERS, ChordFunctionLabels::NashvilleNumbers}}) {
        const ChordFunctionLabels labels = choice.second;
        m_commands.setRule(choice.first,
                           [this, labels] { return CommandState{true, m_state.view().chordFunctions() == labels}; });
        m_commands.setHandler(choice.first, [this, labels] {
            // Choosing the labels already in force switches them off, and choosing the other kind
            // replaces them. From None, Roman gives Roman, then Nashville gives Nashville, and
            // Nashville once more gives None.
            const ChordFunctionLabels next =
                m_state.view().chordFunctions() == labels ? ChordFunctionLabels::None : labels;
            m_profile.setChordFunctions(static_cast<int>(next));
            m_state.view().setChordFunctions(next);
        });
    }
}

// Maps a position in the Window menu to a window, or to null when there is none. The menu's texts,
// the rules and the handlers all go through here, so they agree on which window an entry means.
QMdiSubWindow *CMainFrame::windowOfListEntry(int entry) const {
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    const int last = ID_WINDOW_LAST - ID_WINDOW_FIRST;
    if (entry < 0 || entry >= windows.size() || entry > last)
        return nullptr;
    // With more windows than entries the last entry names the active one,
    // so the list always shows which window is active.
    QMdiSubWindow *active = m_mdi->activeSubWindow();
    // If the list had 9 entries, last would be 8. With 12 windows and the one at index 10 active,
    // entry 8 then gives that window in place of the one at index 8. If the active window is among
    // the first nine, entry 8 keeps its usual one.
    if (entry == last && active != nullptr && windows.indexOf(active) > last)
        return active;
    return windows[entry];
}

// Runs after each command update and when the menu with the list is about to open. It also renames
// Undo and Redo, which are shared actions, so their text changes wherever they are shown.
void CMainFrame::refreshWindowMenu() {
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (int id = ID_WINDOW_FIRST; id <= ID_WINDOW_LAST; ++id) {
        const int index = id - ID_WINDOW_FIRST;
        QAction *action = m_commands.action(id);
        QMdiSubWindow *window = windowOfListEntry(index);
        action->setVisible(window != nullptr);
        if (window == nullptr)
            continue;
        QString name = window->windowTitle();
        // "[*]" is Qt's placeholder for the modified mark in a window title; Qt replaces it when
        // it draws the title, but windowTitle() returns it as it stands.
        name.replace(QLatin1String("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
        // A "&" in a file name is shown, not taken as a mnemonic.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The number's own "&" is added after those in the name were doubled, so it stays a
        // mnemonic. For the first window, a modified "Rock & Roll[*]" becomes "&1 Rock && Roll*".
        action->setText(QStringLiteral("&%1 %2").arg(index + 1).arg(name));
        action->setChecked(window == m_mdi->activeSubWindow());
    }
    if (m_windowListSeparator != nullptr)
        m_windowListSeparator->setVisible(!windows.isEmpty());

    // The undo entries name what they take back.
    CQuorView *view = m_documents ? m_documents->activeView() : nullptr;
    const struct {
        int id;
        QString label;
        QString name;
    } history[] = {
        {ID_EDIT_UNDO, QStringLiteral("&Undo"), view != nullptr ? view->undo().stack().undoText() : QString()},
        {ID_EDIT_REDO, QStringLiteral("&Redo"), view != nullptr ? view->undo().stack().redoText() : QString()},
    };
    // With a view whose next undo text is "Insert chord" the entry reads "&Undo Insert chord".
    // Without a view, or with nothing to take back, the bare label returns.
    for (const auto &entry : history)
        m_commands.action(entry.id)->setText(entry.name.isEmpty() ? entry.label : entry.label + QLatin1Char(' ') +
                                                                                  entry.name);
}

// With an active sequence its title follows in brackets, with a star while it has unsaved changes,
// as in " - [Blues*]". Without one, the plain title is put back.
void CMainFrame::refreshTitle() {
    CChildFrame *frame = m_documents ? m_documents->activeFrame() : nullptr;
    if (frame == nullptr) {
        setWindowTitle(mainWindowTitle());
        return;
    }
    const CQuorDoc &doc = frame->document();
    setWindowTitle(mainWindowTitle() + QStringLiteral(" - [") + doc.documentTitle() +
                   (doc.isModified() ? QStringLiteral("*") : QString()) + QStringLiteral("]"));
}

void CMainFrame::arrangeIcons() {
    // Minimized windows in rows from the bottom of the area, left to right.
    const QSize area = m_mdi->viewport()->size();
    int x = 0;
    int bottom = area.height();
    for (QMdiSubWindow *window : m_mdi->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // In an area 500 wide and 400 high, icons of 200 x 30 go to (0, 370) and (200, 370). The
        // third would end at 600, so it starts a new row at (0, 340). The test x > 0 keeps an icon
        // wider than the area from leaving an empty row below it.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= size.height();
        }
        window->move(x, bottom - size.height());
        x += size.width();
    }
}

void CMainFrame::closeEvent(QCloseEvent *event) {
    // Every sequence window asks about unsaved changes; one Cancel keeps
    // the program running.
    m_mdi->closeAllSubWindows();
    // A window that refused to close is still in the list, and that is how a Cancel is noticed.
    // The windows closed before it stay closed.
    if (!m_mdi->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // Two members differ only in one capital: m_shutDown is the flag, m_shutdown the function to
    // call. The flag is set before the call, so the function runs at most once, even if another
    // close event arrives during it or later.
    if (!m_shutDown) {
        m_shutDown = true;
        if (m_shutdown)
            m_shutdown();
    }
    event->accept();
}
