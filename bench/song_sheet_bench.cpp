// Song sheets: open and lay out a 1,000-line sheet (goal: at most 20 ms),
// lay it out again at another width (at most 5 ms), and a 10,000-chord
// sequence as ChordPro (at most 100 ms).
#include <benchmark/benchmark.h>

#include <QBuffer>

#include "data/quor_doc.h"
#include "sequence/chordpro_export.h"
#include "sequence/chordpro_song.h"
#include "sequence/song_sheet_layout.h"
#include "sequence/song_sheet_symbols.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "zv_chord.h"

namespace {

QByteArray thousandLines() {
    QByteArray text("{title: Long song}\n{subtitle: a thousand lines}\n{key: G}\n");
    const char *lines[] = {"{start_of_verse: Verse}", "I [G]looked over Jordan, and [C]what did I [G]see,",
                           "Comin' for to carry me [D7]home.", "A [G]band of angels [Em]comin' after [Am]me,",
                           "Comin' for to [D7]carry me [G]home.", "{end_of_verse}", "", "# a comment"};
    // Three header lines leave 997 for the cycle of eight: 124 full rounds and five more lines, so
    // the text stops inside a verse that is not closed.
    for (int i = 0; text.count('\n') < 1000; ++i)
        text += QByteArray(lines[i % 8]) + '\n';
    return text;
}

SongSheetLayout layOut(const chordpro::Song &song, qreal width) {
    // The first callback hands chord names back unchanged; the second accepts a name only if
    // readSheetChord can read it.
    return layoutSongSheet(
        song, SongSheetFonts::atZoom(100), width, 200, [](const QString &n) { return n; },
        [](const QString &n) { return readSheetChord(n).has_value(); });
}

void BM_OpenAndLayOutAThousandLines(benchmark::State &state) {
    const QByteArray text = thousandLines();
    for (auto _ : state) {
        // Reading stays inside the loop because opening is part of the goal; BM_RelayOutOnResize
        // reads once, outside it.
        const chordpro::Song song = chordpro::Song::read(text);
        benchmark::DoNotOptimize(layOut(song, 700).height);
    }
}

void BM_RelayOutOnResize(benchmark::State &state) {
    const chordpro::Song song = chordpro::Song::read(thousandLines());
    qreal width = 500;
    for (auto _ : state) {
        // Alternates 640, 500, 640 and so on, so no layout is asked for the width of the one
        // before it.
        width = width == 500 ? 640 : 500;
        // Using the height keeps the compiler from dropping the layout as unused work.
        benchmark::DoNotOptimize(layOut(song, width).height);
    }
}

void BM_ExportTenThousandChordsAsChordPro(benchmark::State &state) {
    AppState app;
    CQuorDoc doc(app.sequenceDefaults().values());
    doc.OnNewDocument();
    const char *types[] = {"Major", "Minor (m)", "7th (7)", "Minor 7th (m7)"};
    for (int i = 0; i < 10000; ++i) {
        auto chord = std::make_unique<CChord>();
        // Twelve roots and four types give only 12 different pairs, since i % 4 follows from i %
        // 12.
        GetChord(i % 12, types[i % 4], &chord->voicing);
        chord->rootName = QStringLiteral("C");
        chord->typeName = QString::fromLatin1(types[i % 4]);
        chord->position = i % 2;
        doc.chords.push_back(std::move(chord));
    }
    for (auto _ : state) {
        // A new buffer for each pass, so every export starts empty; the growth of its memory is
        // part of the time.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(writeSequenceChordPro(buffer, doc, 0));
    }
}

BENCHMARK(BM_OpenAndLayOutAThousandLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelayOutOnResize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportTenThousandChordsAsChordPro)->Unit(benchmark::kMillisecond);

} // namespace
