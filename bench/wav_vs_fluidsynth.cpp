// The WAV export against the FluidSynth command line on the same MIDI file,
// in the same run: a 200-chord sequence of program 25 with note decay 4 is
// saved and exported to MIDI; then, alternating, "Quor --export-wav" renders
// the sequence and "fluidsynth -F" the MIDI file, with the same SoundFont,
// sample rate and gain. Prints the median wall time, CPU time (all threads)
// and peak memory of each process, the speed ratio, the seconds of audio
// each writes for a second of CPU time and their ratio, and the RMS levels of the two renders over the
// export's length (they should sound the same: within 1 %). Without the fluidsynth program (Debian
// package fluidsynth) only Quor is timed.
//   bench_wav_vs_fluidsynth [RUNS] [CHORDS]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "data/quor_doc.h"
#include "sequence/midi_file_export.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "sound/sound_font.h"
#include "zv_chord.h"

extern char **environ;

namespace {

struct Run {
    double seconds = -1;
    double cpuSeconds = 0; // user and system, all threads
    double peakMiB = 0;
};

Run run(std::vector<std::string> args) {
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Run result;
    if (spawned != 0)
        return result;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        const auto secondsOf = [](const timeval &t) {
            return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6;
        };
        result.cpuSeconds = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
    }
    return result;
}

// RMS over the first seconds (all when 0) of a 16-bit PCM file at 44.1 kHz
// stereo (after its 44-byte header), and its whole length in seconds.
std::pair<double, double> rmsOf(const QString &path, double seconds = 0) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 44)
        return {0, 0};
    const QByteArray bytes = file.readAll();
    double sum = 0;
    const qsizetype all = (bytes.size() - 44) / 2;
    const qsizetype samples = seconds > 0 ? std::min(all, static_cast<qsizetype>(seconds * 44100) * 2) : all;
    for (qsizetype i = 0; i < samples; ++i) {
        const double v = qFromLittleEndian<qint16>(bytes.constData() + 44 + 2 * i) / 32768.0;
        sum += v * v;
    }
    return {std::sqrt(sum / static_cast<double>(samples)), static_cast<double>(all) / 2 / 44100};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void fill(CQuorDoc &doc, int chords) {
    static const char *const roots[] = {"C",      "C#\\Db", "D",      "D#\\Eb", "E",      "F",
                                        "F#\\Gb", "G",      "G#\\Ab", "A",      "A#\\Bb", "B"};
    doc.OnNewDocument();
    char type[50];
    for (int i = 0; i < chords; ++i) {
        auto chord = std::make_unique<CChord>();
        GetTypeName(i % 8, type); // the common types
        GetChord(i % 12, type, &chord->voicing);
        chord->typeName = QString::fromLatin1(type);
        chord->rootName = QString::fromLatin1(roots[i % 12]);
        chord->patternLength = 8;
        PatternGrid grid{};
        for (std::size_t r = 0; r < grid.size(); ++r)
            for (std::size_t s = 0; s < grid[r].size(); ++s)
                grid[r][s] = (s + r + static_cast<std::size_t>(i)) % 3 == 0;
        chord->pattern = grid;
        doc.chords.push_back(std::move(chord));
    }
    doc.settings.instrument = 25;
    doc.settings.noteDecay = 4;
    doc.settings.speed = 10;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int chords = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const QString quor = QDir(QCoreApplication::applicationDirPath()).filePath("Quor");
    const QString soundFont = findSoundFont({});
    if (soundFont.isEmpty()) {
        std::printf("skipped: no General MIDI SoundFont\n");
        return 0;
    }
    const QString fluidsynth = QStandardPaths::findExecutable(QStringLiteral("fluidsynth"));
    QTemporaryDir dir;
    AppState state{dir.path()};
    CQuorDoc doc(state.sequenceDefaults().values());
    fill(doc, chords);
    const QString cms = dir.filePath("seq.cms"), mid = dir.filePath("seq.mid");
    const QString ours = dir.filePath("quor.wav"), theirs = dir.filePath("fluidsynth.wav");
    if (!doc.save(cms) || !exportSequenceMidi(doc, mid)) {
        std::printf("failed: the sequence could not be written\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QUOR_SOUNDFONT", soundFont.toLocal8Bit());

    std::vector<double> quorTimes, quorPeaks, fluidTimes, fluidPeaks, quorCpu, fluidCpu;
    for (int i = 0; i < runs; ++i) {
        const Run q = run({quor.toStdString(), "--export-wav", cms.toStdString(), ours.toStdString()});
        if (q.seconds < 0) {
            std::printf("failed: Quor --export-wav\n");
            return 1;
        }
        quorTimes.push_back(q.seconds);
        quorPeaks.push_back(q.peakMiB);
        quorCpu.push_back(q.cpuSeconds);
        if (fluidsynth.isEmpty())
            continue;
        const Run f = run({fluidsynth.toStdString(), "-n", "-i", "-q", "-r", "44100", "-g",
                           std::to_string(fullVolumeGain), "-O", "s16", "-T", "wav", "-F",
                           theirs.toStdString(), soundFont.toStdString(), mid.toStdString()});
        if (f.seconds < 0) {
            std::printf("failed: fluidsynth -F\n");
            return 1;
        }
        fluidTimes.push_back(f.seconds);
        fluidPeaks.push_back(f.peakMiB);
        fluidCpu.push_back(f.cpuSeconds);
    }
    const auto [quorRms, quorLength] = rmsOf(ours);
    std::printf("%d chords, program 25, note decay 4: %.1f s of audio, %s\n", chords, quorLength,
                qPrintable(soundFont));
    std::printf(
        "Quor --export-wav   median %.2f s  (%.1f x real time), %.2f CPU s, peak %.1f MiB, RMS %.5f\n",
        median(quorTimes), quorLength / median(quorTimes), median(quorCpu), median(quorPeaks), quorRms);
    if (fluidsynth.isEmpty()) {
        std::printf("fluidsynth: not installed (Debian package fluidsynth): no comparison\n");
        return 0;
    }
    // The command line renders on after the file's end until its voices are
    // quiet: the levels are compared over the length of the export.
    const auto [fluidRms, fluidLength] = rmsOf(theirs, quorLength);
    std::printf(
        "fluidsynth -F       median %.2f s  (%.1f x real time), %.2f CPU s, peak %.1f MiB, RMS %.5f over "
        "the export's length (its file: %.1f s)\n",
        median(fluidTimes), fluidLength / median(fluidTimes), median(fluidCpu), median(fluidPeaks), fluidRms,
        fluidLength);
    std::printf(
        "speed ratio %.2f (Quor faster by that factor), RMS difference %.2f %%, %d alternating runs each\n",
        median(fluidTimes) / median(quorTimes), 100.0 * std::abs(quorRms - fluidRms) / fluidRms, runs);
    // Per CPU second: seconds of audio written for each second of CPU time,
    // the command line's longer file counted as it is (goal: at least 1.3).
    std::printf("audio per CPU second: Quor %.1f s, fluidsynth %.1f s, ratio %.2f\n",
                quorLength / median(quorCpu), fluidLength / median(fluidCpu),
                (quorLength / median(quorCpu)) / (fluidLength / median(fluidCpu)));
    return 0;
}
