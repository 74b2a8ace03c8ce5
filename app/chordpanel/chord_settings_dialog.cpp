/*
 * Edits the chord panel's settings in a dialog and sends the chosen instrument to the MIDI output
 * afterwards. The constructor copies the settings into the controls, and accept writes them back
 * through the reference, so that the settings must outlive the dialog. The arpeggio speed is a
 * one-row list whose scroll offset is the value. It can be scrolled into place only when the
 * dialog is first shown, and m_scrolled records whether that has happened.
 */
#include "chordpanel/chord_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "res/ids.h"
#include "sound/midi_out.h"
#include "widgets/dialog_buttons.h"

namespace {

constexpr int kSteps = 100;

// Only the value 1 ticks the box; any other number shows as off, and accept then stores 0.
QCheckBox *checkBox(int id, const QString &text, int value) {
    auto *box = new QCheckBox(text);
    box->setObjectName(QString::number(id));
    box->setChecked(value == 1);
    return box;
}

} // namespace

QStringList CChordSettingsDlg::instrumentNames() {
    return instrumentNameList();
}

CChordSettingsDlg::CChordSettingsDlg(ChordPanelSettings &settings, QWidget *parent, QStringList names)
    : QDialog(parent), m_settings(settings) {
    setObjectName(QString::number(IDD_CHORD_SETTINGS));
    setWindowTitle(QStringLiteral("Velisto settings"));

    m_showBarre =
        checkBox(IDC_CHORDSET_SHOW_BARRE, QStringLiteral("Show barre if available"), settings.showBarre);
    m_showFingering =
        checkBox(IDC_CHORDSET_SHOW_FINGERING, QStringLiteral("Show fingering"), settings.showFingering);
    m_markRoot =
        checkBox(IDC_CHORDSET_MARK_ROOT, QStringLiteral("Mark root note"), settings.chordMarkRootNote);
    m_staccato = checkBox(IDC_CHORDSET_STACCATO, QStringLiteral("Staccato"), settings.staccato);

    auto *view = new QGroupBox(QStringLiteral("Chord view options"));
    auto *viewLayout = new QVBoxLayout(view);
    viewLayout->addWidget(m_showBarre);
    viewLayout->addWidget(m_showFingering);
    viewLayout->addWidget(m_markRoot);

    m_instrument = new QComboBox;
    m_instrument->setObjectName(QString::number(IDC_CHORDSET_INSTRUMENT));
    m_instrument->addItems(names.isEmpty() ? instrumentNames() : names);
    m_instrument->setMaxVisibleItems(16);
    m_instrument->setCurrentIndex(settings.chordInstrument);

    // A list one row high that works as a spin control: the entry in its
    // row is the value.
    m_speed = new QListWidget;
    m_speed->setObjectName(QString::number(IDC_CHORDSET_ARPEGGIO_SPEED));
    // The texts run against the rows: row 0 reads "100" and is step 1, row 99 reads "1" and is
    // step 100.
    for (int j = 0; j < kSteps; ++j)
        m_speed->addItem(QString::number(kSteps - j));
    // Scrolling by item makes the scroll bar value a number of rows; shownArpeggioStep depends on
    // this.
    m_speed->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_speed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_speed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_speed->setUniformItemSizes(true);
    // The height is taken from the first entry, so the list must be filled before this line.
    m_speed->setFixedHeight(m_speed->sizeHintForRow(0) + 2 * m_speed->frameWidth());
    m_speed->setFixedWidth(60);
    // The stored step is clamped before it becomes a row: 0 selects row 0, 250 selects row 99.
    m_speed->setCurrentRow(std::clamp(settings.arpeggioStep, 1, kSteps) - 1);

    auto *player = new QGroupBox(QStringLiteral("Chord player options"));
    auto *playerLayout = new QFormLayout(player);
    playerLayout->addRow(QStringLiteral("Instrument :"), m_instrument);
    playerLayout->addRow(QStringLiteral("Arpeggio speed :"), m_speed);
    playerLayout->addRow(m_staccato);

    QDialogButtonBox *buttons = makeOkCancelButtons(this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(view);
    layout->addWidget(player);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The callable must not be empty, since calling an empty std::function throws.
void CChordSettingsDlg::addTuningButton(std::function<void()> open) {
    auto *button = new QPushButton(QStringLiteral("&Tuning and capo..."), this);
    button->setObjectName(QStringLiteral("TuningAndCapo"));
    // Without this, the button would become the default when focused, and Enter would open the
    // tuning instead of confirming.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [open = std::move(open)] { open(); });
    auto *box = static_cast<QVBoxLayout *>(layout());
    // The OK and Cancel box is the last item of the layout, so inserting at count - 1 puts the
    // button just above it.
    box->insertWidget(box->count() - 1, button, 0, Qt::AlignLeft);
}

void CChordSettingsDlg::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The list can bring an entry into its row only once it has a size.
    if (!m_scrolled) {
        // Set once, so showing the dialog again keeps the place the user has scrolled to.
        m_scrolled = true;
        scrollSpeedToStep(m_speed->currentRow() + 1);
    }
}

void CChordSettingsDlg::scrollSpeedToStep(int step) {
    QListWidgetItem *item = m_speed->item(std::clamp(step, 1, kSteps) - 1);
    m_speed->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

int CChordSettingsDlg::shownArpeggioStep() const {
    // Scrolled by whole items, the scroll bar counts the entries above the
    // visible one.
    if (!m_scrolled)
        return m_speed->currentRow() + 1;
    // With 39 entries scrolled away, the visible one is row 39, which reads "61", and the result
    // is step 40.
    return std::clamp(m_speed->verticalScrollBar()->value() + 1, 1, kSteps);
}

void CChordSettingsDlg::accept() {
    m_settings.showBarre = m_showBarre->isChecked() ? 1 : 0;
    m_settings.showFingering = m_showFingering->isChecked() ? 1 : 0;
    m_settings.chordMarkRootNote = m_markRoot->isChecked() ? 1 : 0;
    m_settings.staccato = m_staccato->isChecked() ? 1 : 0;
    // A combo box without a selection reports -1, which would wrap round in the unsigned byte; it
    // is stored as program 0.
    m_settings.chordInstrument = static_cast<std::uint8_t>(std::max(0, m_instrument->currentIndex()));
    m_settings.arpeggioStep = shownArpeggioStep();
    QDialog::accept();
}

void afterChordSettings(CMidiOut &midiOut, const ChordPanelSettings &settings) {
    // After Cancel the settings still hold the previous instrument, so the same program is sent
    // again.
    midiOut.ProgramChange(chordChannel, settings.chordInstrument);
    midiOut.Reset();
}
