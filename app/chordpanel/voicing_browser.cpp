/*
 * Lists other fingerings of the current chord as small diagrams to filter, hear and put to use.
 * The constructor searches once and keeps all the voicings in m_all; after that, a change in any
 * filter control runs refresh, which reads the controls through filter, sifts m_all and hands the
 * rest to the diagram model. The model paints a diagram when the view asks for it and keeps the
 * picture. A click plays a voicing through the player passed in, while a double click or the Use
 * button writes it to the chord store.
 */
#include "chordpanel/voicing_browser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "chord_formula.h"
#include "chordpanel/chord_diagram.h"
#include "chordpanel/current_chord.h"
#include "fingering_source.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"
#include "voicing_search.h"

namespace {

// The diagrams at three quarters of the panel's size: more of them fit.
constexpr int kDiagramWidth = kChordDiagramSize.width() * 3 / 4;
constexpr int kDiagramHeight = kChordDiagramSize.height() * 3 / 4;

// Gives the frets in array order, with values above 24 printed as x, for example "x 3 2 0 1 0".
QString fretsText(const ChordPosition &p) {
    QStringList frets;
    for (int s = 0; s < 6; ++s)
        frets << (p.frets[s] <= 24 ? QString::number(p.frets[s]) : QStringLiteral("x"));
    return frets.join(QLatin1Char(' '));
}

// "C", "C#", and the flat beside the sharp: "A# (Bb)".
QString noteName(int note) {
    // The double remainder brings negative notes into 0..11 as well: -1 becomes 11. An entry with
    // two spellings separates them by a backslash.
    const QString entry = CurrentChordModel::rootEntries().at(((note % 12) + 12) % 12);
    const QStringList spellings = entry.split(QLatin1Char('\\'));
    return spellings.size() == 2 ? QStringLiteral("%1 (%2)").arg(spellings[0], spellings[1]) : entry;
}

// Takes the part before the backslash; an entry with a single spelling comes back whole.
QString sharpName(int note) {
    return CurrentChordModel::rootEntries().at(((note % 12) + 12) % 12).section(QLatin1Char('\\'), 0, 0);
}

} // namespace

void VoicingDiagramModel::setVoicings(std::vector<ChordPosition> voicings, int capo,
                                      const std::array<QString, 6> &stringNames, bool mirrored) {
    beginResetModel();
    m_voicings = std::move(voicings);
    m_capo = capo;
    m_stringNames = stringNames;
    m_mirrored = mirrored;
    // One empty picture per voicing: data uses the same row for both vectors, and a picture kept
    // from the previous list would show the wrong fingering.
    m_pixmaps.assign(m_voicings.size(), QPixmap());
    endResetModel();
}

int VoicingDiagramModel::rowCount(const QModelIndex &parent) const {
    // The list is flat, so a valid parent, being an item, has no rows below it.
    return parent.isValid() ? 0 : static_cast<int>(m_voicings.size());
}

QVariant VoicingDiagramModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const auto row = static_cast<std::size_t>(index.row());
    const ChordPosition &p = m_voicings[row];
    if (role == Qt::ToolTipRole)
        return fretsText(p);
    if (role != Qt::DecorationRole)
        return {};
    // Painted when the view first asks: a long list opens at once.
    if (m_pixmaps[row].isNull()) {
        // Painted at the panel's full size and then scaled down, so paintChordDiagram needs no
        // second set of measures.
        QPixmap full(kChordDiagramSize);
        QPainter painter(&full);
        ChordDiagramInput input;
        input.position = p;
        input.capo = m_capo;
        input.stringNames = m_stringNames;
        input.mirrored = m_mirrored;
        paintChordDiagram(painter, input);
        // Painting has to be finished before the pixmap is read for scaling.
        painter.end();
        m_pixmaps[row] = full.scaled(kDiagramWidth, kDiagramHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return m_pixmaps[row];
}

VoicingBrowserDialog::VoicingBrowserDialog(AppState &state, Player player, QWidget *parent)
    : QDialog(parent), m_state(state), m_play(std::move(player)) {
    setObjectName(QStringLiteral("VoicingBrowser"));
    const CurrentChordStore &chord = m_state.chord();
    const voicing::Tuning &tuning = m_state.tuning().tuning();
    const int capo = m_state.tuning().capo();
    setWindowTitle(QStringLiteral("More voicings of %1").arg(chordName()));
    // Frets are limited to 24 less the capo: with a capo at 2 the limit is at most 22.
    m_lastFret = std::min(voicing::kHighestFret, 24 - capo);
    // Searched with an empty filter, so that loosening a filter later can bring voicings back
    // without a new search.
    m_all = voicing::listVoicings(chord.root(), chord.typeName().toLatin1().constData(), tuning, capo, {});

    auto *filters = new QGridLayout;
    auto *strings = new QHBoxLayout;
    for (int s = 0; s < 6; ++s) {
        const QString name = sharpName(tuning.open[static_cast<std::size_t>(s)]);
        // In standard tuning the names stay empty, and the diagrams receive empty strings.
        if (!tuning.isStandard())
            m_stringNames[static_cast<std::size_t>(s)] = name;
        m_strings[static_cast<std::size_t>(s)] = new QCheckBox(name, this);
        m_strings[static_cast<std::size_t>(s)]->setChecked(true);
        m_strings[static_cast<std::size_t>(s)]->setObjectName(QStringLiteral("string%1").arg(s));
        strings->addWidget(m_strings[static_cast<std::size_t>(s)]);
    }
    filters->addWidget(new QLabel(QStringLiteral("Strings"), this), 0, 0);
    filters->addLayout(strings, 0, 1, 1, 3);

    m_lowestFret = new QSpinBox(this);
    m_highestFret = new QSpinBox(this);
    m_lowestFret->setObjectName(QStringLiteral("lowestFret"));
    m_highestFret->setObjectName(QStringLiteral("highestFret"));
    for (QSpinBox *box : {m_lowestFret, m_highestFret})
        box->setRange(0, m_lastFret);
    m_highestFret->setValue(m_lastFret);
    auto *frets = new QHBoxLayout;
    frets->addWidget(m_lowestFret);
    frets->addWidget(new QLabel(QStringLiteral("to"), this));
    frets->addWidget(m_highestFret);
    filters->addWidget(new QLabel(QStringLiteral("Frets"), this), 1, 0);
    filters->addLayout(frets, 1, 1);

    // The bass and the top note: the chord's own tones, as slash chords.
    m_bass = new QComboBox(this);
    m_top = new QComboBox(this);
    m_bass->setObjectName(QStringLiteral("bass"));
    m_top->setObjectName(QStringLiteral("topNote"));
    // Notes are 0..11, so -1 is free to mean no restriction; filter tests for it, and setFilter
    // looks it up.
    m_bass->addItem(QStringLiteral("Any"), -1);
    m_top->addItem(QStringLiteral("Any"), -1);
    // A type without a known formula gives a null pointer, and both lists then offer "Any" alone.
    if (const voicing::ChordFormula *formula = voicing::formulaOf(chord.typeName().toLatin1().constData())) {
        const QString root = sharpName(chord.root());
        for (int tone = 0; tone < 12; ++tone) {
            if (!voicing::hasTone(formula->allowed, tone))
                continue;
            // The tone is a distance in semitones above the root: root 9 (A) and tone 3 give 12 %
            // 12 = 0, listed as "A/C" for the bass and "C" for the top.
            const int note = (chord.root() + tone) % 12;
            m_bass->addItem(QStringLiteral("%1/%2").arg(root, noteName(note)), note);
            m_top->addItem(noteName(note), note);
        }
    }
    filters->addWidget(new QLabel(QStringLiteral("Lowest note"), this), 1, 2);
    filters->addWidget(m_bass, 1, 3);
    filters->addWidget(new QLabel(QStringLiteral("Top note"), this), 2, 2);
    filters->addWidget(m_top, 2, 3);

    m_count = new QComboBox(this);
    m_count->setObjectName(QStringLiteral("soundingStrings"));
    // The data value 0 stands for any number of strings.
    m_count->addItem(QStringLiteral("Any"), 0);
    for (int n = 2; n <= 6; ++n)
        m_count->addItem(QString::number(n), n);
    filters->addWidget(new QLabel(QStringLiteral("Number of strings"), this), 2, 0);
    filters->addWidget(m_count, 2, 1);

    m_drop = new QComboBox(this);
    m_drop->setObjectName(QStringLiteral("drop"));
    // filter and setFilter rely on this order: 1 is drop 2, 2 is drop 3 and 3 is both.
    m_drop->addItems({QStringLiteral("Any"), QStringLiteral("Drop 2"), QStringLiteral("Drop 3"),
                      QStringLiteral("Drop 2 or drop 3")});
    filters->addWidget(new QLabel(QStringLiteral("Voicing"), this), 3, 0);
    filters->addWidget(m_drop, 3, 1);
    m_openOnly = new QCheckBox(QStringLiteral("Open strings only"), this);
    m_openOnly->setObjectName(QStringLiteral("openOnly"));
    filters->addWidget(m_openOnly, 3, 2, 1, 2);

    m_model = new VoicingDiagramModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("voicings"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setMovement(QListView::Static);
    m_list->setUniformItemSizes(true);
    m_list->setIconSize(QSize(kDiagramWidth, kDiagramHeight));
    m_list->setSpacing(4);
    m_list->setModel(m_model);
    // Room for about six diagrams across and two down, with 10 pixels extra for each.
    m_list->setMinimumSize(6 * (kDiagramWidth + 10), 2 * (kDiagramHeight + 10));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    m_use = buttons->addButton(QStringLiteral("&Use"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Use leaves the dialog open, so several voicings can be tried in turn.
    connect(m_use, &QPushButton::clicked, this, [this] {
        const QModelIndex current = m_list->currentIndex();
        if (current.isValid())
            use(current.row());
    });
    // The first click of a double click arrives here too, so a voicing is also played when it is
    // double-clicked.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { play(index.row()); });
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) { use(index.row()); });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);

    // The filter signals are connected after the widgets and their starting values are in place,
    // so the set-up triggers no refresh; the single call at the end fills the list.
    for (QCheckBox *box : m_strings)
        connect(box, &QCheckBox::toggled, this, &VoicingBrowserDialog::refresh);
    for (QSpinBox *box : {m_lowestFret, m_highestFret})
        connect(box, &QSpinBox::valueChanged, this, &VoicingBrowserDialog::refresh);
    for (QComboBox *box : {m_bass, m_top, m_count, m_drop})
        connect(box, &QComboBox::currentIndexChanged, this, &VoicingBrowserDialog::refresh);
    connect(m_openOnly, &QCheckBox::toggled, this, &VoicingBrowserDialog::refresh);
    refresh();
}

QString VoicingBrowserDialog::chordName() const {
    return QStringLiteral("%1 %2").arg(sharpName(m_state.chord().root()), m_state.chord().typeName());
}

voicing::VoicingFilter VoicingBrowserDialog::filter() const {
    voicing::VoicingFilter f;
    // Starts from no strings because the loop adds a bit for each ticked box: all six give 63, and
    // without string 0 it is 62.
    f.strings = 0;
    for (int s = 0; s < 6; ++s) {
        if (m_strings[static_cast<std::size_t>(s)]->isChecked())
            f.strings |= 1u << s;
    }
    f.lowestFret = m_lowestFret->value();
    f.highestFret = m_highestFret->value();
    // With "Any" the data is -1 and the filter's bass stays unset, which refresh also relies on
    // when it words the empty result.
    if (const int bass = m_bass->currentData().toInt(); bass >= 0)
        f.bass = bass;
    if (const int top = m_top->currentData().toInt(); top >= 0)
        f.topNote = top;
    f.soundingStrings = m_count->currentData().toInt();
    f.drop2 = m_drop->currentIndex() == 1 || m_drop->currentIndex() == 3;
    f.drop3 = m_drop->currentIndex() == 2 || m_drop->currentIndex() == 3;
    f.openStringsOnly = m_openOnly->isChecked();
    return f;
}

void VoicingBrowserDialog::setFilter(const voicing::VoicingFilter &f) {
    {
        // Unblocked, each setter below would run refresh on a half-set filter. The inner scope
        // releases the blockers before the one refresh that follows.
        const QSignalBlocker blockers[] = {
            QSignalBlocker(m_lowestFret), QSignalBlocker(m_highestFret), QSignalBlocker(m_bass),
            QSignalBlocker(m_top),        QSignalBlocker(m_count),       QSignalBlocker(m_drop),
            QSignalBlocker(m_openOnly),   QSignalBlocker(m_strings[0]),  QSignalBlocker(m_strings[1]),
            QSignalBlocker(m_strings[2]), QSignalBlocker(m_strings[3]),  QSignalBlocker(m_strings[4]),
            QSignalBlocker(m_strings[5])};
        for (int s = 0; s < 6; ++s)
            m_strings[static_cast<std::size_t>(s)]->setChecked((f.strings >> s & 1u) != 0);
        m_lowestFret->setValue(f.lowestFret);
        // A filter may ask for frets beyond what the capo leaves, so the upper limit is cut to
        // m_lastFret.
        m_highestFret->setValue(std::min(f.highestFret, m_lastFret));
        // An unset bass looks up -1 and finds "Any". A note that is not in the list gives -1 from
        // findData, which max turns into entry 0, also "Any".
        m_bass->setCurrentIndex(std::max(0, m_bass->findData(f.bass.value_or(-1))));
        m_top->setCurrentIndex(std::max(0, m_top->findData(f.topNote.value_or(-1))));
        m_count->setCurrentIndex(std::max(0, m_count->findData(f.soundingStrings)));
        m_drop->setCurrentIndex(f.drop2 && f.drop3 ? 3 : f.drop3 ? 2 : f.drop2 ? 1 : 0);
        m_openOnly->setChecked(f.openStringsOnly);
    }
    refresh();
}

// Keeps the order of m_all, on which the status text's "most playable first" rests.
void VoicingBrowserDialog::refresh() {
    const voicing::VoicingFilter f = filter();
    const voicing::Tuning &tuning = m_state.tuning().tuning();
    const int capo = m_state.tuning().capo();
    std::vector<ChordPosition> shown;
    for (const ChordPosition &p : m_all) {
        if (voicing::passes(p, f, tuning, capo))
            shown.push_back(p);
    }
    // Counted before the vector is moved into the model, after which its size can no longer be
    // relied on.
    const std::size_t count = shown.size();
    m_model->setVoicings(std::move(shown), capo, m_stringNames, m_state.view().leftHanded());
    if (count > 0) {
        m_status->setText(QStringLiteral("%1 voicings, the most playable first").arg(count));
        // Setting the model's voicings resets it and drops the current item; choosing the first
        // gives Use something to work on.
        m_list->setCurrentIndex(m_model->index(0));
    } else {
        const QString bass = f.bass ? sharpName(*f.bass) : QString();
        m_status->setText(QString::fromStdString(voicing::noVoicingText(
            chordName().toStdString(), bass.toStdString(), f.lowestFret, std::min(f.highestFret, m_lastFret))));
    }
    m_use->setEnabled(count > 0);
}

QString VoicingBrowserDialog::statusText() const {
    return m_status->text();
}

void VoicingBrowserDialog::play(int index) {
    // index is a row of the filtered list, not of m_all. Without a player a click does nothing.
    if (index < 0 || index >= static_cast<int>(shown().size()) || !m_play)
        return;
    std::array<unsigned char, 6> pitches{};
    voicing::soundingPitches(shown()[static_cast<std::size_t>(index)], m_state.tuning().tuning(),
                             m_state.tuning().capo(), pitches.data());
    m_play(pitches);
}

void VoicingBrowserDialog::use(int index) {
    if (index < 0 || index >= static_cast<int>(shown().size()))
        return;
    // The shift goes off first, so the fingering is set with no octave shift in force.
    m_state.chord().setOctaveShift(false);
    m_state.chord().useFingering(shown()[static_cast<std::size_t>(index)]);
}
