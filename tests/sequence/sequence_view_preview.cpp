// Not a test: shows a sequence window with a dozen chords and writes what it
// looks like to PNG files, and prints a long sequence to a PDF file.
//   sequence_view_preview OUTDIR
//   sequence_view_preview --interactive SECONDS
//     shows a chord diagram beside a sequence window for SECONDS, to drag
//     chords from it under xvfb-run with xdotool.
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

#include "chordpanel/chord_button.h"
#include "chordpanel/current_chord.h"
#include "data/quor_doc.h"
#include "sequence/child_frame.h"
#include "sequence/quor_view.h"
#include "sequence/sequence_documents.h"
#include "sequence/sequence_printing.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "settings/view_flags_store.h"
#include "zv_chord.h"

namespace {

// Both loops in main use the literal 12 for this table, so the count and the rows must change
// together: a removed row would be read past the end, an added one would not be shown. The root
// spellings must match the list in rootNumber.
const char *const kChords[][2] = {
    {"C", "Major"},     {"A", "Minor (m)"}, {"F", "Major"},     {"G", "7th"},
    {"E", "Minor (m)"}, {"A", "Minor (m)"}, {"D", "Minor (m)"}, {"G", "7th"},
    {"C", "Major"},     {"E", "Major"},     {"A", "Major"},     {"B", "Minor (m)"},
};

// Gives the root as semitones above C by its place in the list, so "E" is 4 and "A" is 9. Black
// keys are found only under the joined spelling, such as A#\Bb with one backslash; "Bb" alone
// gives -1.
int rootNumber(const QString &name) {
    static const QStringList names = {"C",      "C#\\Db", "D",      "D#\\Eb", "E",      "F",
                                      "F#\\Gb", "G",      "G#\\Ab", "A",      "A#\\Bb", "B"};
    return static_cast<int>(names.indexOf(name));
}

// Builds one chord and appends it to the document directly, without going through a view. The
// position indexes voicing.positions before anything checks it, so the caller must keep it inside
// that array.
void addChord(CQuorDoc &doc, const QString &root, const QString &type, int position, int octave) {
    auto chord = std::make_unique<CChord>();
    // The bytes from toLatin1 live until the end of this statement, long enough for the call. The
    // voicing has to be filled before the next test can read its valid flags.
    GetChord(rootNumber(root), type.toLatin1().constData(), &chord->voicing);
    // Callers cycle through positions without knowing how many fingerings a chord has. An unfilled
    // slot falls back to the first one, which is used as it is.
    if (chord->voicing.positions[position].valid == 0)
        position = 0;
    chord->patternLength = 8;
    chord->typeName = type;
    chord->rootName = root;
    chord->position = position;
    chord->octaveShift = octave;
    doc.chords.push_back(std::move(chord));
}

// Takes the current chord for the view's insert commands.
class PanelHost : public SequenceViewHost {
public:
    // Keeps a reference, so the model must outlive the host.
    explicit PanelHost(CurrentChordModel &model) : m_model(model) {}
    std::unique_ptr<CChord> takeCurrentChord() override { return m_model.takeCurrentChord(); }
    std::optional<bool> chordPanelVisible() const override { return true; }

private:
    CurrentChordModel &m_model;
};

// The objects refer to one another, so the declaration order matters: documents comes last and is
// destroyed first, while the state, host and area it was given still exist. The button and the
// area belong to the window, which deletes them.
int interactive(QApplication &app, int seconds) {
    AppState state;
    CurrentChordModel model(state);
    PanelHost host(model);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Quor sequence demo"));
    auto *layout = new QHBoxLayout(&window);
    auto *button = new CChordButton(model);
    layout->addWidget(button, 0, Qt::AlignTop);
    auto *area = new QMdiArea;
    layout->addWidget(area, 1);
    SequenceDocuments documents(state, *area, &host);
    // The target is looked up at the time of the call, because the active sequence can change
    // while the window is open. With no active view there is nowhere to drop and the result is
    // null.
    button->setDropTarget([&documents]() -> QWidget * {
        CQuorView *view = documents.activeView();
        return view != nullptr ? view->dropTarget() : nullptr;
    });
    window.resize(820, 560);
    window.move(0, 0);
    window.show();
    CChildFrame *frame = documents.newSequence();
    frame->move(0, 0);
    frame->resize(640, 500);
    // Zero seconds, which is also what toInt gives for text that is not a number, ends the run as
    // soon as the event loop starts.
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    const int result = app.exec();
    // One line for a script to compare: a document with two chords prints as "chords: 2 C/Major
    // A/Minor (m)".
    std::printf("chords: %d", static_cast<int>(frame->document().chords.size()));
    for (const auto &chord : frame->document().chords)
        std::printf(" %s/%s", qPrintable(chord->rootName), qPrintable(chord->typeName));
    std::printf("\n");
    return result;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    if (argc > 2 && QString::fromLatin1(argv[1]) == QStringLiteral("--interactive"))
        return interactive(app, QString::fromLatin1(argv[2]).toInt());
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(out);

    AppState state;
    QMdiArea area;
    area.resize(760, 560);
    SequenceDocuments documents(state, area);
    area.show();

    CChildFrame *frame = documents.newSequence();
    CQuorDoc &doc = frame->document();
    doc.title = QStringLiteral("Autumn Song");
    doc.subtitle = QStringLiteral("Verse and chorus");
    doc.author = QStringLiteral("Written by a newcomer, 2024");
    // Positions run 0, 1, 2 and start again, to show different fingerings. Row 9, E Major, is the
    // one chord with an octave shift.
    for (int i = 0; i < 12; ++i)
        addChord(doc, QString::fromLatin1(kChords[i][0]), QString::fromLatin1(kChords[i][1]), i % 3,
                 i == 9 ? 1 : 0);
    doc.selected = 4;
    frame->resize(640, 520);
    // The chords were pushed straight into the document, so the view is updated by hand, and the
    // pending events are handled before the picture is taken.
    frame->view()->OnInitialUpdate();
    app.processEvents();
    area.grab().save(out + QStringLiteral("/sequence_view.png"));

    doc.settings.separation = 1;
    doc.settings.viewPosition = 1;
    doc.settings.backgroundColour = 1;
    doc.settings.chordNamesColour = 0;
    doc.settings.titleColour = 4;
    frame->view()->OnInitialUpdate();
    app.processEvents();
    frame->view()->grab().save(out + QStringLiteral("/sequence_view_styles.png"));

    // A long sequence on several pages.
    CQuorDoc longDoc(state.sequenceDefaults().values());
    longDoc.OnNewDocument();
    longDoc.title = QStringLiteral("A long exercise");
    for (int i = 0; i < 130; ++i)
        addChord(longDoc, QString::fromLatin1(kChords[i % 12][0]), QString::fromLatin1(kChords[i % 12][1]),
                 i % 4, 0);
    // The exit code depends on this result alone: 0 when the PDF was written, otherwise 1 with the
    // message printed.
    const FileResult pdf = exportSequencePdf(longDoc, out + QStringLiteral("/long_sequence.pdf"));
    std::printf("%s\n", pdf.ok ? "pdf written" : qPrintable(pdf.message));
    return pdf.ok ? 0 : 1;
}
