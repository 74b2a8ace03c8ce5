/*
 * Lists the readings of the shape checked on the fretboard and sends a chosen one to the chord
 * panel. refresh() takes the shape from the model, has the shared namer read it and rebuilds the
 * rows; nothing here watches the model, so a changed shape appears only once refresh() is called.
 * Each row carries its index into m_readings, so rows and readings must be replaced together. The
 * selection decides whether the show button is enabled, and showChord() compares the stored shape
 * with the chord's fingerings to pick a position.
 */
#include "chord_namer_dialog.h"

#include "fingering_source.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/messages.h"
#include "fretboard/chord_list_dialog.h"
#include "fretboard/fretboard_model.h"
#include "res/ids.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"

namespace {

// The namer takes std::string names, so the results of noteName() are converted once, on first
// use, and kept.
const std::array<std::string, 12> &programNoteNames() {
    static const std::array<std::string, 12> names = [] {
        std::array<std::string, 12> n;
        for (int i = 0; i < 12; ++i)
            n[static_cast<std::size_t>(i)] = noteName(i).toStdString();
        return n;
    }();
    return names;
}

QString headingText(const std::optional<chordnamer::Shape> &shape) {
    if (!shape)
        return QStringLiteral("Lock the configuration and check the frets of a chord.");
    return QStringLiteral("Frets, low E first: ") + QString::fromStdString(chordnamer::shapeText(*shape));
}

} // namespace

// Built on first use, since the constructor parses every formula. The formula index in each stored
// reading refers to this one namer's list.
const chordnamer::ChordNamer &theChordNamer() {
    static const chordnamer::ChordNamer namer;
    return namer;
}

// No value means the fretboard is not in free mode. A free configuration with nothing checked
// still gives a shape, with six muted strings, and the heading tells the two apart.
std::optional<chordnamer::Shape> checkedShape(const FretboardModel &model) {
    if (!model.freeMode())
        return std::nullopt;
    return chordnamer::shapeOfCheckedCells(model.config.checked);
}

CChordNamerDlg::CChordNamerDlg(AppState &state, const FretboardModel &model, SendCommand sendCommand,
                               QWidget *parent)
    : QDialog(parent), m_state(state), m_model(model), m_sendCommand(std::move(sendCommand)),
      m_heading(new QLabel(this)), m_list(new QTreeWidget(this)), m_count(new QLabel(this)) {
    // m_show has to be set before refresh() runs at the end of the constructor, because
    // updateShowButton() uses it without a null check.
    const ChordListButtons buttons = makeChordListButtons(*this, [this] { showChord(); });
    m_show = buttons.show;
    QPushButton *done = buttons.done;
    setObjectName(QStringLiteral("ChordNamer"));
    setWindowTitle(QStringLiteral("Name this chord"));

    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("Chord"), QStringLiteral("Missing"), QStringLiteral("Extra"),
                             QStringLiteral("Chord panel")});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(560, 300);
    m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_list->header()->setStretchLastSection(true);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &CChordNamerDlg::showChord);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CChordNamerDlg::updateShowButton);


    auto *right = new QVBoxLayout;
    right->addWidget(m_show);
    right->addWidget(done);
    right->addStretch();
    auto *left = new QVBoxLayout;
    left->addWidget(m_heading);
    left->addWidget(m_list);
    left->addWidget(m_count);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(right);
    refresh();
}

void CChordNamerDlg::refresh() {
    const std::optional<chordnamer::Shape> shape = checkedShape(m_model);
    // m_read marks the first call. m_shape starts out empty, so without the flag a dialog opened
    // outside free mode would compare equal and return before writing its heading and count.
    if (m_read && shape == m_shape)
        return;
    m_read = true;
    m_shape = shape;
    m_readings = shape ? theChordNamer().name(*shape, m_state.tuning().tuning().open) : std::vector<chordnamer::Reading>();

    const chordnamer::ChordNamer &namer = theChordNamer();
    const std::array<std::string, 12> &names = programNoteNames();
    m_heading->setText(headingText(shape));
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(static_cast<qsizetype>(m_readings.size()));
    for (std::size_t i = 0; i < m_readings.size(); ++i) {
        const chordnamer::Reading &r = m_readings[i];
        auto *item = new QTreeWidgetItem({QString::fromStdString(namer.readingName(r, names)),
                                          QString::fromStdString(namer.missingText(r, names)),
                                          QString::fromStdString(namer.extraText(r, names)),
                                          QString::fromStdString(namer.listNote(r))});
        // selectedReading() reads this index back to find the reading.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
        items.push_back(item);
    }
    m_list->addTopLevelItems(items);
    // Makes the best reading the default, so the show button works on it at once.
    if (!items.isEmpty())
        m_list->setCurrentItem(items.front());
    m_list->setUpdatesEnabled(true);
    m_count->setText(m_readings.empty()
                         ? QStringLiteral("No chord reading: check two different notes or more.")
                         : QStringLiteral("%1 readings, best first").arg(m_readings.size()));
    // Called directly because going from an empty list to an empty list changes no selection and
    // would send no signal.
    updateShowButton();
}

// The pointer leads into m_readings and is good only until the next refresh() replaces the vector.
// A result other than null also means m_shape holds a value, which showChord() relies on when it
// dereferences it.
const chordnamer::Reading *CChordNamerDlg::selectedReading() const {
    const QTreeWidgetItem *item = m_list->currentItem();
    if (item == nullptr || !item->isSelected() || !m_shape)
        return nullptr;
    return &m_readings[static_cast<std::size_t>(item->data(0, Qt::UserRole).toInt())];
}

// Without a selection the button stays enabled, so that a click says what
// is wanted; a chord the chord panel does not list cannot be shown there.
void CChordNamerDlg::updateShowButton() {
    const chordnamer::Reading *r = selectedReading();
    m_show->setEnabled(r == nullptr ||
                       theChordNamer().formulas()[static_cast<std::size_t>(r->formula)].inCatalogue());
}

void CChordNamerDlg::showChord() {
    const chordnamer::Reading *selected = selectedReading();
    if (selected == nullptr) {
        reportNoChordSelected();
        return;
    }
    const chordnamer::Reading &r = *selected;
    const chordnamer::Formula &formula = theChordNamer().formulas()[static_cast<std::size_t>(r.formula)];
    // A double click reaches here too; the disabled button covers the click.
    if (!formula.inCatalogue())
        return;
    // Zeroed first, so a position that the call below does not fill has valid 0 and is passed over
    // by closestPosition().
    ChordVoicing block{};
    voicing::fingeringsFor(r.root, formula.name.c_str(), m_state.tuning().tuning(), m_state.tuning().capo(), &block);
    // The block's frets are raised before they are compared with the shape: an octave shift with a
    // capo at 2 gives 12 + 2 = 14, so a stored fret 3 is matched against fret 17.
    showChordInPanel(
        m_state, m_sendCommand, noteName(r.root), QString::fromStdString(formula.name),
        chordnamer::closestPosition(block, *m_shape, (m_state.chord().octaveShift() != 0 ? 12 : 0) + m_state.tuning().capo()));
}
