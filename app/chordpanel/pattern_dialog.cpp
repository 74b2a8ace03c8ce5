/*
 * Edits a strum pattern as a multi-selection list in which a selected item is a sounding cell.
 * Clicks reach the working pattern through gridSelectionChanged; New, Load and a new length go the
 * other way, changing the working pattern first and then rebuilding the list with fillGrid.
 * m_filling is set during that rebuild so that the list's own selection changes are not taken for
 * edits. accept copies the working pattern to the result, which editStrumPattern hands back after
 * the modal run.
 */
#include "chordpanel/pattern_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "chordpanel/pattern_grid.h"
#include "chordpanel/pattern_grid_accessible.h"
#include "core/messages.h"
#include "res/ids.h"
#include "sound/strum_pattern_file.h"
#include "widgets/dialog_buttons.h"
#include "widgets/file_dialog.h"

namespace {

const QString kPatternFilter = QStringLiteral("Pattern files (*.ptn)");

class PatternCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The index goes unused because the items carry no text: an item's selection state is the
    // cell's value as drawn.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const override {
        PatternCellInput input;
        input.left = option.rect.left();
        input.top = option.rect.top();
        // QRect::bottom() is top + height - 1, while the cell painter takes an exclusive bottom:
        // top 0 and height 15 give 15.
        input.bottom = option.rect.top() + option.rect.height();
        input.selected = option.state.testFlag(QStyle::State_Selected);
        input.focused = option.state.testFlag(QStyle::State_HasFocus);
        paintPatternCell(*painter, input);
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override {
        return {kPatternColumnWidth, kPatternItemHeight};
    }
};

QPushButton *button(int id, const QString &text) {
    auto *b = new QPushButton(text);
    b->setObjectName(QString::number(id));
    // Push buttons in a dialog are auto-default otherwise, and Enter could then trigger New, Load
    // or Save.
    b->setAutoDefault(false);
    return b;
}

} // namespace

QString askPatternFileName(QWidget *parent, const PatternFileRequest &request) {
    const FileDialogKind kind =
        request.kind == PatternFileRequest::Kind::Save ? FileDialogKind::Save : FileDialogKind::Open;
    return askFileName(parent, kind, request.title, QDir::currentPath(), {}, request.filter, request.defaultSuffix);
}

// The factory comes first: an interface made while the list is built stays.
PatternGridList::PatternGridList(QWidget *parent) : QListWidget((installPatternGridAccessible(), parent)) {
    setObjectName(QString::number(IDC_PATTERN_GRID));
    setAccessibleName(QStringLiteral("Pattern"));
    setItemDelegate(new PatternCellDelegate(this));
    // A click toggles one item and leaves the others selected, so one cell changes without
    // touching the rest.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setViewMode(QListView::ListMode);
    // Filling downwards with wrapping puts item 13 in the third column, second from the top, which
    // matches patternItemStep(13) = 2 and patternItemRow(13) = 1.
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setGridSize({kPatternColumnWidth, kPatternItemHeight});
    setSpacing(0);
    setMovement(QListView::Static);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Exactly six items a column: the list wraps to the next column when an
    // item would reach the viewport's last pixel row, hence one spare row.
    setFixedHeight(kPatternItemsPerColumn * kPatternItemHeight + 1 + 2 * frameWidth() +
                   horizontalScrollBar()->sizeHint().height());
}

QSize PatternGridList::sizeHint() const {
    // 32 steps side by side; longer patterns scroll.
    return {32 * kPatternColumnWidth + 2 * frameWidth(), height()};
}

CPatternDlg::CPatternDlg(const StrumPattern &pattern, QWidget *parent)
    : QDialog(parent), m_result(pattern), m_working(pattern) {
    setObjectName(QString::number(IDD_PATTERN));
    setWindowTitle(QStringLiteral("Pattern settings"));

    m_grid = new PatternGridList;
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CPatternDlg::gridSelectionChanged);

    auto *name = new QComboBox;
    name->setObjectName(QString::number(IDC_PATTERN_NAME));
    name->setEditable(true);
    name->setInsertPolicy(QComboBox::InsertAlphabetically);
    name->addItem(QStringLiteral("Current Pattern"));
    name->setCurrentIndex(0);

    m_length = new QComboBox;
    m_length->setObjectName(QString::number(IDC_PATTERN_LENGTH));
    for (int length = kMaxPatternLength; length >= kMinPatternLength; --length)
        m_length->addItem(QString::number(length));
    m_length->setMaxVisibleItems(16);
    // Connected after the entries are in: the first entry added to an empty combo box becomes
    // current, and lengthChosen would then set the working length to the maximum.
    connect(m_length, &QComboBox::currentIndexChanged, this, &CPatternDlg::lengthChosen);

    QPushButton *newButton = button(IDC_PATTERN_NEW, QStringLiteral("New"));
    QPushButton *loadButton = button(IDC_PATTERN_LOAD, QStringLiteral("Load"));
    QPushButton *saveButton = button(IDC_PATTERN_SAVE, QStringLiteral("Save"));
    connect(newButton, &QPushButton::clicked, this, &CPatternDlg::newPattern);
    connect(loadButton, &QPushButton::clicked, this, &CPatternDlg::loadPattern);
    connect(saveButton, &QPushButton::clicked, this, &CPatternDlg::savePattern);

    QDialogButtonBox *buttons = makeOkCancelButtons(this);

    auto *controls = new QHBoxLayout;
    controls->addWidget(name, 1);
    controls->addWidget(new QLabel(QStringLiteral("Length :")));
    controls->addWidget(m_length);
    controls->addSpacing(12);
    controls->addWidget(newButton);
    controls->addWidget(loadButton);
    controls->addWidget(saveButton);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addLayout(controls);
    layout->addWidget(buttons);

    fillGrid();
    selectLengthEntry();
}

void CPatternDlg::fillGrid() {
    // Clearing the list deselects its items. Without the flag, gridSelectionChanged would write 0
    // into those cells of the working pattern before the loop below reads them.
    m_filling = true;
    m_grid->clear();
    const int count = patternItemCount(m_working.length);
    for (int i = 0; i < count; ++i)
        m_grid->addItem(QString());
    QItemSelection on;
    for (int i = 0; i < count; ++i) {
        const auto row = static_cast<std::size_t>(patternItemRow(i));
        const auto step = static_cast<std::size_t>(patternItemStep(i));
        if (m_working.cells[row][step] != 0) {
            const QModelIndex index = m_grid->model()->index(i, 0);
            on.select(index, index);
        }
    }
    // One call for the whole selection sends one change signal instead of one per sounding cell.
    m_grid->selectionModel()->select(on, QItemSelectionModel::Select);
    m_filling = false;
}

void CPatternDlg::selectLengthEntry() {
    // The entry is set to match a length already in force; unblocked, the change would run
    // lengthChosen and build the grid a second time. Length 32 selects entry 64 - 32 = 32.
    const QSignalBlocker block(m_length);
    m_length->setCurrentIndex(patternLengthEntry(m_working.length));
}

void CPatternDlg::lengthChosen(int entry) {
    // A combo box reports -1 when no entry is current, which stands for no length.
    if (entry < 0)
        return;
    // The cells beyond the new length keep their values.
    m_working.length = patternLengthOfEntry(entry);
    fillGrid();
}

// Receives what changed since the last signal, not the whole selection, so cells outside the two
// sets keep their values.
void CPatternDlg::gridSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected) {
    if (m_filling)
        return;
    auto setCells = [this](const QItemSelection &items, std::int32_t value) {
        for (const QModelIndex &index : items.indexes()) {
            const int i = index.row();
            m_working.cells[static_cast<std::size_t>(patternItemRow(i))]
                           [static_cast<std::size_t>(patternItemStep(i))] = value;
        }
    };
    setCells(deselected, 0);
    setCells(selected, 1);
}

void CPatternDlg::newPattern() {
    m_working = emptyStrumPattern();
    fillGrid();
    selectLengthEntry();
}

void CPatternDlg::loadPattern() {
    const QString path =
        m_askFileName(this, {PatternFileRequest::Kind::Open, QStringLiteral("Open pattern file"),
                             kPatternFilter, QStringLiteral("ptn")});
    if (!path.isEmpty()) {
        // Read into a copy, so a failed read cannot leave the working pattern half replaced. The
        // early return needs no refill, as the grid still shows m_working.
        StrumPattern loaded = m_working;
        if (const FileResult read = loadStrumPatternFile(path, loaded); !read) {
            showMessage(read.message, QStringLiteral("Quor"), MessageIcon::Error);
            return;
        }
        m_working = loaded;
    }
    // Also after a cancel: the grid shows the working pattern again.
    fillGrid();
    selectLengthEntry();
}

// Writes the working pattern, including edits not yet confirmed with OK; the dialog stays open and
// its result is unchanged.
void CPatternDlg::savePattern() {
    const QString path =
        m_askFileName(this, {PatternFileRequest::Kind::Save, QStringLiteral("Save pattern as...."),
                             kPatternFilter, QStringLiteral("ptn")});
    if (path.isEmpty())
        return;
    if (const FileResult written = saveStrumPatternFile(path, m_working); !written)
        showMessage(written.message, QStringLiteral("Quor"), MessageIcon::Error);
}

void CPatternDlg::accept() {
    m_result = m_working;
    QDialog::accept();
}

// The assignment is unconditional because result() still holds the pattern passed in unless accept
// ran.
bool editStrumPattern(StrumPattern &pattern, QWidget *parent) {
    CPatternDlg dialog(pattern, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    pattern = dialog.result();
    return accepted;
}
