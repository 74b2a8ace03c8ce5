/*
 * Builds the tabbed settings dialog and its pages, and applies the result once the dialog has
 * closed. The store in AppState holds the settings, and each page's first show copies values from
 * there into its controls. OK sends every shown page through confirm(), which lays that page's
 * controls over a fresh copy of the store's settings and puts the copy back. Saving to a file uses
 * the same writeInto() methods on a copy that is not stored. Whichever button closes the dialog,
 * the background image and the MIDI instrument are then brought into line with the store.
 */
#include "fretboard_settings_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/messages.h"
#include "fretboard/fret_button.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/fretboard_settings_file.h"
#include "settings/fretboard_store.h"
#include "sound/midi_out.h"
#include "widgets/palette.h"

namespace {

constexpr int kTestNote = 64;
constexpr int kTestNoteMs = 1000;
constexpr int kTestVelocity = 127;

// The decimal control id becomes the object name, so a control can be looked up by its number, and
// the parent owns the box.
QCheckBox *checkBox(const QString &text, int id, QWidget *parent) {
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(QString::number(id));
    return box;
}

QPushButton *pushButton(const QString &text, int id, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    // Push buttons inside a QDialog are auto-default unless told otherwise, so Enter could press
    // one of these. With it off, Enter is left to the dialog's own buttons.
    button->setAutoDefault(false);
    return button;
}

void reportFileError(const FileResult &result) {
    showMessage(result.message, QStringLiteral("Quor"), MessageIcon::Warning, MessageButtons::Ok);
}

// A picker entry is drawn as its colour; the text "1" it carries is never shown.
class ColourEntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class paints the item first and the colour goes over it, so the two calls can't be
    // swapped. The row number is passed as the colour, which ties the order of the entries to the
    // palette.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem plain = option;
        plain.text.clear();
        QStyledItemDelegate::paint(painter, plain, index);
        paintColourPickerEntry(*painter, option.rect, index.row(), option.state & QStyle::State_HasFocus);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // Takes the larger value in each direction: a base hint of 30 by 20 becomes 40 by 20.
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(40, 16));
    }
};

// The delegate paints the entries of the drop-down list, but a closed combo box draws its own
// field. paintEvent() therefore paints the current colour there itself.
class ColourPicker : public QComboBox {
public:
    ColourPicker(int id, QWidget *parent) : QComboBox(parent) {
        setObjectName(QString::number(id));
        setItemDelegate(new ColourEntryDelegate(this));
        setMinimumWidth(70);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        // The index is -1 while the picker has no entries, which is its state until the page's
        // initialise() fills it. Just the empty frame is drawn then.
        if (currentIndex() >= 0) {
            paintColourPickerEntry(painter, field, currentIndex(), hasFocus());
        }
    }
};

} // namespace

// The preview area of the colours page.
class FretColorsPreview : public QWidget {
public:
    FretColorsPreview(const FretColourSet &colours, QWidget *parent) : QWidget(parent), m_colours(colours) {
        setObjectName(QString::number(IDC_PREVIEW));
        setFixedSize(282, 96);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        paintFretColorsPreview(p, rect(), m_colours);
    }

private:
    // A reference to the page's working copy, not a copy of it. The page changes its colours and
    // calls repaint(), with nothing to hand over, and the set has to outlive any painting done
    // here.
    const FretColourSet &m_colours;
};

// Starts from the store's present settings instead of a copy kept since the first show, so pages
// confirmed one after another don't undo each other's changes. The shown() test lies with the
// caller: on a page that was not shown, the controls are still unfilled and would overwrite real
// settings.
void FretSetPage::confirm() {
    FretboardSettings settings = m_state.fretboard().settings();
    writeInto(settings);
    m_state.fretboard().setSettings(settings);
}

void FretSetPage::showEvent(QShowEvent *event) {
    // Switching tabs shows a page again and again. Filling the controls just the first time keeps
    // edits the user has made but not yet confirmed, and shown() tells the sheet from then on that
    // the controls hold real values.
    if (!m_shown) {
        m_shown = true;
        initialise();
    }
    QWidget::showEvent(event);
}

// The instrument list stays empty until initialise(), and midi may be null, in which case the Test
// button does nothing.
FretSetPlayer::FretSetPlayer(AppState &state, CMidiOut *midi, QWidget *parent)
    : FretSetPage(state, parent), m_midi(midi), m_instrument(new QComboBox(this)),
      m_onlyChecked(checkBox(QStringLiteral("Play only checked notes"), IDC_FRETPLAYER_ONLY_CHECKED, this)),
      m_staccato(checkBox(QStringLiteral("Play staccato notes"), IDC_FRETPLAYER_STACCATO, this)),
      m_testOff(new QTimer(this)) {
    setObjectName(QString::number(IDD_FRETSET_PLAYER));
    m_instrument->setObjectName(QString::number(IDC_FRETPLAYER_INSTRUMENT));
    m_instrument->setMaxVisibleItems(16);
    QPushButton *test = pushButton(QStringLiteral("Test"), IDC_FRETPLAYER_TEST, this);
    connect(test, &QPushButton::clicked, this, &FretSetPlayer::test);
    m_testOff->setSingleShot(true);
    // Ends the test note when the time is up. A value of -1 in m_testNote means that no test note
    // is waiting for its note-off.
    connect(m_testOff, &QTimer::timeout, this, [this] {
        if (m_midi != nullptr && m_testNote >= 0) {
            m_midi->NoteOff(notePlayerChannel, m_testNote, kTestVelocity);
        }
        m_testNote = -1;
    });

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Instrument :"), this));
    row->addWidget(m_instrument, 1);
    row->addWidget(test);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_onlyChecked);
    layout->addWidget(m_staccato);
    layout->addStretch();
}

void FretSetPlayer::initialise() {
    const FretboardSettings &s = m_state.fretboard().settings();
    m_instrument->addItems(instrumentNameList());
    // The list position is the instrument number itself, here as well as in writeInto() and
    // test(), so the names must stay in program order.
    m_instrument->setCurrentIndex(s.notePlayerInstrument);
    m_onlyChecked->setChecked(s.playOnlyCheckedNotes != 0);
    m_staccato->setChecked(s.playStaccatoNotes != 0);
}

void FretSetPlayer::writeInto(FretboardSettings &s) const {
    s.playOnlyCheckedNotes = m_onlyChecked->isChecked() ? 1 : 0;
    s.playStaccatoNotes = m_staccato->isChecked() ? 1 : 0;
    // With nothing selected the index is -1, which the cast would turn into 255. The instrument
    // already in s is kept instead.
    if (m_instrument->currentIndex() >= 0) {
        s.notePlayerInstrument = static_cast<std::uint8_t>(m_instrument->currentIndex());
    }
}

// Plays the instrument selected in the list without storing it, so a choice can be heard before it
// is confirmed.
void FretSetPlayer::test() {
    if (m_midi == nullptr || m_instrument->currentIndex() < 0) {
        return;
    }
    // A second click may come while the first note still sounds, so that note is ended before the
    // instrument changes.
    if (m_testNote >= 0) {
        m_midi->NoteOff(notePlayerChannel, m_testNote, kTestVelocity);
    }
    // A program change applies to notes started after it, so it has to precede the note-on.
    m_midi->ProgramChange(notePlayerChannel, m_instrument->currentIndex());
    m_midi->NoteOn(notePlayerChannel, kTestNote, kTestVelocity);
    m_testNote = kTestNote;
    // Starting a running timer restarts it. After clicks at 0 and 600 ms the first note ends at
    // 600 and the second at 1600, not at 1000.
    m_testOff->start(kTestNoteMs);
}

namespace {

// Ties a picker's control id and label to the colour it edits. The member pointer lets one loop
// read or write all the colours.
struct PickerRow {
    int id;
    const char *label;
    int FretColourSet::*field;
};

// The position in this table is also the grid row and the index into m_pickers. A new colour needs
// a new row here, a larger m_pickers, higher limits in the loops over five and a new grid row for
// the restore button.
constexpr PickerRow kPickers[5] = {
    {IDC_FRETCOLOR_FRETBOARD, "Fretboard", &FretColourSet::fretboard},
    {IDC_FRETCOLOR_STRING_NAMES, "String Names", &FretColourSet::stringNames},
    {IDC_FRETCOLOR_CHECKED, "Checked notes", &FretColourSet::checkedNotes},
    {IDC_FRETCOLOR_MARKED, "Marked Notes", &FretColourSet::markedNotes},
    {IDC_FRETCOLOR_BACKGROUND, "Background", &FretColourSet::background},
};

} // namespace

// The preview is bound to m_working here, but the colours are loaded in initialise(), which runs
// on the first show and so ahead of the first paint.
FretSetColors::FretSetColors(AppState &state, QWidget *parent)
    : FretSetPage(state, parent), m_preview(new FretColorsPreview(m_working, this)) {
    setObjectName(QString::number(IDD_FRETSET_COLORS));
    auto *grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        m_pickers[i] = new ColourPicker(kPickers[i].id, this);
        grid->addWidget(new QLabel(QString::fromLatin1(kPickers[i].label), this), i, 0);
        grid->addWidget(m_pickers[i], i, 1);
        connect(m_pickers[i], &QComboBox::currentIndexChanged, this, &FretSetColors::pickersChanged);
    }
    QPushButton *restore =
        pushButton(QStringLiteral("Restore defaults"), IDC_FRETCOLOR_RESTORE_DEFAULTS, this);
    connect(restore, &QPushButton::clicked, this, &FretSetColors::restoreDefaults);
    grid->addWidget(restore, 5, 0, 1, 2);

    auto *group = new QGroupBox(QStringLiteral("Preview"), this);
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_preview);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(group, 0, Qt::AlignTop);
}

// Returns null for an id that is not in kPickers.
QComboBox *FretSetColors::picker(int controlId) const {
    for (int i = 0; i < 5; ++i) {
        if (kPickers[i].id == controlId) {
            return m_pickers[i];
        }
    }
    return nullptr;
}

QWidget *FretSetColors::preview() const {
    return m_preview;
}

void FretSetColors::initialise() {
    m_working = fretColoursOf(m_state.fretboard().settings());
    // Adding the first entry to an empty combo box selects it and emits currentIndexChanged.
    // Without this flag, pickersChanged() would run after the first picker's first entry and
    // overwrite the colours just loaded with 0 for that picker and -1 for the four still empty.
    m_selecting = true;
    for (QComboBox *picker : m_pickers) {
        for (int k = 0; k < kPaletteSize; ++k) {
            // The entries differ by row alone, as the row is the palette index; the text is the
            // same for all.
            picker->addItem(QStringLiteral("1"));
        }
    }
    m_selecting = false;
    selectWorkingCopy();
}

void FretSetColors::selectWorkingCopy() {
    // Each setCurrentIndex() may emit a change, and pickersChanged() copies all five pickers.
    // Unguarded, setting the first one would copy the old choices of the other four back into
    // m_working before the loop reached them. The flag also leaves a single repaint at the end.
    m_selecting = true;
    for (int i = 0; i < 5; ++i) {
        m_pickers[i]->setCurrentIndex(m_working.*(kPickers[i].field));
    }
    m_selecting = false;
    m_preview->repaint();
}

// Handles a change made by the user. All the pickers are read again, so the slot needn't know
// which one sent the signal.
void FretSetColors::pickersChanged() {
    if (m_selecting) {
        return;
    }
    for (int i = 0; i < 5; ++i) {
        m_working.*(kPickers[i].field) = m_pickers[i]->currentIndex();
    }
    m_preview->repaint();
}

// Replaces the page's working copy and moves the pickers to match. The store keeps its colours
// until the sheet is confirmed.
void FretSetColors::restoreDefaults() {
    m_working = kDefaultFretColours;
    selectWorkingCopy();
}

void FretSetColors::writeInto(FretboardSettings &s) const {
    // Read from the pickers, which agree with m_working after each change. The pickers must have
    // been filled: an empty one would give -1 as its colour.
    FretColourSet chosen;
    for (int i = 0; i < 5; ++i) {
        chosen.*(kPickers[i].field) = m_pickers[i]->currentIndex();
    }
    storeFretColours(chosen, s);
}

FretSetView::FretSetView(AppState &state, QWidget *parent)
    : FretSetPage(state, parent),
      m_markRoot(checkBox(QStringLiteral("Mark root note"), IDC_FRETVIEW_MARK_ROOT, this)),
      m_stringNames(checkBox(QStringLiteral("Show string names"), IDC_FRETVIEW_STRING_NAMES, this)),
      m_chordOverScale(checkBox(QStringLiteral("Mark the current chord over the current scale"),
                                IDC_FRETVIEW_CHORD_OVER_SCALE, this)) {
    setObjectName(QString::number(IDD_FRETSET_VIEW));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_markRoot);
    layout->addWidget(m_stringNames);
    layout->addWidget(m_chordOverScale);
    layout->addStretch();
}

// Any nonzero flag shows as ticked, and writeInto() stores plain 0 or 1, so a stored 2 comes back
// as 1 after OK.
void FretSetView::initialise() {
    const FretboardSettings &s = m_state.fretboard().settings();
    m_markRoot->setChecked(s.markRootNote != 0);
    m_stringNames->setChecked(s.showStringNames != 0);
    m_chordOverScale->setChecked(s.markChordOverScale != 0);
}

void FretSetView::writeInto(FretboardSettings &s) const {
    s.markRootNote = m_markRoot->isChecked() ? 1 : 0;
    s.markChordOverScale = m_chordOverScale->isChecked() ? 1 : 0;
    s.showStringNames = m_stringNames->isChecked() ? 1 : 0;
}

// The page keeps a reference to the sheet's file asker, so an asker set on the sheet after
// construction is used by the next browse().
FretSetBack::FretSetBack(AppState &state, const FretFileAsker &ask, QWidget *parent)
    : FretSetPage(state, parent), m_ask(ask),
      m_show(checkBox(QStringLiteral("Show background image"), IDC_FRETBACK_SHOW, this)),
      m_path(new QLineEdit(this)) {
    setObjectName(QString::number(IDD_FRETSET_BACK));
    m_path->setObjectName(QString::number(IDC_FRETBACK_IMAGE_PATH));
    QPushButton *browse = pushButton(QStringLiteral("Browse..."), IDC_FRETBACK_BROWSE, this);
    connect(browse, &QPushButton::clicked, this, &FretSetBack::browse);

    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Image file :"), this));
    row->addWidget(m_path, 1);
    row->addWidget(browse);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_show);
    layout->addLayout(row);
    layout->addStretch();
}

void FretSetBack::initialise() {
    const FretboardSettings &s = m_state.fretboard().settings();
    m_show->setChecked(s.showBackgroundImage != 0);
    m_path->setText(s.backgroundImagePath);
}

void FretSetBack::browse() {
    // Works on the stored settings, not on the controls, so an unconfirmed tick or a path typed by
    // hand is not stored by browsing. The dialog is given the stored path for the same reason.
    FretboardSettings s = m_state.fretboard().settings();
    const QString chosen =
        m_ask(this, {FretFileRequest::Kind::Open, QStringLiteral("Open background image"),
                     QStringLiteral("Bitmap files (*.bmp)"), QStringLiteral("bmp"), s.backgroundImagePath});
    if (chosen.isEmpty()) {
        // Cancelling the choice hides the image at once; the box stays as it is.
        s.showBackgroundImage = 0;
        m_state.fretboard().setSettings(s);
        return;
    }
    s.backgroundImagePath = chosen;
    m_state.fretboard().setSettings(s);
    // The field has to follow the stored path, because confirming the page writes the field's text
    // back and would otherwise bring the old path in again.
    m_path->setText(chosen);
}

void FretSetBack::writeInto(FretboardSettings &s) const {
    s.showBackgroundImage = m_show->isChecked() ? 1 : 0;
    // The text is taken as typed, with no check that the file exists. The image is loaded after
    // the sheet has closed.
    s.backgroundImagePath = m_path->text();
}

// This page has no controls that hold a setting. It inherits the empty initialise() and
// writeInto(), and works through its two buttons.
FretSetGeneral::FretSetGeneral(AppState &state, const FretFileAsker &ask, QWidget *parent)
    : FretSetPage(state, parent), m_ask(ask) {
    setObjectName(QString::number(IDD_FRETSET_GENERAL));
    QPushButton *load = pushButton(QStringLiteral("Load settings"), IDC_FRETGENERAL_LOAD, this);
    QPushButton *save = pushButton(QStringLiteral("Save settings"), IDC_FRETGENERAL_SAVE, this);
    connect(load, &QPushButton::clicked, this, &FretSetGeneral::loadSettings);
    connect(save, &QPushButton::clicked, this, &FretSetGeneral::saveSettings);

    auto *first =
        new QLabel(QStringLiteral("Here you can load and save the fretboard settings (the background "
                                  "image , color settings , instrument etc...)"),
                   this);
    auto *second =
        new QLabel(QStringLiteral("Note that once you have loaded a set of options the cancel button "
                                  "will have no effect , so if you want to back to the original "
                                  "settings you have to save it before"),
                   this);
    first->setWordWrap(true);
    second->setWordWrap(true);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(load);
    buttons->addWidget(save);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
}

void FretSetGeneral::loadSettings() {
    const QString path =
        m_ask(this, {FretFileRequest::Kind::Open, QStringLiteral("Open fretboard settings"),
                     QStringLiteral("Fretboard setting files (*.fst)"), QStringLiteral("fst"),
                     fretboardSettingsFolder(m_state.startDirectory)});
    if (path.isEmpty()) {
        return;
    }
    // The file is read into a copy, so a failed load leaves the store as it was. Values that the
    // loader doesn't touch keep their current setting.
    FretboardSettings settings = m_state.fretboard().settings();
    if (const FileResult result = loadFretboardSettingsFile(path, settings); !result) {
        reportFileError(result);
        return;
    }
    m_state.fretboard().setSettings(settings);
}

void FretSetGeneral::saveSettings() {
    const QString path =
        m_ask(this, {FretFileRequest::Kind::Save, QStringLiteral("Save fretboard settings"),
                     QStringLiteral("Fretboard setting files (*.fst)"), QStringLiteral("fst"),
                     fretboardSettingsFolder(m_state.startDirectory)});
    if (path.isEmpty()) {
        return;
    }
    // With the sheet's callback in place, edits that are not yet confirmed go into the file too.
    // The callback is optional, and an empty one falls back to the stored settings.
    const FretboardSettings shown = m_shownSettings ? m_shownSettings() : m_state.fretboard().settings();
    if (const FileResult result = saveFretboardSettingsFile(path, shown); !result) {
        reportFileError(result);
    }
}

// The pages are created without a parent and pass to the tab widget in addTab(). m_ask must stay
// declared ahead of the pages in the class, since two of them take a reference to it while the
// members are being initialised.
CFretSettingsSheet::CFretSettingsSheet(AppState &state, CMidiOut *midi, QWidget *parent)
    : QDialog(parent), m_state(state), m_tabs(new QTabWidget(this)), m_player(new FretSetPlayer(state, midi)),
      m_colors(new FretSetColors(state)), m_view(new FretSetView(state)),
      m_back(new FretSetBack(state, m_ask)), m_general(new FretSetGeneral(state, m_ask)) {
    setWindowTitle(QStringLiteral("Fretboard Settings"));
    m_tabs->addTab(m_player, QStringLiteral("Note player"));
    m_tabs->addTab(m_colors, QStringLiteral("Colors"));
    m_tabs->addTab(m_view, QStringLiteral("View"));
    m_tabs->addTab(m_back, QStringLiteral("Background image"));
    m_tabs->addTab(m_general, QStringLiteral("General"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
    // The General page can't reach its sibling pages, so the sheet lends it a function that
    // gathers their controls.
    m_general->setShownSettings([this] { return shownSettings(); });
}

// Lays the pages over a copy of the stored settings. If the user has opened the Note player and
// View tabs, their values come from the controls, while colours and background come from the
// store. The General page is left out because it has nothing to write.
FretboardSettings CFretSettingsSheet::shownSettings() const {
    FretboardSettings shown = m_state.fretboard().settings();
    for (const FretSetPage *page : std::initializer_list<const FretSetPage *>{m_player, m_colors, m_view, m_back}) {
        if (page->shown()) {
            page->writeInto(shown);
        }
    }
    return shown;
}

void CFretSettingsSheet::accept() {
    for (FretSetPage *page :
         std::initializer_list<FretSetPage *>{m_player, m_colors, m_view, m_back, m_general}) {
        // Pages that were not opened still have unfilled controls, and confirming them would
        // replace the stored values with blanks. Cancel goes to reject() and skips this loop
        // altogether.
        if (page->shown()) {
            page->confirm();
        }
    }
    QDialog::accept();
}

// Runs after Cancel as well, because browsing, loading a file and the test note all take effect
// before the sheet is confirmed.
void finishFretboardSettings(AppState &state, CFretButton *board, CMidiOut *midi) {
    if (board != nullptr) {
        board->loadBackground();
        board->update();
    } else if (state.fretboard().settings().showBackgroundImage != 0) {
        // With no board to load the image, it is loaded here into locals that are then dropped.
        // What counts is the settings copy, in which a failed load switches the image off, so it
        // has to be stored again.
        FretboardSettings s = state.fretboard().settings();
        QImage image;
        BitmapInfo info;
        loadFretboardBackground(s, image, info);
        state.fretboard().setSettings(s);
    }
    // Fetched after the branch above, so that it reflects settings stored there.
    const FretboardSettings &s = state.fretboard().settings();
    if (midi != nullptr) {
        // The test button may have left another instrument on this channel. Sending the stored one
        // puts that right, even when the sheet was cancelled.
        midi->ProgramChange(notePlayerChannel, s.notePlayerInstrument);
        midi->Reset();
    }
}

void runFretboardSettings(AppState &state, CFretButton *board, CMidiOut *midi, QWidget *parent) {
    {
        // The inner block destroys the sheet, its pages and the test note's timer before the
        // follow-up work starts. The result of exec() is not needed, as accept() has already
        // stored the changes.
        CFretSettingsSheet sheet(state, midi, parent);
        sheet.exec();
    }
    finishFretboardSettings(state, board, midi);
}
