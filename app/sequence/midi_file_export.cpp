#include "sequence/midi_file_export.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

#include "data/quor_doc.h"
#include "sequence/sequence_events.h"
#include "shell/app_state.h"
#include "sound/offline_render.h"

namespace {

// After the closing reset; the reset itself cuts every sound.
constexpr std::chrono::milliseconds kWavTail{250};

void putVariableLength(QByteArray &out, std::uint32_t value) {
    std::array<char, 5> bytes{};
    int count = 0;
    bytes[count++] = static_cast<char>(value & 0x7F);
    while ((value >>= 7) != 0)
        bytes[count++] = static_cast<char>(0x80 | (value & 0x7F));
    while (count > 0)
        out.append(bytes[static_cast<std::size_t>(--count)]);
}

void put32(QByteArray &out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

void put16(QByteArray &out, std::uint16_t value) {
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value & 0xFF));
}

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

} // namespace

QByteArray standardMidiFile(std::span<const TimedMidiEvent> input) {
    std::vector<TimedMidiEvent> events(input.begin(), input.end());
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedMidiEvent &a, const TimedMidiEvent &b) { return a.time < b.time; });

    QByteArray track;
    std::uint32_t lastTick = 0;
    const auto delta = [&](std::chrono::nanoseconds time) {
        const auto tick = static_cast<std::uint32_t>(
            std::max<std::int64_t>(0, std::chrono::round<std::chrono::milliseconds>(time).count()));
        putVariableLength(track, tick - std::min(tick, lastTick));
        lastTick = std::max(tick, lastTick);
    };

    // Tempo: one tick is one millisecond.
    putVariableLength(track, 0);
    track.append("\xFF\x51\x03", 3);
    track.append(static_cast<char>((kMidiFileTempo >> 16) & 0xFF));
    track.append(static_cast<char>((kMidiFileTempo >> 8) & 0xFF));
    track.append(static_cast<char>(kMidiFileTempo & 0xFF));

    // Which notes sound on which channel, to close them at a reset.
    std::array<std::array<bool, 128>, 16> sounding{};
    std::chrono::nanoseconds end{0};
    for (const TimedMidiEvent &event : events) {
        end = std::max(end, event.time);
        if (event.kind == MidiEventKind::Volume)
            continue;
        if (event.kind == MidiEventKind::Reset) {
            for (int channel = 0; channel < 16; ++channel) {
                for (int note = 0; note < 128; ++note) {
                    if (!sounding[channel][note])
                        continue;
                    sounding[channel][note] = false;
                    delta(event.time);
                    track.append(static_cast<char>(0x80 | channel));
                    track.append(static_cast<char>(note));
                    track.append(static_cast<char>(kSequenceVelocity));
                }
            }
            continue;
        }
        const int status = shortStatus(event.word);
        if (status < 0x80 || status >= 0xF0)
            continue; // not a channel message
        const int channel = status & 0x0F;
        const int data1 = shortData1(event.word) & 0x7F;
        const int data2 = shortData2(event.word) & 0x7F;
        if ((status & 0xF0) == 0x90 && data2 > 0)
            sounding[channel][data1] = true;
        else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90)
            sounding[channel][data1] = false;
        delta(event.time);
        track.append(static_cast<char>(status));
        track.append(static_cast<char>(data1));
        if (dataBytes(status) == 2)
            track.append(static_cast<char>(data2));
    }
    delta(end);
    track.append("\xFF\x2F\x00", 3);

    QByteArray file;
    file.reserve(22 + track.size());
    file.append("MThd", 4);
    put32(file, 6);
    put16(file, 0); // one track
    put16(file, 1);
    put16(file, kMidiFileDivision);
    file.append("MTrk", 4);
    put32(file, static_cast<std::uint32_t>(track.size()));
    file.append(track);
    return file;
}

FileResult exportSequenceMidi(const CQuorDoc &doc, const QString &path, const std::array<int, 6> &openNotes) {
    if (doc.chords.empty())
        return noChords();
    const SequencePerformance performance = sequencePerformance(doc, openNotes);
    return writeFileBytes(path, standardMidiFile(performance.events));
}

FileResult exportSequenceWav(const CQuorDoc &doc, const QString &path, const QString &soundFont,
                             const std::array<int, 6> &openNotes) {
    if (doc.chords.empty())
        return noChords();
    OfflineRenderOptions options;
    options.soundFont = soundFont;
    OfflineRenderer renderer(options);
    if (!renderer.isValid())
        return FileResult::failure(renderer.errorString());
    const SequencePerformance performance = sequencePerformance(doc, openNotes);
    const RenderedAudio audio = renderer.render(performance.events, kWavTail);
    QString error;
    if (!writeWav(audio, path, &error))
        return FileResult::failure(error);
    return FileResult::success();
}

FileResult exportSequenceFile(SequenceExportKind kind, const QString &input, const QString &output,
                              const std::array<int, 6> &openNotes) {
    AppState state;
    CQuorDoc doc(state);
    if (FileResult loaded = doc.load(input); !loaded) {
        return FileResult::failure(QStringLiteral("Can not open %1: %2").arg(input, loaded.message));
    }
    const FileResult written =
        kind == SequenceExportKind::Midi ? exportSequenceMidi(doc, output, openNotes)
                                         : exportSequenceWav(doc, output, {}, openNotes);
    if (!written)
        return FileResult::failure(
            QStringLiteral("Can not export %1 to %2: %3").arg(input, output, written.message));
    return written;
}
