#include "sequence/midi_file_export.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "data/quor_doc.h"
#include "sequence/chordpro_export.h"
#include "sequence/sequence_events.h"
#include "settings/app_state.h"
#include "settings/sequence_defaults_store.h"
#include "sound/audio_renderer.h"
#include "sound/wav_file.h"

namespace {

// A MIDI file's variable-length number: seven bits a byte, the high bit set
// on every byte but the last. Returns its byte count (1..5).
int putVariableLength(char *out, std::uint32_t value) {
    std::array<char, 5> reversed{};
    int count = 0;
    reversed[static_cast<std::size_t>(count++)] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0)
        reversed[static_cast<std::size_t>(count++)] = static_cast<char>(0x80 | (value & 0x7F));
    for (int i = 0; i < count; ++i)
        out[i] = reversed[static_cast<std::size_t>(count - 1 - i)];
    return count;
}

// After the closing reset; the reset itself cuts every sound.
constexpr std::chrono::milliseconds kWavTail{250};
constexpr int kWavSampleRate = 44100;

// Data bytes that follow a status byte.
int dataBytes(int status) {
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    default:
        return 2;
    }
}

FileResult noChords() {
    return FileResult::failure(QStringLiteral("The sequence has no chords to export."));
}

FileResult noNotes() {
    return FileResult::failure(QString::fromLatin1(kNoNotesToPlayMessage));
}

// Encodes the track of events that arrive in time order, each as it comes,
// into sink(const char *, qsizetype): the tempo, the channel messages, the
// note-offs of a reset and the end of the track.
template <typename Sink> class TrackEncoder {
public:
    explicit TrackEncoder(Sink &sink) : m_sink(sink) {
        // Tempo: one tick is one millisecond.
        const char tempo[] = {0,
                              '\xFF',
                              '\x51',
                              3,
                              static_cast<char>((kMidiFileTempo >> 16) & 0xFF),
                              static_cast<char>((kMidiFileTempo >> 8) & 0xFF),
                              static_cast<char>(kMidiFileTempo & 0xFF)};
        m_sink(tempo, 7);
    }

    void add(const TimedMidiEvent &event) {
        m_end = std::max(m_end, event.time);
        if (event.kind == MidiEventKind::Volume)
            return;
        if (event.kind == MidiEventKind::Reset) {
            for (int channel = 0; channel < 16; ++channel) {
                for (int note = 0; note < 128; ++note) {
                    if (!m_sounding[channel][note])
                        continue;
                    m_sounding[channel][note] = false;
                    message(event.time, 0x80 | channel, note, kSequenceVelocity, 3);
                }
            }
            return;
        }
        const int status = shortStatus(event.word);
        if (status < 0x80 || status >= 0xF0)
            return; // not a channel message
        const int channel = status & 0x0F;
        const int data1 = shortData1(event.word) & 0x7F;
        const int data2 = shortData2(event.word) & 0x7F;
        if ((status & 0xF0) == 0x90 && data2 > 0)
            m_sounding[channel][data1] = true;
        else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90)
            m_sounding[channel][data1] = false;
        message(event.time, status, data1, data2, 1 + dataBytes(status));
    }

    // The end of the track, at the last event.
    void finish() {
        std::array<char, 8> bytes{};
        const int n = putDelta(bytes.data(), m_end);
        bytes[static_cast<std::size_t>(n)] = '\xFF';
        bytes[static_cast<std::size_t>(n + 1)] = '\x2F';
        bytes[static_cast<std::size_t>(n + 2)] = 0;
        m_sink(bytes.data(), n + 3);
    }

private:
    // Writes the time's delta as a variable-length number; its byte count.
    int putDelta(char *out, std::chrono::nanoseconds time) {
        const auto tick = static_cast<std::uint32_t>(
            std::max<std::int64_t>(0, std::chrono::round<std::chrono::milliseconds>(time).count()));
        const std::uint32_t value = tick - std::min(tick, m_lastTick);
        m_lastTick = std::max(tick, m_lastTick);
        return putVariableLength(out, value);
    }

    void message(std::chrono::nanoseconds time, int status, int data1, int data2, int size) {
        std::array<char, 8> bytes{};
        const int n = putDelta(bytes.data(), time);
        bytes[static_cast<std::size_t>(n)] = static_cast<char>(status);
        bytes[static_cast<std::size_t>(n + 1)] = static_cast<char>(data1);
        bytes[static_cast<std::size_t>(n + 2)] = static_cast<char>(data2);
        m_sink(bytes.data(), n + size);
    }

    Sink &m_sink;
    std::uint32_t m_lastTick = 0;
    std::chrono::nanoseconds m_end{0};
    // Which notes sound on which channel, to close them at a reset.
    std::array<std::array<bool, 128>, 16> m_sounding{};
};

// Runs the events of next(TimedMidiEvent &) through an encoder into sink.
template <typename Next, typename Sink> void encodeTrack(Next next, Sink &sink) {
    TrackEncoder<Sink> encoder(sink);
    TimedMidiEvent event;
    while (next(event))
        encoder.add(event);
    encoder.finish();
}

// The file's header with the length of its one track.
std::array<char, 22> fileHeader(std::uint32_t trackBytes) {
    std::array<char, 22> h{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, 'M', 'T', 'r', 'k', 0, 0, 0, 0};
    h[12] = static_cast<char>(kMidiFileDivision >> 8);
    h[13] = static_cast<char>(kMidiFileDivision & 0xFF);
    for (std::size_t i = 0; i < 4; ++i)
        h[18 + i] = static_cast<char>((trackBytes >> (24 - 8 * i)) & 0xFF);
    return h;
}

struct ByteCounter {
    qint64 bytes = 0;
    void operator()(const char *, qsizetype n) { bytes += n; }
};

// Gathers the bytes into blocks of 64 KiB for the file.
class BlockedFileSink {
public:
    explicit BlockedFileSink(SafeFileWriter &file) : m_file(file) {}
    void operator()(const char *data, qsizetype n) {
        if (m_used + n > static_cast<qsizetype>(m_block.size()))
            flush();
        std::memcpy(m_block.data() + m_used, data, static_cast<std::size_t>(n));
        m_used += n;
    }
    void flush() {
        m_file.write(QByteArrayView(m_block.data(), m_used));
        m_used = 0;
    }

private:
    SafeFileWriter &m_file;
    std::array<char, 1 << 16> m_block{};
    qsizetype m_used = 0;
};


// The exported file counts in ticks of a step's fraction, so every step
// falls on a whole tick at any tempo: a beat is a quarter note in x/4 and
// an eighth in x/8, a step an eighth of it.
int ticksPerStep(TimeSignature signature) {
    return signature.unit == 8 ? kPracticeMidiDivision / 16 : kPracticeMidiDivision / 8;
}

// Microseconds a quarter note at a tempo of the signature's beats.
std::uint32_t microsecondsPerQuarter(double tempo, TimeSignature signature) {
    return static_cast<std::uint32_t>(std::llround((signature.unit == 8 ? 120e6 : 60e6) / tempo));
}

// Writes a track's events at absolute ticks: meta events, channel messages
// and the end of the track.
template <typename Sink> class TickTrackWriter {
public:
    explicit TickTrackWriter(Sink &sink) : m_sink(sink) {}

    void meta(std::int64_t tick, int type, QByteArrayView data) {
        std::array<char, 16> bytes{};
        int n = putDelta(bytes.data(), tick);
        bytes[static_cast<std::size_t>(n++)] = '\xFF';
        bytes[static_cast<std::size_t>(n++)] = static_cast<char>(type);
        n += putVariableLength(bytes.data() + n, static_cast<std::uint32_t>(data.size()));
        m_sink(bytes.data(), n);
        if (!data.isEmpty())
            m_sink(data.data(), data.size());
    }
    void channel(std::int64_t tick, std::uint32_t word) {
        const int status = shortStatus(word);
        const int channel = status & 0x0F;
        const int data1 = shortData1(word) & 0x7F;
        const int data2 = shortData2(word) & 0x7F;
        if ((status & 0xF0) == 0x90 && data2 > 0)
            m_sounding[static_cast<std::size_t>(channel)][static_cast<std::size_t>(data1)] = true;
        else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90)
            m_sounding[static_cast<std::size_t>(channel)][static_cast<std::size_t>(data1)] = false;
        std::array<char, 8> bytes{};
        int n = putDelta(bytes.data(), tick);
        bytes[static_cast<std::size_t>(n++)] = static_cast<char>(status);
        bytes[static_cast<std::size_t>(n++)] = static_cast<char>(data1);
        if (dataBytes(status) == 2)
            bytes[static_cast<std::size_t>(n++)] = static_cast<char>(data2);
        m_sink(bytes.data(), n);
    }
    // What a reset does to the track's notes: a note-off for each one sounding.
    void reset(std::int64_t tick) {
        for (int channel = 0; channel < 16; ++channel) {
            for (int note = 0; note < 128; ++note) {
                if (m_sounding[static_cast<std::size_t>(channel)][static_cast<std::size_t>(note)])
                    noteOff(tick, channel, note);
            }
        }
    }
    void end(std::int64_t tick) { meta(tick, 0x2F, {}); }

private:
    void noteOff(std::int64_t tick, int to, int note) {
        channel(tick, packShortMessage(0x80 | to, note, to == kMetronomeChannel ? 0 : kSequenceVelocity));
    }
    int putDelta(char *out, std::int64_t tick) {
        const auto at = static_cast<std::uint32_t>(std::clamp<std::int64_t>(tick, 0, 0xFFFFFFF));
        const std::uint32_t delta = at - std::min(at, m_lastTick);
        m_lastTick = std::max(at, m_lastTick);
        return putVariableLength(out, delta);
    }

    Sink &m_sink;
    std::uint32_t m_lastTick = 0;
    std::array<std::array<bool, 128>, 16> m_sounding{};
};

// The conductor track: the tempo and the time signature at 0, a tempo
// wherever the trainer changes it, a marker with each chord's name at its
// first step, the end with the closing reset.
template <typename Sink> void encodeConductor(const CQuorDoc &doc, const PracticePlan &plan, Sink &sink) {
    TickTrackWriter<Sink> track(sink);
    const TimeSignature signature = doc.timeSignature();
    const int perStep = ticksPerStep(signature);
    const auto tempoAt = [&](std::int64_t tick, double tempo) {
        const std::uint32_t us = microsecondsPerQuarter(tempo, signature);
        const char bytes[3] = {static_cast<char>(us >> 16), static_cast<char>(us >> 8), static_cast<char>(us)};
        track.meta(tick, 0x51, QByteArrayView(bytes, 3));
    };
    PracticeTimeline timeline(plan, plan.loop ? plan.loopFirstStep : 0);
    tempoAt(0, timeline.tempo());
    int power = 0;
    while ((1 << power) < signature.unit)
        ++power;
    const char metre[4] = {static_cast<char>(signature.beats), static_cast<char>(power),
                           static_cast<char>(signature.unit == 8 ? 12 : 24), 8};
    track.meta(0, 0x58, QByteArrayView(metre, 4));

    // Where each chord's steps start, walked in step order.
    std::size_t chord = 0;
    int chordStart = 0;
    const auto seek = [&](int step) {
        chord = 0;
        chordStart = 0;
        while (chord < doc.chords.size() &&
               chordStart + std::clamp(doc.chords[chord]->patternLength, 0, kPatternSteps) <= step)
            chordStart += std::clamp(doc.chords[chord++]->patternLength, 0, kPatternSteps);
    };
    int lastStep = -1;
    for (std::int64_t tick = 1;; ++tick) {
        const PracticeTimeline::Tick t = timeline.next();
        if (t.end) {
            track.end(tick * perStep);
            return;
        }
        if (t.step >= 0) {
            if (t.step != lastStep + 1)
                seek(t.step);
            while (chord < doc.chords.size() &&
                   chordStart + std::clamp(doc.chords[chord]->patternLength, 0, kPatternSteps) <= t.step)
                chordStart += std::clamp(doc.chords[chord++]->patternLength, 0, kPatternSteps);
            if (t.step == chordStart && chord < doc.chords.size())
                track.meta(tick * perStep, 0x06, chordSymbolOf(*doc.chords[chord]).toUtf8());
            lastStep = t.step;
        }
        if (t.tempoChanged)
            tempoAt(tick * perStep, timeline.tempo());
    }
}

// The chords' track (the program change and channel 1) or the metronome's
// (channel 10), from the same event stream the player and the WAV use.
template <typename Sink>
void encodeChannels(const CQuorDoc &doc, const PracticePlan &plan, const std::array<int, 6> &openNotes,
                    bool metronome, Sink &sink) {
    TickTrackWriter<Sink> track(sink);
    const int perStep = ticksPerStep(doc.timeSignature());
    SequenceEventStream stream(doc, openNotes, plan);
    TimedMidiEvent event;
    while (stream.next(event)) {
        const std::int64_t tick = stream.tickOfLast() * perStep;
        if (event.kind == MidiEventKind::Reset) {
            track.reset(tick);
            track.end(tick);
            return;
        }
        if (event.kind != MidiEventKind::Short)
            continue;
        const int status = shortStatus(event.word);
        if (status < 0x80 || status >= 0xF0 || ((status & 0x0F) == kMetronomeChannel) != metronome)
            continue;
        track.channel(tick, event.word);
    }
}

std::array<char, 14> formatOneHeader(int tracks) {
    std::array<char, 14> h{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 0, 0, 0};
    h[11] = static_cast<char>(tracks);
    h[12] = static_cast<char>(kPracticeMidiDivision >> 8);
    h[13] = static_cast<char>(kPracticeMidiDivision & 0xFF);
    return h;
}

std::array<char, 8> trackHeader(std::uint32_t bytes) {
    std::array<char, 8> h{'M', 'T', 'r', 'k', 0, 0, 0, 0};
    for (std::size_t i = 0; i < 4; ++i)
        h[4 + i] = static_cast<char>((bytes >> (24 - 8 * i)) & 0xFF);
    return h;
}

QString clockText(std::chrono::nanoseconds length) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(length).count();
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QByteArray standardMidiFile(std::span<const TimedMidiEvent> input) {
    // The events of a performance come in time order; others are put in it.
    std::vector<TimedMidiEvent> sorted;
    const auto byTime = [](const TimedMidiEvent &a, const TimedMidiEvent &b) { return a.time < b.time; };
    if (!std::is_sorted(input.begin(), input.end(), byTime)) {
        sorted.assign(input.begin(), input.end());
        std::stable_sort(sorted.begin(), sorted.end(), byTime);
        input = sorted;
    }
    const auto from = [&input] {
        return [&input, i = std::size_t{0}](TimedMidiEvent &event) mutable {
            if (i == input.size())
                return false;
            event = input[i++];
            return true;
        };
    };
    ByteCounter counter;
    encodeTrack(from(), counter);
    QByteArray file;
    file.reserve(22 + counter.bytes);
    file.append(fileHeader(static_cast<std::uint32_t>(counter.bytes)).data(), 22);
    auto append = [&file](const char *data, qsizetype n) { file.append(data, n); };
    encodeTrack(from(), append);
    return file;
}

FileResult exportSequenceMidi(const CQuorDoc &doc, const QString &path, const std::array<int, 6> &openNotes) {
    if (doc.chords.empty())
        return noChords();
    if (!sequenceHasNotes(doc.chords))
        return noNotes();
    const PracticePlan plan = practicePlan(doc, true);
    // Past 2^28 ticks a delta no longer fits its four bytes; refused before
    // hours of counting.
    if (practiceTicks(plan) * ticksPerStep(doc.timeSignature()) > 0x0FFFFFFF)
        return FileResult::failure(QStringLiteral("The sequence is too long for a MIDI file."));
    const bool clicks = plan.active && (plan.metronome || plan.countInSteps > 0);
    const int tracks = clicks ? 3 : 2;
    const auto conductor = [&](auto &sink) { encodeConductor(doc, plan, sink); };
    const auto chords = [&](auto &sink) { encodeChannels(doc, plan, openNotes, false, sink); };
    const auto metronome = [&](auto &sink) { encodeChannels(doc, plan, openNotes, true, sink); };
    // Each track's header holds its length: a first pass counts the bytes,
    // the second writes them, so neither the events nor a track are held.
    std::array<ByteCounter, 3> counted{};
    conductor(counted[0]);
    chords(counted[1]);
    if (clicks)
        metronome(counted[2]);
    qint64 total = 14;
    for (int t = 0; t < tracks; ++t) {
        if (counted[static_cast<std::size_t>(t)].bytes > 0xFFFFFFFF)
            return FileResult::failure(QStringLiteral("The sequence is too long for a MIDI file."));
        total += 8 + counted[static_cast<std::size_t>(t)].bytes;
    }
    SafeFileWriter file(path);
    if (FileResult opened = file.open(); !opened)
        return opened;
    file.write(QByteArrayView(formatOneHeader(tracks).data(), 14));
    BlockedFileSink sink(file);
    const auto track = [&](int t, const auto &encode) {
        const std::array<char, 8> header = trackHeader(static_cast<std::uint32_t>(counted[static_cast<std::size_t>(t)].bytes));
        sink(header.data(), 8);
        encode(sink);
    };
    track(0, conductor);
    track(1, chords);
    if (clicks)
        track(2, metronome);
    sink.flush();
    return file.commit(total);
}

std::uint64_t sequenceWavFrames(const CQuorDoc &doc, int sampleRate) {
    return framesAt(SequenceEventStream(doc, voicing::kStandardOpenNotes, practicePlan(doc, true)).end() + kWavTail,
                    sampleRate);
}

FileResult exportSequenceWav(const CQuorDoc &doc, const QString &path, const QString &soundFont,
                             const ExportProgress &progress, const std::array<int, 6> &openNotes) {
    if (doc.chords.empty())
        return noChords();
    if (!sequenceHasNotes(doc.chords))
        return noNotes();
    SequenceEventStream stream(doc, openNotes, practicePlan(doc, true));
    const std::uint64_t frames = sequenceWavFrames(doc, kWavSampleRate);
    if (frames > kMaxWavFrames) {
        const auto most = std::chrono::seconds(kMaxWavFrames / kWavSampleRate);
        return FileResult::failure(
            QStringLiteral(
                "The sequence is too long for a WAV file: one pass lasts %1, a WAV file holds at most %2.")
                .arg(clockText(stream.end() + kWavTail), clockText(most)));
    }
    OfflineRenderOptions options;
    options.sampleRate = kWavSampleRate;
    options.soundFont = soundFont;
    const std::unique_ptr<AudioRenderer> renderer = makeAudioRenderer(options);
    if (!renderer->isValid())
        return FileResult::failure(renderer->errorString());
    WavFileWriter file(path);
    if (FileResult opened = file.open(kWavSampleRate, frames); !opened)
        return opened;
    std::uint64_t written = 0;
    bool cancelled = false;
    renderer->renderTo(
        [&stream](TimedMidiEvent &event) { return stream.next(event); }, static_cast<std::size_t>(frames),
        [&](std::span<const float> block) {
            if (!file.write(block))
                return false;
            written += block.size() / 2;
            if (progress && !progress(static_cast<double>(written) / static_cast<double>(frames))) {
                cancelled = true;
                return false;
            }
            return true;
        });
    if (cancelled) {
        file.cancel();
        return FileResult::failure(kExportCancelledMessage);
    }
    // A failed write makes the commit say why; a render that stopped early
    // fails it by the frames that are missing.
    return file.commit();
}

FileResult exportSequenceFile(SequenceExportKind kind, const QString &input, const QString &output,
                              const ExportProgress &progress, const std::array<int, 6> &openNotes) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    if (FileResult loaded = doc.load(input); !loaded) {
        return FileResult::failure(QStringLiteral("Can not open %1: %2").arg(input, loaded.message));
    }
    const FileResult written = kind == SequenceExportKind::Midi
                                   ? exportSequenceMidi(doc, output, openNotes)
                                   : exportSequenceWav(doc, output, {}, progress, openNotes);
    if (!written)
        return FileResult::failure(
            QStringLiteral("Can not export %1 to %2: %3").arg(input, output, written.message));
    return written;
}
