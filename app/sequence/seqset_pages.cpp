/*
 * Builds the four pages that edit a sequence's texts, player options, chord aspect and colours. A
 * page's constructor only creates the controls; initialise() loads the stored values into them and
 * ok() writes them back, so initialise() has to run before the user sees a page. The aspect and
 * colour pages also keep m_live, which follows the controls on every user change and feeds the
 * preview together with the untouched m_working. The player page can play a test melody from its
 * controls before anything is stored, and its ok() also sends the instrument to the MIDI output.
 */
#include "sequence/seqset_pages.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <limits>

#include "keys.h"
#include "notes.h"
#include "res/ids.h"
#include "sequence/seqset_preview.h"
#include "sequence/sequence_events.h"
#include "sequence/test_melody.h"
#include "sound/midi_out.h"
#include "widgets/code_page_guard.h"

namespace {

// Rows in the speed list. A row count equal to this is also the sign that the list is completely
// filled, which showEvent() and shownSpeed() check before they trust it.
constexpr int kSpeeds = 100;
constexpr int kPageWidth = 500;
constexpr int kPageHeight = 220;
// The preview frame: the sample box (112, 41)-(212, 111) lies in its middle.
const QRect kPreviewGroup(6, 4, 312, 132);
// The frame ends at x 312 and y 128, which leaves 100 pixels on the left and right of the sample
// box and 17 above and below it.
const QRect kPreviewFrame(12, 24, 300, 104);

// Uses the numeric control id as the object name and hands the same pointer back with its own
// type, so a control can be created, named and assigned in one expression.
template <typename W> W *withId(W *widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

QCheckBox *checkBox(int id, const QString &text, QWidget *parent = nullptr) {
    return withId(new QCheckBox(text, parent), id);
}

// The settings hold switches as integers. The initialise() methods test them with == 1, so a
// stored value other than 1 shows as unchecked and becomes 0 here.
int flag(const QCheckBox *box) {
    return box->isChecked() ? 1 : 0;
}

// The preview frame paints the page's preview in the page's coordinates;
// being on top of the group box, nothing of the box's own drawing tints it.
class PreviewFrame : public QFrame {
public:
    // Takes a function instead of a value, because it is called at every paint and so picks up the
    // settings as they are then; a change needs no more than update() on the frame.
    PreviewFrame(QWidget *page, std::function<SequencePreviewInput()> input)
        : QFrame(page), m_input(std::move(input)) {}

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        // Shifts the origin back to the page's corner: with the frame at (12, 24), the page point
        // (112, 41) lands on the frame's own (100, 17).
        painter.translate(-pos());
        paintSequencePreview(painter, m_input());
    }

private:
    std::function<SequencePreviewInput()> m_input;
};

// The "Preview" group and its frame, placed where the sample box falls.
QFrame *addPreview(QWidget *page, std::function<SequencePreviewInput()> input) {
    auto *group = new QGroupBox(QStringLiteral("Preview"), page);
    group->setGeometry(kPreviewGroup);
    // The frame is a sibling of the group box and is created after it, which is what puts it on
    // top in Qt's stacking order. Swapping the two would let the box cover the preview.
    auto *frame = withId(new PreviewFrame(page, std::move(input)), IDC_PREVIEW);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setGeometry(kPreviewFrame);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    return frame;
}

// Ties one colour list to its label and, through a member pointer, to the setting it edits, so
// that loading and reading can loop over the table.
struct ColourField {
    int id;
    const char *label;
    std::int32_t SequenceSettings::*colour;
};

// The index in this table is also the index in m_lists, so the order decides the order on the
// page. Keep one entry per list: a missing entry would still compile, but leave a null member
// pointer that initialise() and read() dereference.
const std::array<ColourField, SeqSetColor::kLists> kColourFields = {{
    {IDC_SEQCOLOR_BACKGROUND, "Background", &SequenceSettings::backgroundColour},
    {IDC_SEQCOLOR_SELECTION, "Selection", &SequenceSettings::selectionColour},
    {IDC_SEQCOLOR_THUMBNAIL, "Thumbnail", &SequenceSettings::thumbnailColour},
    {IDC_SEQCOLOR_SEPARATORS, "Separators", &SequenceSettings::separatorsColour},
    {IDC_SEQCOLOR_CHORD_NAMES, "Chord names", &SequenceSettings::chordNamesColour},
    {IDC_SEQCOLOR_NORMAL_TEXT, "Normal text", &SequenceSettings::normalTextColour},
    {IDC_SEQCOLOR_TITLE, "Sequence title", &SequenceSettings::titleColour},
    {IDC_SEQCOLOR_COMMENTS, "Sequence comments", &SequenceSettings::commentsColour},
}};

// Draws a popup row from its row number alone. The base class's paint is not called, so the
// placeholder text of the items never appears.
class ColourItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The item under the mouse or the keyboard is the one with the focus.
        const bool focus = (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) != 0;
        painter->fillRect(option.rect, option.palette.base());
        paintColourItem(*painter, option.rect, index.row(), focus);
    }
    // A fixed size keeps the rows independent of the placeholder text and the font.
    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override { return {60, 18}; }
};

} // namespace

// "Title"

SeqSetTitle::SeqSetTitle(SequenceTexts &texts, QWidget *parent) : SequencePage(parent), m_texts(texts) {
    setObjectName(QString::number(IDD_SEQSET_TITLE));
    m_title = withId(new QLineEdit, IDC_SEQTITLE_TITLE);
    m_subtitle = withId(new QLineEdit, IDC_SEQTITLE_SUBTITLE);
    m_author = withId(new QLineEdit, IDC_SEQTITLE_AUTHOR);
    m_comments = withId(new QPlainTextEdit, IDC_SEQTITLE_COMMENTS);
    m_comments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of being typed into the comments.
    m_comments->setTabChangesFocus(true);
    // QLineEdit limits text to 32767 characters by default and would cut a longer stored text in
    // initialise(), after which ok() would save the shortened one.
    for (QLineEdit *edit : {m_title, m_subtitle, m_author})
        edit->setMaxLength(std::numeric_limits<int>::max());

    m_key = withId(new QComboBox, IDC_SEQTITLE_KEY);
    // Row 0 means that no key is set; its data, -1, is what ok() recognises. initialise() supplies
    // its text.
    m_key->addItem(QString(), -1);
    // Each key is stored as tonic + 12 for minor: tonic 9 in minor is 21, which ok() splits again
    // into 21 % 12 = 9 and 21 >= 12, minor. This works only while tonics stay below 12.
    for (int minor = 0; minor < 2; ++minor)
        for (int tonic = 0; tonic < music::kPitchClasses; ++tonic)
            m_key->addItem(QString::fromStdString(music::keyName({tonic, minor != 0})), tonic + 12 * minor);

    // One notice serves all four text fields. It starts hidden and gets its parent, like the other
    // controls, when the layout takes it.
    m_notice = new QLabel;
    m_notice->setObjectName(QStringLiteral("CodePageNotice"));
    m_notice->hide();
    for (QLineEdit *edit : {m_title, m_subtitle, m_author})
        guardCodePage(edit, m_notice);
    guardCodePage(m_comments, m_notice);

    auto *layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Title :"), m_title);
    layout->addRow(QStringLiteral("Subtitle :"), m_subtitle);
    layout->addRow(QStringLiteral("Author :"), m_author);
    layout->addRow(QStringLiteral("Key :"), m_key);
    layout->addRow(new QLabel(QStringLiteral("Internal comments :")));
    layout->addRow(m_comments);
    layout->addRow(m_notice);
}

void SeqSetTitle::initialise() {
    m_title->setText(m_texts.title);
    m_subtitle->setText(m_texts.subtitle);
    m_author->setText(m_texts.author);
    m_comments->setPlainText(m_texts.comments);
    // Only the wording of row 0 depends on the estimate. Choosing the row still stores no key, not
    // the estimated one.
    m_key->setItemText(0, m_texts.estimatedKey
                              ? QStringLiteral("Estimated: ") +
                                    QString::fromStdString(music::keyName(
                                        {m_texts.estimatedKey->tonic, m_texts.estimatedKey->minor}))
                              : QStringLiteral("Estimated from the chords"));
    // findData() gives -1 for a key that is not in the list; the max() below turns that into row
    // 0, the same as an unset key.
    const int set = m_texts.key ? m_key->findData(m_texts.key->tonic + 12 * (m_texts.key->minor ? 1 : 0)) : 0;
    m_key->setCurrentIndex(std::max(0, set));
}

void SeqSetTitle::ok() {
    m_texts.title = m_title->text();
    m_texts.subtitle = m_subtitle->text();
    m_texts.author = m_author->text();
    m_texts.comments = m_comments->toPlainText();
    const int key = m_key->currentData().toInt();
    m_texts.key = key < 0 ? std::nullopt : std::optional<SequenceKey>(SequenceKey{key % 12, key >= 12});
}

// "Sequence player"

SeqSetPlay::SeqSetPlay(SequenceSettings &working, CMidiOut &midi, SequenceTestMelody &melody, QWidget *parent)
    : SequencePage(parent), m_working(working), m_midi(midi), m_melody(melody) {
    setObjectName(QString::number(IDD_SEQSET_PLAY));
    m_instrument = withId(new QComboBox, IDC_SEQPLAY_INSTRUMENT);
    m_instrument->setMaxVisibleItems(16);
    m_noteDecay = withId(new QComboBox, IDC_SEQPLAY_NOTE_DECAY);

    // A list one row high that works as a spin control: the entry in its
    // row is the value.
    m_speed = withId(new QListWidget, IDC_SEQPLAY_SPEED);
    // shownSpeed() reads the scroll bar as a row number, which holds only when scrolling goes by
    // whole items. In pixel mode the value would be a distance.
    m_speed->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_speed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_speed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_speed->setUniformItemSizes(true);
    // A temporary entry, there only so that the row height can be measured. The height becomes one
    // row plus the frame at both edges, then the entry is removed.
    m_speed->addItem(QStringLiteral("100"));
    m_speed->setFixedHeight(m_speed->sizeHintForRow(0) + 2 * m_speed->frameWidth());
    m_speed->setFixedWidth(60);
    m_speed->clear();

    m_tempo = new QLabel;
    m_tempo->setObjectName(QStringLiteral("tempoOfSpeed"));
    // Both signals are needed, since shownSpeed() follows the current row until the list has been
    // scrolled into place and the scroll bar from then on.
    connect(m_speed->verticalScrollBar(), &QScrollBar::valueChanged, this, &SeqSetPlay::showTempo);
    connect(m_speed, &QListWidget::currentRowChanged, this, &SeqSetPlay::showTempo);

    m_test = withId(new QPushButton(QStringLiteral("Test")), IDC_SEQPLAY_TEST);
    connect(m_test, &QPushButton::clicked, this, &SeqSetPlay::test);

    m_repeat = checkBox(IDC_SEQPLAY_REPEAT, QStringLiteral("Repeat sequence ( Infinite loop )"));
    m_trackCurrent = checkBox(IDC_SEQPLAY_TRACK_CURRENT, QStringLiteral("Track current chord while playing"));
    m_trackChordPanel =
        checkBox(IDC_SEQPLAY_TRACK_CHORD_PANEL, QStringLiteral("Track chord in Velisto while playing"));
    m_trackFretboard =
        checkBox(IDC_SEQPLAY_TRACK_FRETBOARD, QStringLiteral("Track on the fretboard while playing"));
    m_autorewind = checkBox(IDC_SEQPLAY_AUTOREWIND, QStringLiteral("Play always from start ( autorewind )"));
    // clicked is sent for user actions but not for setChecked(), so initialise() has to set the
    // fretboard box's enabled state itself.
    connect(m_trackChordPanel, &QCheckBox::clicked, this, &SeqSetPlay::trackChordPanelClicked);

    auto *general = new QGroupBox(QStringLiteral("General sequence player options"));
    auto *generalLayout = new QFormLayout(general);
    generalLayout->addRow(QStringLiteral("Instrument :"), m_instrument);
    generalLayout->addRow(QStringLiteral("Note decay time :"), m_noteDecay);
    auto *speedRow = new QHBoxLayout;
    speedRow->addWidget(m_speed);
    speedRow->addWidget(m_tempo);
    speedRow->addStretch();
    speedRow->addWidget(m_test);
    generalLayout->addRow(QStringLiteral("Sequence speed :"), speedRow);

    auto *other = new QGroupBox(QStringLiteral("Other sequence player options"));
    auto *otherLayout = new QVBoxLayout(other);
    for (QCheckBox *box : {m_repeat, m_trackCurrent, m_trackChordPanel, m_trackFretboard, m_autorewind})
        otherLayout->addWidget(box);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(other);
    layout->addStretch();
}

void SeqSetPlay::initialise() {
    m_instrument->clear();
    m_instrument->addItems(instrumentNameList());
    m_instrument->setCurrentIndex(m_working.instrument);

    m_noteDecay->clear();
    m_noteDecay->addItems(kNoteDecayNames);
    // The reverse of shownNoteDecay(): 1, 2, 4 and 8 pick entries 0 to 3. Any other value picks
    // entry 4, so a stored 3 comes back from ok() as 16.
    int decayItem = 4;
    switch (m_working.noteDecay) {
    case 1:
        decayItem = 0;
        break;
    case 2:
        decayItem = 1;
        break;
    case 4:
        decayItem = 2;
        break;
    case 8:
        decayItem = 3;
        break;
    default:
        break;
    }
    m_noteDecay->setCurrentIndex(decayItem);

    m_speed->clear();
    for (int j = 0; j < kSpeeds; ++j)
        m_speed->addItem(QString::number(kSpeeds - j));
    // The row is the speed minus one, while the text counts down: speed 30 selects row 29, which
    // reads 100 - 29 = 71. A higher stored speed therefore shows a lower number.
    m_speed->setCurrentRow(std::clamp<int>(m_working.speed, kMinSequenceSpeed, kMaxSequenceSpeed) - 1);
    // The refilled list has to be scrolled to its row again. A page already on screen gets no new
    // show event, so the step is run directly, with null to skip the base class.
    m_scrolled = false;
    if (isVisible())
        showEvent(nullptr);
    showTempo();

    m_repeat->setChecked(m_working.repeat == 1);
    m_trackCurrent->setChecked(m_working.trackCurrentChord == 1);
    m_trackChordPanel->setChecked(m_working.trackChordPanel == 1);
    // Fretboard tracking depends on chord panel tracking, so it is shown as off whenever the
    // panel's setting is off, even if it is stored as 1.
    m_trackFretboard->setChecked(m_working.trackFretboard == 1 && m_working.trackChordPanel == 1);
    m_trackFretboard->setEnabled(m_trackChordPanel->isChecked());
    m_autorewind->setChecked(m_working.autorewind == 1);
}

void SeqSetPlay::showEvent(QShowEvent *event) {
    if (event != nullptr)
        SequencePage::showEvent(event);
    // The list can bring an entry into its row only once it has a size.
    if (!m_scrolled && m_speed->count() == kSpeeds && m_speed->isVisible()) {
        // Set before scrolling, because the scroll signals showTempo(), and shownSpeed() must by
        // then read the scroll bar rather than the current row.
        m_scrolled = true;
        m_speed->scrollToItem(m_speed->currentItem(), QAbstractItemView::PositionAtTop);
    }
}

void SeqSetPlay::showTempo() {
    m_tempo->setText(QStringLiteral("= %1").arg(tempoText(tempoOfSpeed(shownSpeed()))));
}

// The speed has three sources in turn: the stored setting while the list is not filled, the
// current row until the first scroll, and then the scroll bar.
int SeqSetPlay::shownSpeed() const {
    if (m_speed->count() != kSpeeds)
        return m_working.speed;
    // Scrolled by whole items, the scroll bar counts the entries above the
    // visible one.
    if (!m_scrolled)
        return std::max(0, m_speed->currentRow()) + 1;
    // The wheel and the scroll bar move the list without changing its current row, so only the bar
    // tells which entry is visible. A bar value of 29 means row 29, speed 30.
    return std::clamp(m_speed->verticalScrollBar()->value() + 1, 1, kSpeeds);
}

// Entries 0 to 4 stand for 1, 2, 4, 8 and 16. With nothing selected the index is -1, which the
// clamp turns into 1.
int SeqSetPlay::shownNoteDecay() const {
    return 1 << std::clamp(m_noteDecay->currentIndex(), 0, 4);
}

// Switching panel tracking off also clears the fretboard box, so ok() cannot store the second
// without the first. Switching it on again only enables the box; the earlier tick is not restored.
void SeqSetPlay::trackChordPanelClicked() {
    const bool on = m_trackChordPanel->isChecked();
    m_trackFretboard->setEnabled(on);
    if (!on)
        m_trackFretboard->setChecked(false);
}

void SeqSetPlay::ok() {
    // The clamp covers an empty selection, -1, which becomes instrument 0, and keeps the number
    // within MIDI's program range of 0 to 127.
    m_working.instrument = static_cast<std::uint8_t>(std::clamp(m_instrument->currentIndex(), 0, 127));
    m_working.noteDecay = static_cast<std::uint8_t>(shownNoteDecay());
    m_working.speed = shownSpeed();
    m_working.repeat = flag(m_repeat);
    m_working.trackCurrentChord = flag(m_trackCurrent);
    m_working.trackChordPanel = flag(m_trackChordPanel);
    m_working.trackFretboard = flag(m_trackFretboard);
    m_working.autorewind = flag(m_autorewind);
    m_midi.Reset();
    // Comes after the assignments above because it sends the instrument just stored.
    m_midi.ProgramChange(sequenceChannel, m_working.instrument);
}

// Reads the controls, not m_working, so the choices can be heard without being stored.
void SeqSetPlay::test() {
    m_melody.start(std::clamp(m_instrument->currentIndex(), 0, 127), shownNoteDecay(),
                   sequenceStepPeriod(shownSpeed()));
}

// "Chord aspect"

SeqSetView::SeqSetView(SequenceSettings &working, QWidget *parent)
    : SequencePage(parent), m_working(working), m_live(working) {
    setObjectName(QString::number(IDD_SEQSET_VIEW));
    setMinimumSize(kPageWidth, kPageHeight);
    // The function needs m_preview, through previewArea(), which is not assigned until
    // addPreview() returns. That works because it is called only when the frame paints.
    m_preview = addPreview(this, [this] { return chordAspectPreview(previewArea(), m_working, m_live); });

    m_type = checkBox(IDC_SEQVIEW_CHORD_TYPE, QStringLiteral("View chord type"), this);
    m_pitch = checkBox(IDC_SEQVIEW_CHORD_PITCH, QStringLiteral("View chord pitch"), this);
    m_position = checkBox(IDC_SEQVIEW_POSITION, QStringLiteral("View position"), this);
    m_number = checkBox(IDC_SEQVIEW_CHORD_NUMBER, QStringLiteral("View chord number"), this);
    m_thumbnail = checkBox(IDC_SEQVIEW_THUMBNAIL, QStringLiteral("View chord thumbnail"), this);
    int y = 10;
    for (QCheckBox *box : {m_type, m_pitch, m_position, m_number, m_thumbnail}) {
        box->setGeometry(330, y, 165, 22);
        y += 24;
        connect(box, &QCheckBox::clicked, this, &SeqSetView::controlClicked);
    }

    auto *group = new QGroupBox(QStringLiteral("Chord separation"), this);
    group->setGeometry(6, 140, 312, 76);
    m_none = withId(new QRadioButton(QStringLiteral("None"), group), IDC_SEQVIEW_SEPARATION_NONE);
    m_vertLine =
        withId(new QRadioButton(QStringLiteral("Vert. line"), group), IDC_SEQVIEW_SEPARATION_VERT_LINE);
    m_underline =
        withId(new QRadioButton(QStringLiteral("Underline"), group), IDC_SEQVIEW_SEPARATION_UNDERLINE);
    m_frame = withId(new QRadioButton(QStringLiteral("Frame"), group), IDC_SEQVIEW_SEPARATION_FRAME);
    m_separation = new QButtonGroup(this);
    int k = 0;
    for (QRadioButton *button : {m_none, m_vertLine, m_underline, m_frame}) {
        // Fills a grid of two columns row by row: k = 1 goes to (160, 22) and k = 2 to (10, 46).
        button->setGeometry(10 + 150 * (k % 2), 22 + 24 * (k / 2), 140, 22);
        ++k;
        m_separation->addButton(button);
        connect(button, &QRadioButton::clicked, this, &SeqSetView::controlClicked);
    }
}

QRect SeqSetView::previewArea() const {
    return m_preview->geometry();
}

void SeqSetView::initialise() {
    m_type->setChecked(m_working.viewChordType == 1);
    m_pitch->setChecked(m_working.viewChordPitch == 1);
    m_position->setChecked(m_working.viewPosition == 1);
    m_number->setChecked(m_working.viewChordNumber == 1);
    m_thumbnail->setChecked(m_working.viewChordThumbnail == 1);
    // A separation outside 0..3 selects none of them.
    m_separation->setExclusive(false);
    // Qt refuses to uncheck the checked button of an exclusive group, so without lifting
    // exclusivity first the previous choice would stay.
    for (QAbstractButton *button : m_separation->buttons())
        button->setChecked(false);
    m_separation->setExclusive(true);
    // The position in this array is the stored separation value, so its order must match the
    // numbers in read().
    QRadioButton *buttons[] = {m_none, m_vertLine, m_underline, m_frame};
    if (m_working.separation >= 0 && m_working.separation <= 3)
        buttons[m_working.separation]->setChecked(true);
}

void SeqSetView::read(SequenceSettings &s) const {
    s.viewChordType = flag(m_type);
    s.viewChordPitch = flag(m_pitch);
    s.viewPosition = flag(m_position);
    s.viewChordNumber = flag(m_number);
    s.viewChordThumbnail = flag(m_thumbnail);
    // Frame is the fallback: with no button checked, as after loading a value outside 0..3, this
    // gives 3.
    s.separation = m_none->isChecked() ? 0 : m_underline->isChecked() ? 2 : m_vertLine->isChecked() ? 1 : 3;
}

// Changes m_live alone; m_working stays as it was until ok(). update() makes the preview frame
// fetch its input again.
void SeqSetView::controlClicked() {
    read(m_live);
    m_preview->update();
}

void SeqSetView::ok() {
    read(m_working);
}

// "Colors"

ColourList::ColourList(QWidget *parent) : QComboBox(parent) {
    // The text is a placeholder that is never drawn; the row number is the colour.
    for (int colour = 0; colour < 8; ++colour)
        addItem(QStringLiteral("1"));
    setItemDelegate(new ColourItemDelegate(this));
}

// Draws the combo box's frame and arrow through the style but leaves out its label, then paints
// the chosen colour into the edit field with the same function as the popup rows. With no
// selection the field stays empty.
void ColourList::paintEvent(QPaintEvent *) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        paintColourItem(painter, field, currentIndex(), hasFocus());
}

SeqSetColor::SeqSetColor(SequenceSettings &working, QWidget *parent)
    : SequencePage(parent), m_working(working), m_live(working) {
    setObjectName(QString::number(IDD_SEQSET_COLOR));
    setMinimumSize(kPageWidth, kPageHeight);
    m_preview = addPreview(this, [this] { return colourPreview(previewArea(), m_working, m_live); });
    // Rows are 26 pixels apart, so the eighth starts at 6 + 7 * 26 = 188 and ends at 210, inside
    // the page height of 220.
    int y = 6;
    for (std::size_t k = 0; k < kColourFields.size(); ++k) {
        auto *label = new QLabel(QString::fromLatin1(kColourFields[k].label), this);
        label->setGeometry(326, y, 124, 22);
        m_lists[k] = withId(new ColourList(this), kColourFields[k].id);
        m_lists[k]->setGeometry(450, y, 48, 22);
        connect(m_lists[k], &QComboBox::currentIndexChanged, this, &SeqSetColor::selectionChanged);
        y += 26;
    }
}

QRect SeqSetColor::previewArea() const {
    return m_preview->geometry();
}

// Finds a list by its control id; an id that is not in the table gives null, which the caller has
// to expect.
ColourList *SeqSetColor::list(int id) const {
    for (std::size_t k = 0; k < kColourFields.size(); ++k)
        if (kColourFields[k].id == id)
            return m_lists[k];
    return nullptr;
}

void SeqSetColor::initialise() {
    m_live = m_working;
    for (std::size_t k = 0; k < kColourFields.size(); ++k) {
        // Without the blocker, setting the first list would run selectionChanged(), which reads
        // all lists, and so copy the not yet loaded ones into m_live. One update() after the loop
        // replaces those signals.
        const QSignalBlocker quiet(m_lists[k]);
        m_lists[k]->setCurrentIndex(std::clamp(m_working.*kColourFields[k].colour, 0, kPaletteColours - 1));
    }
    m_preview->update();
}

// A list without a selection has index -1, which is stored as colour 0.
void SeqSetColor::read(SequenceSettings &s) const {
    for (std::size_t k = 0; k < kColourFields.size(); ++k)
        s.*kColourFields[k].colour = std::max(0, m_lists[k]->currentIndex());
}

void SeqSetColor::selectionChanged() {
    read(m_live);
    m_preview->update();
}

void SeqSetColor::ok() {
    read(m_working);
}
