/*
 * Builds the dialog's widgets from one table of filters and keeps the list in step with them.
 * Toggling a box writes its flag into the filter set and runs the search again, which reads key,
 * scale mask, tuning and capo afresh and replaces the whole list. Showing a chord goes the other
 * way: the text of the selected row is parsed back into root, type and position, so the row text
 * is the dialog's record of a match.
 */
#include "chord_matches_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/messages.h"
#include "fretboard/chord_list_dialog.h"
#include "fretboard/scale_manager.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/fretboard_store.h"
#include "settings/tuning_store.h"

namespace {

// The member pointer lets one handler set whichever flag a box stands for. The constructor indexes
// this table and m_boxes with the same i, so both arrays must keep the same size and order.
struct FilterBox {
    int id;
    const char *label;
    bool ChordMatchFilters::*flag;
};

constexpr std::array<FilterBox, 5> kFilterBoxes = {{
    {IDC_MATCHES_HIDE_MAJOR, "Hide all major chords", &ChordMatchFilters::hideMajor},
    {IDC_MATCHES_HIDE_MINOR, "Hide all minor chords", &ChordMatchFilters::hideMinor},
    {IDC_MATCHES_HIDE_OTHER_KEYS, "Hide other keys", &ChordMatchFilters::hideOtherKeys},
    {IDC_MATCHES_HIDE_CURRENT_KEY, "Hide current key", &ChordMatchFilters::hideCurrentKey},
    {IDC_MATCHES_HIDE_HIGHER_POSITIONS, "Hide positions over the 1st",
     &ChordMatchFilters::hideHigherPositions},
}};

} // namespace

CChordMatchesDlg::CChordMatchesDlg(AppState &state, const ScaleManager &scales, SendCommand sendCommand,
                                   QWidget *parent)
    : QDialog(parent), m_state(state), m_scales(scales), m_sendCommand(std::move(sendCommand)),
      m_list(new QListWidget(this)), m_heading(new QLabel(this)), m_count(new QLabel(this)) {
    setObjectName(QString::number(IDD_CHORD_MATCHES));
    setWindowTitle(QStringLiteral("Chord matches"));

    m_list->setObjectName(QString::number(IDC_MATCHES_LIST));
    m_list->setMinimumSize(260, 260);
    m_heading->setObjectName(QString::number(IDC_MATCHES_HEADING));
    m_count->setObjectName(QString::number(IDC_MATCHES_COUNT));

    auto *group = new QGroupBox(QStringLiteral("Chord filter"), this);
    auto *groupLayout = new QVBoxLayout(group);
    for (std::size_t i = 0; i < kFilterBoxes.size(); ++i) {
        const FilterBox &f = kFilterBoxes[i];
        auto *box = new QCheckBox(QString::fromLatin1(f.label), group);
        box->setObjectName(QString::number(f.id));
        groupLayout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, id = f.id](bool on) { filterClicked(id, on); });
        m_boxes[i] = box;
    }
    groupLayout->addStretch();

    const ChordListButtons buttons = makeChordListButtons(*this, [this] { showChord(); });
    QPushButton *show = buttons.show;
    QPushButton *done = buttons.done;
    show->setObjectName(QString::number(IDC_MATCHES_SHOW_CHORD));
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CChordMatchesDlg::showChord);

    auto *right = new QVBoxLayout;
    right->addWidget(group);
    right->addWidget(show);
    right->addWidget(done);
    auto *left = new QVBoxLayout;
    left->addWidget(m_heading);
    left->addWidget(m_list);
    left->addWidget(m_count);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);

    m_heading->setText(
        chordMatchesHeading(state.fretboard().scaleManagerKey(), state.fretboard().currentScaleName()));
    search();
}

// Finds the table row with this id and returns the box at the same index, or null for an id
// outside the table.
QCheckBox *CChordMatchesDlg::filterBox(int controlId) const {
    for (std::size_t i = 0; i < kFilterBoxes.size(); ++i) {
        if (kFilterBoxes[i].id == controlId) {
            return m_boxes[i];
        }
    }
    return nullptr;
}

// An id outside the table changes no flag, but the search still runs.
void CChordMatchesDlg::filterClicked(int controlId, bool on) {
    for (const FilterBox &f : kFilterBoxes) {
        if (f.id == controlId) {
            m_filters.*(f.flag) = on;
        }
    }
    search();
}

void CChordMatchesDlg::search() {
    const QStringList entries =
        searchChordMatches(m_state.fretboard().scaleManagerKey(), m_scales.scaleMask(), m_filters,
                           m_state.tuning().tuning(), m_state.tuning().capo());
    m_list->setUpdatesEnabled(false);
    // Clearing also drops the current row and the selection, so a row must be picked again before
    // showChord() can send one.
    m_list->clear();
    m_list->addItems(entries);
    m_list->setUpdatesEnabled(true);
    m_count->setText(chordMatchesCount(entries.size()));
}

void CChordMatchesDlg::showChord() {
    const QListWidgetItem *item = m_list->currentItem();
    // A row can be current without being selected, so both are checked. No row, an unselected row
    // and a text that does not parse all end in the same report.
    const std::optional<ChordMatchEntry> entry =
        item != nullptr && item->isSelected() ? parseChordMatchEntry(item->text()) : std::nullopt;
    if (!entry) {
        reportNoChordSelected();
        return;
    }
    showChordInPanel(m_state, m_sendCommand, entry->rootName, entry->typeName, entry->position);
}
