// The exports and the reader on long sequences, in one process:
//   BM_LoadSequence     reading a 100,000-chord file (allocations per chord)
//   BM_ExportMidi       the MIDI export of those 100,000 chords
//   BM_ExportPdf        the PDF export of the same 100,000 chords (goal:
//                       at most 2 s and 3 times BM_ExportMidi)
//   BM_ExportWav        the WAV export of 200 chords of program 25 with note
//                       decay 4 (realtime_x: seconds of audio a second)
//   BM_RefuseLongWav    the WAV export of the 100,000 chords, too long for
//                       WAV: refused before rendering
//   BM_ExportMusicXml   the MusicXML export of 1,000 and 10,000 chords with their
//                       diagrams, plain and compressed (.mxl)
//   BM_ImportMusicXml   reading the 10,000-chord score back into chords
//   BM_ChordDiagramSvg  one chord diagram as an SVG image
//   BM_OpenInFreshProcess   opening the 100,000-chord file in a process of
//                       its own: peak and settled memory above that process
//                       before the open, as ratios of the file's size
//                       (goals: at most 1.2 and 0.25), and the open's time
//   BM_CommandLineExport    Quor --export-... of the 100,000 chords: the
//                       process's peak (wait4), and that above the same
//                       export of a one-chord sequence
// peak_MiB is the most memory the process held during one run above what it
// held before it (for the exports: above the loaded document), from
// /proc/self (VmHWM reset through clear_refs). The comparison with the
// FluidSynth command line is bench_wav_vs_fluidsynth.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "data/quor_doc.h"
#include "notes.h"
#include "process_memory.h"
#include "chordpanel/chord_diagram.h"
#include "sequence/midi_file_export.h"
#include "sequence/musicxml_export.h"
#include "sequence/musicxml_import.h"
#include "widgets/image_export.h"
#include "sequence/sequence_printing.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "sound/sound_font.h"
#include "zv_chord.h"

// glibc's own entry points. The replacements below have to call these, as a call to malloc from
// inside malloc would recurse without end.
extern "C" void *__libc_malloc(std::size_t);
extern "C" void *__libc_calloc(std::size_t, std::size_t);
extern "C" void *__libc_realloc(void *, std::size_t);

namespace {
// Atomic because any thread may allocate, and constant-initialised, so it is ready for allocations
// made before static constructors run.
std::atomic<long> g_allocations{0};
} // namespace

// Every allocation of the process, Qt's included, passes here.
extern "C" void *malloc(std::size_t size) {
    // Relaxed order is enough: the number is only a count and guards no other data.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void *calloc(std::size_t n, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
// A realloc counts as one allocation even if the block grows in place. The free function needs no
// replacement, since the blocks come from glibc's own allocator.
extern "C" void *realloc(void *p, std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

namespace {


// Turns the growth of the peak since resetPeak into MiB; both figures are in KiB. With 102400
// before and a high-water mark of 153600 the result is 50. Without a resetPeak first, the mark
// could still hold an earlier, higher peak.
double peakMiBSince(long rssBefore) {
    return static_cast<double>(statusKiB("VmHWM:") - rssBefore) / 1024.0;
}

// chords chords of the catalogue's types and roots, each with its own pattern.
void fill(CQuorDoc &doc, int chords, int patternLength) {
    // Files fills one document three times in a row, so fill relies on this call to start afresh
    // each time.
    doc.OnNewDocument();
    char type[50];
    for (int i = 0; i < chords; ++i) {
        auto chord = std::make_unique<CChord>();
        GetTypeName(i % GetKnownChordTypes(), type);
        GetChord(i % 12, type, &chord->voicing);
        chord->typeName = QString::fromLatin1(type);
        chord->rootName = QString::fromLatin1(music::storedNoteName(i % 12).data(), static_cast<qsizetype>(music::storedNoteName(i % 12).size()));
        // A patternLength of 0 asks for varied lengths from 1 to 64, so chord 70 gets 1 + 6 = 7; a
        // positive value is used for all chords alike.
        chord->patternLength = patternLength > 0 ? patternLength : 1 + i % 64;
        PatternGrid grid{};
        // The marked steps shift with the row as well as with the chord: in chord 0, row 0 has
        // steps 0, 3, 6 and row 1 has 2, 5, 8.
        for (std::size_t r = 0; r < grid.size(); ++r)
            for (std::size_t s = 0; s < grid[r].size(); ++s)
                grid[r][s] = (s + r + static_cast<std::size_t>(i)) % 3 == 0;
        chord->pattern = grid;
        chord->position = 0;
        doc.chords.push_back(std::move(chord));
    }
}

// The input files shared by the benchmarks, written once into a temporary directory that is
// removed when the object is destroyed. The constructor body already uses dir and state, which
// works because members are initialised before it runs.
struct Files {
    Files() {
        CQuorDoc doc(state.sequenceDefaults().values());
        fill(doc, 100000, 0);
        // Settings are assigned after fill, not before, because fill begins with a new document.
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
        // The single chord serves BM_CommandLineExport as a baseline for what the program needs
        // apart from the length of the sequence.
        fill(doc, 1, 8);
        one = dir.filePath("1.cms");
        doc.save(one);
    }
    QTemporaryDir dir;
    AppState state{QDir::tempPath()};
    QString big, small, one;
};

Files &files() {
    // The first caller pays for writing all three files, so files() has to be called before a
    // timed loop and not inside it.
    static Files f;
    return f;
}

void BM_LoadSequence(benchmark::State &st) {
    Files &f = files();
    double peak = 0;
    long allocations = 0;
    for (auto _ : st) {
        // The empty document exists before the peak is reset, so the figures cover the load alone.
        CQuorDoc doc(f.state.sequenceDefaults().values());
        const long rss = resetPeak();
        // Read after resetPeak, so that allocations made by the reset itself are not counted.
        const long before = g_allocations.load();
        if (!doc.load(f.big))
            st.SkipWithError("load failed");
        // Taken before the peak is looked up, as that lookup may allocate too. The count is that
        // of the last run, while the peak is the highest of the three.
        allocations = g_allocations.load() - before;
        peak = std::max(peak, peakMiBSince(rss));
        benchmark::DoNotOptimize(doc.chords.data());
    }
    // The divisor is the number of chords in the big file: 250,000 allocations would show as 2.5
    // per chord.
    st.counters["allocations_per_chord"] = static_cast<double>(allocations) / 100000.0;
    st.counters["peak_MiB"] = peak;
    st.counters["file_MiB"] = static_cast<double>(QFileInfo(f.big).size()) / (1 << 20);
}
BENCHMARK(BM_LoadSequence)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportMidi(benchmark::State &st) {
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    // Loaded before the loop, so the document is already part of the memory from which each
    // export's peak is measured.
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

// A practice run: the whole sequence looped three times with the metronome
// and a count-in of two bars (conductor, chords and metronome tracks). The
// peak must not grow with the chords: compare 1,000 with 10,000.
void BM_ExportMidiPracticeLoops(benchmark::State &st) {
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    // The chords are made in memory, since the lengths asked for, 1,000 and 10,000, have no file
    // in Files.
    fill(doc, static_cast<int>(st.range(0)), 0);
    PracticeSettings practice;
    practice.countInBars = 2;
    practice.metronome = true;
    practice.loop = true;
    practice.loops = 3;
    // The practice settings go in after fill, which starts a new document. Three loops of 1,000
    // chords make the export pass over 3,000 chords, besides the count-in.
    doc.extension.practice = practice;
    const QString out = f.dir.filePath("practice.mid");
    double peak = 0;
    long allocations = 0;
    for (auto _ : st) {
        const long rss = resetPeak();
        const long before = g_allocations.load();
        if (!exportSequenceMidi(doc, out))
            st.SkipWithError("export failed");
        allocations = g_allocations.load() - before;
        peak = std::max(peak, peakMiBSince(rss));
    }
    st.counters["peak_MiB"] = peak;
    // The total and not a figure per chord, so the two lengths can be compared directly to see
    // whether the count grows.
    st.counters["allocations"] = static_cast<double>(allocations);
    st.counters["file_MiB"] = static_cast<double>(QFileInfo(out).size()) / (1 << 20);
}
BENCHMARK(BM_ExportMidiPracticeLoops)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportPdf(benchmark::State &st) {
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    doc.load(f.big);
    const QString out = f.dir.filePath("100000.pdf");
    double peak = 0;
    for (auto _ : st) {
        const long rss = resetPeak();
        // The same document as in BM_ExportMidi, so that the two times can be set against each
        // other for the goal.
        if (!exportSequencePdf(doc, out))
            st.SkipWithError("export failed");
        peak = std::max(peak, peakMiBSince(rss));
    }
    st.counters["peak_MiB"] = peak;
    st.counters["file_MiB"] = static_cast<double>(QFileInfo(out).size()) / (1 << 20);
}
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExportWav(benchmark::State &st) {
    // Checked before files() is called, so a machine without a font skips this benchmark without
    // writing the inputs for it.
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
    // The length comes from the frame count at 44,100 frames a second, so 441,000 frames are 10
    // seconds. It is worked out after the loop, outside the timing.
    const double seconds = static_cast<double>(sequenceWavFrames(doc, 44100)) / 44100.0;
    st.counters["audio_s"] = seconds;
    // kIsRate divides by the elapsed time, here wall-clock time because of UseRealTime. Three runs
    // of 60 seconds of audio that take 1.5 seconds in all give 120.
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
        // Success is the error here: the run fails if the export reports success, and also if a
        // file is left at the path after the refusal.
        if (result || QFile::exists(out))
            st.SkipWithError("not refused");
        peak = std::max(peak, peakMiBSince(rss));
    }
    st.counters["peak_MiB"] = peak;
    // One more call after the timing, only to show the refusal's message as the label.
    st.SetLabel(exportSequenceWav(doc, out).message.toStdString());
}
BENCHMARK(BM_RefuseLongWav)->Unit(benchmark::kMillisecond)->Iterations(3);

// Arguments: chords, 1 for the compressed file.
void BM_ExportMusicXml(benchmark::State &st) {
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    // Each chord has a pattern length of 32, so the size of the score depends on the number of
    // chords alone.
    fill(doc, static_cast<int>(st.range(0)), 32);
    // The second argument changes nothing but the suffix; the exporter gets only the document and
    // the path, so the file name is what asks for the compressed form.
    const QString out = f.dir.filePath(st.range(1) != 0 ? "score.mxl" : "score.musicxml");
    double peak = 0;
    for (auto _ : st) {
        const long rss = resetPeak();
        if (!exportSequenceMusicXml(doc, out))
            st.SkipWithError("export failed");
        peak = std::max(peak, peakMiBSince(rss));
    }
    st.counters["peak_MiB"] = peak;
    st.counters["file_MiB"] = static_cast<double>(QFileInfo(out).size()) / (1 << 20);
}
BENCHMARK(BM_ExportMusicXml)
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ImportMusicXml(benchmark::State &st) {
    Files &f = files();
    CQuorDoc doc(f.state.sequenceDefaults().values());
    fill(doc, 10000, 32);
    const QString score = f.dir.filePath("import.musicxml");
    // The score is written once before the loop, so only the reading is timed.
    exportSequenceMusicXml(doc, score);
    for (auto _ : st) {
        CQuorDoc back(f.state.sequenceDefaults().values());
        QStringList notices;
        // The number of chords is compared too, so an import that reports success but loses chords
        // does not pass as a good run.
        if (!importMusicXmlFile(score, back, notices) || back.chords.size() != 10000)
            st.SkipWithError("import failed");
    }
}
BENCHMARK(BM_ImportMusicXml)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ChordDiagramSvg(benchmark::State &st) {
    ChordVoicing block{};
    GetChord(5, "Major", &block);
    ChordDiagramInput input;
    input.position = block.positions[0];
    input.showBarre = 1;
    // The picture is built once outside the loop; what is timed is turning it into SVG text.
    const Picture picture = chordDiagramPicture(input, false, QStringLiteral("F Major"));
    qsizetype bytes = 0;
    for (auto _ : st) {
        const QByteArray svg = pictureSvg(picture);
        bytes = svg.size();
        benchmark::DoNotOptimize(svg.constData());
    }
    st.counters["svg_KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ChordDiagramSvg)->Unit(benchmark::kMicrosecond);

// Runs program with arguments and waits: its exit status, its time and
// what it printed (the peak comes from bench_exports_child --measure).
struct Run {
    // Stays -1 if the process could not be started or was ended by a signal.
    int status = -1;
    // Not set by runProcess: BM_CommandLineExport fills it from what the measuring child prints.
    long peakKiB = 0;
    double seconds = 0;
    QByteArray output;
};
// Starts the program with its standard output on a pipe, reads that until it ends, then waits for
// the exit. Standard error is not redirected and so does not appear in the output.
Run runProcess(const QByteArray &program, const QList<QByteArray> &arguments, const QList<QByteArray> &environment = {}) {
    // The program's path is also argv[0]. The pointers refer to the caller's byte arrays, which
    // have to live until posix_spawn returns; the casts are needed only because its signature
    // takes char pointers.
    std::vector<char *> argv{const_cast<char *>(program.constData())};
    for (const QByteArray &a : arguments)
        argv.push_back(const_cast<char *>(a.constData()));
    // Both lists must end with a null pointer, as posix_spawn is given no lengths.
    argv.push_back(nullptr);
    std::vector<QByteArray> envStore;
    for (char **e = environ; *e != nullptr; ++e)
        envStore.emplace_back(*e);
    for (const QByteArray &e : environment)
        envStore.push_back(e);
    // Pointers are taken only when envStore is complete, since adding to it may move its elements.
    std::vector<char *> envp;
    for (QByteArray &e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    int out[2];
    Run run;
    if (::pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the write end becomes standard output, and the read end, of no use there, is
    // closed.
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QElapsedTimer clock;
    // Started before the spawn and read after the wait, so seconds covers the start and the exit
    // of the process too.
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    // The parent has to close its own write end as well: while a copy stays open, the read loop
    // below would never see the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    char buffer[4096];
    // Reads until the end of the output or an error, and does so before waiting: a child that
    // fills the pipe blocks until somebody reads, so waiting first could hang both.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void BM_OpenInFreshProcess(benchmark::State &st) {
    Files &f = files();
    const double fileKiB = static_cast<double>(QFileInfo(f.big).size()) / 1024.0;
    double peak = 0, settled = 0, ms = 0;
    for (auto _ : st) {
        // The child prints five figures on one line: memory before the open, peak and settled
        // memory in KiB, the time in ms, and the number of chords.
        const Run run = runProcess(QUOR_BENCH_CHILD, {"--open-only", QFile::encodeName(f.big)});
        const QList<QByteArray> figures = run.output.trimmed().split(' ');
        // The number of figures is tested before the fifth is read, so short or empty output ends
        // the benchmark instead of indexing past the list.
        if (run.status != 0 || figures.size() != 5 || figures[4].toLong() != 100000) {
            st.SkipWithError("the open failed");
            return;
        }
        const double before = figures[0].toDouble();
        // Subtracts what the child held before the open and keeps the worst run: 20,000 before and
        // 70,000 at the peak count as 50,000 KiB.
        peak = std::max(peak, figures[1].toDouble() - before);
        settled = std::max(settled, figures[2].toDouble() - before);
        ms = std::max(ms, figures[3].toDouble());
    }
    st.counters["file_MiB"] = fileKiB / 1024.0;
    st.counters["peak_MiB"] = peak / 1024.0;
    st.counters["settled_MiB"] = settled / 1024.0;
    // Both sides are in KiB, so the quotient is the plain ratio: 50,000 KiB for a file of 40,000
    // KiB gives 1.25.
    st.counters["peak_per_file"] = peak / fileKiB;
    st.counters["settled_per_file"] = settled / fileKiB;
    // The child's own timing of the open, whereas the benchmark's time also includes starting and
    // ending the process.
    st.counters["open_ms"] = ms;
}
// Wall-clock time is needed because the work happens in a child process, whose CPU time is not
// part of this one's.
BENCHMARK(BM_OpenInFreshProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CommandLineExport(benchmark::State &st, const char *option, const char *suffix) {
    Files &f = files();
    QTemporaryDir home;
    const QList<QByteArray> environment = {
        "HOME=" + QFile::encodeName(home.path()), "TMPDIR=" + QFile::encodeName(home.path()),
        "XDG_RUNTIME_DIR=" + QFile::encodeName(home.path()), "QT_QPA_PLATFORM=offscreen"};
    const QByteArray out = QFile::encodeName(f.dir.filePath(QStringLiteral("out.") + QLatin1String(suffix)));
    // The child runs the program and prints two figures, the program's exit status and its peak in
    // KiB. They replace the status of the child itself; output of another shape gives -1 and 0.
    const auto exportOf = [&](const QString &sequence) {
        Run run = runProcess(QUOR_BENCH_CHILD, {"--measure", QUOR_PROGRAM, option, QFile::encodeName(sequence), out}, environment);
        const QList<QByteArray> figures = run.output.trimmed().split(' ');
        run.status = figures.size() == 2 ? figures[0].toInt() : -1;
        run.peakKiB = figures.size() == 2 ? figures[1].toLong() : 0;
        return run;
    };
    // Run once before the loop, so the baseline is not timed. It writes to the same output path as
    // the long export, which comes after it.
    const Run one = exportOf(f.one);
    double peak = 0, seconds = 0, most = 0;
    int status = 0;
    for (auto _ : st) {
        const Run run = exportOf(f.big);
        status = run.status;
        most = std::max(most, static_cast<double>(run.peakKiB) / 1024.0);
        // What the length of the sequence adds: a peak of 300 MiB against 120 MiB for one chord
        // gives 180.
        peak = std::max(peak, static_cast<double>(run.peakKiB - one.peakKiB) / 1024.0);
        seconds = std::max(seconds, run.seconds);
    }
    st.counters["peak_MiB"] = most;
    st.counters["above_one_chord_MiB"] = peak;
    st.counters["one_chord_peak_MiB"] = static_cast<double>(one.peakKiB) / 1024.0;
    // The status is reported as a counter and does not fail the benchmark, so the refused WAV
    // export can be measured like the others.
    st.counters["exit"] = status;
    st.counters["s"] = seconds;
}
// The first argument after the function names the case; the other two arrive as option and suffix.
// Each case makes one timed export, besides the baseline with one chord.
BENCHMARK_CAPTURE(BM_CommandLineExport, midi, "--export-midi", "mid")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_CommandLineExport, pdf, "--export-pdf", "pdf")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_CommandLineExport, musicxml, "--export-musicxml", "musicxml")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_CommandLineExport, chordpro, "--export-chordpro", "cho")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
// Refused: 100,000 chords play longer than a WAV file holds.
BENCHMARK_CAPTURE(BM_CommandLineExport, wav, "--export-wav", "wav")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
