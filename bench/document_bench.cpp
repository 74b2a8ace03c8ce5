// Load and save of a sequence of 10,000 chords, from and to a file and in
// memory alone.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "data/archive.h"
#include "data/quor_doc.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"

namespace {

constexpr int kChords = 10000;
const char *const kRoots[] = {"C",      "C#\\Db", "D",      "D#\\Eb", "E",      "F",
                              "F#\\Gb", "G",      "G#\\Ab", "A",      "A#\\Bb", "B"};

// Builds the same chords on each call: type, root, pattern length, pattern and position all follow
// from the index. Chord 13, for example, has root 1, pattern length 14 and position 5.
void fill(CQuorDoc &doc) {
    doc.OnNewDocument();
    char type[50];
    for (int i = 0; i < kChords; ++i) {
        auto chord = std::make_unique<CChord>();
        GetTypeName(i % GetKnownChordTypes(), type);
        GetChord(i % 12, type, &chord->voicing);
        chord->typeName = QString::fromLatin1(type);
        chord->rootName = QString::fromLatin1(kRoots[i % 12]);
        chord->patternLength = 1 + i % 64;
        PatternGrid grid{};
        for (auto &row : grid) {
            for (std::size_t s = 0; s < row.size(); ++s) {
                // Marks every third step, shifted by the chord's index: chord 0 gets steps 0, 3, 6
                // and so on, chord 1 gets 2, 5, 8. All rows of one chord are alike.
                row[s] = (s + static_cast<std::size_t>(i)) % 3 == 0;
            }
        }
        chord->pattern = grid;
        chord->position = i % 8;
        doc.chords.push_back(std::move(chord));
    }
}

struct Fixture {
    Fixture() : doc(state.sequenceDefaults().values()) {
        fill(doc);
        path = QDir(dir.path()).filePath("bench.cms");
        doc.save(path);
    }
    QTemporaryDir dir;
    // Must stay declared before doc, whose constructor takes its default values from this state;
    // members are built in the order of declaration.
    AppState state{QDir::tempPath()};
    CQuorDoc doc;
    QString path;
};

Fixture &fixture() {
    // Built on the first call and then shared by the four benchmarks, which call fixture() before
    // their loops so that filling and the first save are not timed.
    static Fixture f;
    return f;
}

void BM_SaveSequenceFile(benchmark::State &st) {
    Fixture &f = fixture();
    for (auto _ : st) {
        if (!f.doc.save(f.path)) {
            st.SkipWithError("save failed");
        }
    }
    // The size is read after the loop; the save rewrites the same path that the load benchmark
    // reads.
    st.SetBytesProcessed(st.iterations() * QFileInfo(f.path).size());
}

void BM_LoadSequenceFile(benchmark::State &st) {
    Fixture &f = fixture();
    for (auto _ : st) {
        // A new document for each run, so building it and freeing its 10,000 chords count towards
        // the time.
        CQuorDoc doc(f.state.sequenceDefaults().values());
        if (!doc.load(f.path) || doc.chords.size() != kChords) {
            st.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(doc.chords.data());
    }
    st.SetBytesProcessed(st.iterations() * QFileInfo(f.path).size());
}

void BM_StoreSequenceInMemory(benchmark::State &st) {
    Fixture &f = fixture();
    for (auto _ : st) {
        ArchiveWriter ar;
        f.doc.Serialize(ar);
        benchmark::DoNotOptimize(ar.data().data());
    }
}

void BM_ReadSequenceInMemory(benchmark::State &st) {
    Fixture &f = fixture();
    ArchiveWriter ar;
    f.doc.Serialize(ar);
    // The bytes are made once, outside the timing; each iteration puts a new reader at their
    // start.
    const QByteArray bytes = ar.take();
    for (auto _ : st) {
        CQuorDoc doc(f.state.sequenceDefaults().values());
        ArchiveReader in(bytes);
        if (!doc.Serialize(in)) {
            st.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(doc.chords.data());
    }
}

} // namespace

BENCHMARK(BM_SaveSequenceFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSequenceFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreSequenceInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSequenceInMemory)->Unit(benchmark::kMillisecond);
