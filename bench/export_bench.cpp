// The exports and the reader on long sequences, in one process:
//   BM_LoadSequence     reading a 100,000-chord file (allocations per chord)
//   BM_ExportMidi       the MIDI export of those 100,000 chords
//   BM_ExportPdf        the PDF export of the same 100,000 chords (goal:
//                       at most 2 s and 3 times BM_ExportMidi)
//   BM_ExportWav        the WAV export of 200 chords of program 25 with note
//                       decay 4 (realtime_x: seconds of audio a second)
//   BM_RefuseLongWav    the WAV export of the 100,000 chords, too long for
//                       WAV: refused before rendering
// peak_MiB is the most memory the process held during one run above what it
// held before it (for the exports: above the loaded document), from
// /proc/self (VmHWM reset through clear_refs). The comparison with the
// FluidSynth command line is bench_wav_vs_fluidsynth.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "data/quor_doc.h"
#include "sequence/midi_file_export.h"
#include "sequence/sequence_printing.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "sound/sound_font.h"
#include "zv_chord.h"

extern "C" void *__libc_malloc(std::size_t);
extern "C" void *__libc_calloc(std::size_t, std::size_t);
extern "C" void *__libc_realloc(void *, std::size_t);

namespace {
std::atomic<long> g_allocations{0};
} // namespace

// Every allocation of the process, Qt's included, passes here.
extern "C" void *malloc(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void *calloc(std::size_t n, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void *realloc(void *p, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {

const char *const kRoots[] = {"C",      "C#\\Db", "D",      "D#\\Eb", "E",      "F",
                              "F#\\Gb", "G",      "G#\\Ab", "A",      "A#\\Bb", "B"};

long statusKiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field)))
                .trimmed()
                .split(' ')
                .value(0)
                .toLong();
    }
    return -1;
}

// Forgets the high-water mark, so that VmHWM counts from now.
long resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return statusKiB("VmRSS:");
}

double peakMiBSince(long rssBefore) {
    return static_cast<double>(statusKiB("VmHWM:") - rssBefore) / 1024.0;
}

// chords chords of the catalogue's types and roots, each with its own pattern.
void fill(CQuorDoc &doc, int chords, int patternLength) {
    doc.OnNewDocument();
    char type[50];
    for (int i = 0; i < chords; ++i) {
        auto chord = std::make_unique<CChord>();
        GetTypeName(i % GetKnownChordTypes(), type);
        GetChord(i % 12, type, &chord->voicing);
        chord->typeName = QString::fromLatin1(type);
        chord->rootName = QString::fromLatin1(kRoots[i % 12]);
        chord->patternLength = patternLength > 0 ? patternLength : 1 + i % 64;
        PatternGrid grid{};
        for (std::size_t r = 0; r < grid.size(); ++r)
            for (std::size_t s = 0; s < grid[r].size(); ++s)
                grid[r][s] = (s + r + static_cast<std::size_t>(i)) % 3 == 0;
        chord->pattern = grid;
        chord->position = 0;
        doc.chords.push_back(std::move(chord));
    }
}

struct Files {
    Files() {
        CQuorDoc doc(state.sequenceDefaults().values());
        fill(doc, 100000, 0);
        doc.settings.noteDecay = 4;
        doc.settings.instrument = 25;
        big = dir.filePath("100000.cms");
        doc.save(big);
        fill(doc, 200, 8);
        doc.settings.noteDecay = 4;
        doc.settings.instrument = 25;
        doc.settings.speed = 10;
        small = dir.filePath("200.cms");
        doc.save(small);
    }
    QTemporaryDir dir;
    AppState state{QDir::tempPath()};
    QString big, small;
};

Files &files() {
    static Files f;
    return f;
}

void BM_LoadSequence(benchmark::State &st) {
    Files &f = files();
    double peak = 0;
    long allocations = 0;
    for (auto _ : st) {
        CQuorDoc doc(f.state.sequenceDefaults().values());
        const long rss = resetPeak();
        const long before = g_allocations.load();
        if (!doc.load(f.big))
            st.SkipWithError("load failed");
        allocations = g_allocations.load() - before;
        peak = std::max(peak, peakMiBSince(rss));
        benchmark::DoNotOptimize(doc.chords.data());
    }
    st.counters["allocations_per_chord"] = static_cast<double>(allocations) / 100000.0;
    st.counters["peak_MiB"] = peak;
    st.counters["file_MiB"] = static_cast<double>(QFileInfo(f.big).size()) / (1 << 20);
}
BENCHMARK(BM_LoadSequence)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportMidi(benchmark::State &st) {
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    doc.load(f.big);
    const QString out = f.dir.filePath("100000.mid");
    double peak = 0;
    for (auto _ : st) {
        const long rss = resetPeak();
        if (!exportSequenceMidi(doc, out))
            st.SkipWithError("export failed");
        peak = std::max(peak, peakMiBSince(rss));
    }
    st.counters["peak_MiB"] = peak;
    st.counters["file_MiB"] = static_cast<double>(QFileInfo(out).size()) / (1 << 20);
}
BENCHMARK(BM_ExportMidi)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportPdf(benchmark::State &st) {
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    doc.load(f.big);
    const QString out = f.dir.filePath("100000.pdf");
    double peak = 0;
    for (auto _ : st) {
        const long rss = resetPeak();
        if (!exportSequencePdf(doc, out))
            st.SkipWithError("export failed");
        peak = std::max(peak, peakMiBSince(rss));
    }
    st.counters["peak_MiB"] = peak;
    st.counters["file_MiB"] = static_cast<double>(QFileInfo(out).size()) / (1 << 20);
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportWav(benchmark::State &st) {
    if (findSoundFont({}).isEmpty()) {
        st.SkipWithError("no General MIDI SoundFont");
        return;
    }
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    doc.load(f.small);
    const QString out = f.dir.filePath("200.wav");
    double peak = 0;
    for (auto _ : st) {
        const long rss = resetPeak();
        if (!exportSequenceWav(doc, out))
            st.SkipWithError("export failed");
        peak = std::max(peak, peakMiBSince(rss));
    }
    const double seconds = static_cast<double>(sequenceWavFrames(doc, 44100)) / 44100.0;
    st.counters["audio_s"] = seconds;
    st.counters["realtime_x"] =
        benchmark::Counter(seconds * static_cast<double>(st.iterations()), benchmark::Counter::kIsRate);
    st.counters["peak_MiB"] = peak;
}
BENCHMARK(BM_ExportWav)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RefuseLongWav(benchmark::State &st) {
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    doc.load(f.big);
    const QString out = f.dir.filePath("100000.wav");
    double peak = 0;
    for (auto _ : st) {
        const long rss = resetPeak();
        const FileResult result = exportSequenceWav(doc, out);
        if (result || QFile::exists(out))
            st.SkipWithError("not refused");
        peak = std::max(peak, peakMiBSince(rss));
    }
    st.counters["peak_MiB"] = peak;
    st.SetLabel(exportSequenceWav(doc, out).message.toStdString());
}
BENCHMARK(BM_RefuseLongWav)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
