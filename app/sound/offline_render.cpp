#include "offline_render.h"

#include "data/file_io.h"
#include "fluid_synth_util.h"
#include "sound_libraries.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

OfflineRenderer::OfflineRenderer(const OfflineRenderOptions &options) : m_sampleRate(options.sampleRate) {
    quietSoundLibraries();
    m_soundFont = findSoundFont(options.soundFont);
    if (m_soundFont.isEmpty()) {
        m_error = QStringLiteral("No General MIDI SoundFont was found.");
        return;
    }
    m_settings = new_fluid_settings();
    if (m_settings == nullptr) {
        m_error = QStringLiteral("Out of memory.");
        return;
    }
    fluid_settings_setnum(m_settings, "synth.sample-rate", m_sampleRate);
    fluid_settings_setnum(m_settings, "synth.gain", fullVolumeGain);
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);
    // Voices render in parallel; the helper threads must not take real-time
    // priority from the audio and timer threads.
    const int cores = options.cpuCores > 0
                          ? options.cpuCores
                          : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    fluid_settings_setint(m_settings, "synth.cpu-cores", cores);
    fluid_settings_setint(m_settings, "audio.realtime-prio", 0);
    fluid_synth_t *synth = new_fluid_synth(m_settings);
    if (synth == nullptr) {
        m_error = QStringLiteral("Out of memory.");
        return;
    }
    if (fluid_synth_sfload(synth, QFile::encodeName(m_soundFont).constData(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        m_error = QStringLiteral("The SoundFont %1 could not be loaded.").arg(m_soundFont);
        return;
    }
    m_synth = synth;
}

OfflineRenderer::~OfflineRenderer() {
    if (m_synth != nullptr)
        delete_fluid_synth(m_synth);
    if (m_settings != nullptr)
        delete_fluid_settings(m_settings);
}

void OfflineRenderer::renderFrames(RenderedAudio &audio, std::size_t frames) {
    constexpr std::size_t chunk = 1 << 16;
    while (frames > 0) {
        const std::size_t count = std::min(frames, chunk);
        const std::size_t offset = audio.samples.size();
        audio.samples.resize(offset + 2 * count);
        float *data = audio.samples.data();
        fluid_synth_write_float(m_synth, static_cast<int>(count), data, static_cast<int>(offset), 2, data,
                                static_cast<int>(offset + 1), 2);
        frames -= count;
    }
}

void OfflineRenderer::startClean() {
    fluid_synth_system_reset(m_synth);
    fluid_synth_set_gain(m_synth, static_cast<float>(fullVolumeGain));
    // The reset lets the last render's voices ramp down over a few blocks;
    // play them out so that this render does not begin with them.
    RenderedAudio scratch;
    const std::size_t limit = 2 * static_cast<std::size_t>(m_sampleRate);
    for (std::size_t done = 0; done < limit; done += 1024) {
        scratch.samples.clear();
        renderFrames(scratch, 1024);
        const auto loudest = std::max_element(scratch.samples.begin(), scratch.samples.end(),
                                              [](float a, float b) { return std::abs(a) < std::abs(b); });
        if (std::abs(*loudest) < 2e-6f)
            break;
    }
}

RenderedAudio OfflineRenderer::render(std::span<const TimedMidiEvent> events, std::chrono::nanoseconds tail) {
    RenderedAudio audio;
    audio.sampleRate = m_sampleRate;
    if (m_synth == nullptr)
        return audio;

    std::vector<TimedMidiEvent> sorted(events.begin(), events.end());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TimedMidiEvent &a, const TimedMidiEvent &b) { return a.time < b.time; });
    const auto frameAt = [this](std::chrono::nanoseconds time) {
        const double seconds =
            std::chrono::duration<double>(std::max(time, std::chrono::nanoseconds{0})).count();
        return static_cast<std::size_t>(std::llround(seconds * m_sampleRate));
    };
    const std::chrono::nanoseconds end =
        (sorted.empty() ? std::chrono::nanoseconds{0} : sorted.back().time) + tail;
    audio.samples.reserve(2 * frameAt(end));

    startClean();
    for (const TimedMidiEvent &event : sorted) {
        const std::size_t frame = frameAt(event.time);
        if (frame > audio.frames())
            renderFrames(audio, frame - audio.frames());
        switch (event.kind) {
        case MidiEventKind::Short:
            sendToSynth(m_synth, event.word);
            break;
        case MidiEventKind::Reset:
            silenceSynth(m_synth);
            break;
        case MidiEventKind::Volume:
            fluid_synth_set_gain(m_synth, static_cast<float>(synthGain(event.word)));
            break;
        }
    }
    const std::size_t last = frameAt(end);
    if (last > audio.frames())
        renderFrames(audio, last - audio.frames());
    return audio;
}

bool writeWav(const RenderedAudio &audio, const QString &path, QString *error) {
    const auto fail = [error](const QString &why) {
        if (error != nullptr)
            *error = why;
        return false;
    };
    constexpr std::uint16_t channels = 2;
    constexpr std::uint16_t bytesPerSample = 2;
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(audio.frames()) * channels * bytesPerSample;
    if (audio.sampleRate <= 0 || dataBytes + 36 > std::numeric_limits<std::uint32_t>::max())
        return fail(QStringLiteral("The audio is too long for a WAV file."));

    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(44 + dataBytes));
    const auto put32 = [&bytes](std::uint32_t v) {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    };
    const auto put16 = [&bytes](std::uint16_t v) {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    };
    const auto rate = static_cast<std::uint32_t>(audio.sampleRate);
    bytes.append("RIFF", 4);
    put32(static_cast<std::uint32_t>(36 + dataBytes));
    bytes.append("WAVEfmt ", 8);
    put32(16);
    put16(1); // PCM
    put16(channels);
    put32(rate);
    put32(rate * channels * bytesPerSample);
    put16(channels * bytesPerSample);
    put16(8 * bytesPerSample);
    bytes.append("data", 4);
    put32(static_cast<std::uint32_t>(dataBytes));
    for (std::size_t i = 0; i < audio.frames() * channels; ++i) {
        const float clipped = std::clamp(audio.samples[i], -1.0f, 1.0f);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(clipped * 32767.0f))));
    }

    if (const FileResult written = writeFileBytes(path, bytes); !written)
        return fail(written.message);
    return true;
}

double rmsLevel(const RenderedAudio &audio, std::size_t first, std::size_t count) {
    const std::size_t begin = std::min(first, audio.frames());
    const std::size_t end = std::min(audio.frames(), begin + count);
    if (end <= begin)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 2 * begin; i < 2 * end; ++i)
        sum += static_cast<double>(audio.samples[i]) * audio.samples[i];
    return std::sqrt(sum / static_cast<double>(2 * (end - begin)));
}
