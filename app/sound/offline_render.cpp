/*
 * Renders timed MIDI events into interleaved stereo float samples with a FluidSynth synth that has
 * no audio driver. The constructor ends with either m_synth set or a text in m_error, and both
 * render calls give up early without a synth. render sorts a finished list and feeds it to
 * renderTo, which pulls events one by one, renders up to the time of each, applies it and passes
 * filled blocks to a sink. One synth serves every render, so renderTo calls startClean first.
 */
#include "offline_render.h"

#include "fluid_synth_util.h"
#include "sound_libraries.h"

#include <QFile>

#include <algorithm>
#include <array>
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
    // The settings are filled in before new_fluid_synth, which reads values such as the sample
    // rate and the core count while it builds the synth.
    fluid_settings_setnum(m_settings, "synth.sample-rate", m_sampleRate);
    fluid_settings_setnum(m_settings, "synth.gain", fullVolumeGain);
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    // This turns off the synth's own locking, so a renderer may be used by only one thread at a
    // time.
    fluid_settings_setint(m_settings, "synth.threadsafe-api", 0);
    // Voices render in parallel; the helper threads must not take real-time
    // priority from the audio and timer threads.
    const int cores = options.cpuCores > 0
                          ? options.cpuCores
                          : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    // Without a count in the options the hardware's is held to 1..4: 16 becomes 4, and the 0 that
    // hardware_concurrency returns when it cannot tell becomes 1.
    fluid_settings_setint(m_settings, "synth.cpu-cores", cores);
    fluid_settings_setint(m_settings, "audio.realtime-prio", 0);
    fluid_synth_t *synth = new_fluid_synth(m_settings);
    if (synth == nullptr) {
        m_error = QStringLiteral("Out of memory.");
        return;
    }
    // The synth stays in a local variable until the font is in, so a non-null m_synth means that
    // it has instruments to play. The last argument makes the channels pick their presets anew
    // from this font.
    if (fluid_synth_sfload(synth, QFile::encodeName(m_soundFont).constData(), 1) == FLUID_FAILED) {
        delete_fluid_synth(synth);
        m_error = QStringLiteral("The SoundFont %1 could not be loaded.").arg(m_soundFont);
        return;
    }
    m_synth = synth;
}

OfflineRenderer::~OfflineRenderer() {
    // The synth goes before the settings it was made from. The settings may exist alone, after a
    // constructor that stopped halfway.
    if (m_synth != nullptr)
        delete_fluid_synth(m_synth);
    if (m_settings != nullptr)
        delete_fluid_settings(m_settings);
}

void OfflineRenderer::startClean() {
    fluid_synth_system_reset(m_synth);
    // Volume events change the gain, so it is put back for the next render.
    fluid_synth_set_gain(m_synth, static_cast<float>(fullVolumeGain));
    // The reset lets the last render's voices ramp down over a few blocks;
    // play them out so that this render does not begin with them.
    std::array<float, 2 * 1024> scratch{};
    // Counted in frames, so this is two seconds: 96000 frames at 48 kHz, or at most 94 rounds.
    const std::size_t limit = 2 * static_cast<std::size_t>(m_sampleRate);
    for (std::size_t done = 0; done < limit; done += 1024) {
        fluid_synth_write_float(m_synth, 1024, scratch.data(), 0, 2, scratch.data(), 1, 2);
        // Compares magnitudes, so a negative peak counts too, on either channel.
        const auto loudest = std::max_element(scratch.begin(), scratch.end(),
                                              [](float a, float b) { return std::abs(a) < std::abs(b); });
        if (std::abs(*loudest) < 2e-6f)
            break;
    }
}

// The source must give its events in time order: one that lies before the frames already rendered
// is applied late, at the current position. The result is false without a synth or as soon as the
// sink refuses a block.
bool OfflineRenderer::renderTo(const MidiEventSource &source, std::size_t frames,
                               const AudioBlockSink &sink) {
    if (m_synth == nullptr)
        return false;
    startClean();
    // The synth renders in its own blocks of 64 frames whatever the calls
    // ask for, so the audio depends only on where the events come in.
    std::vector<float> block(2 * kBlockFrames);
    std::size_t done = 0; // frames rendered
    std::size_t held = 0; // of them still in the block
    const auto renderUpTo = [&](std::size_t target) {
        // Events past the end are still applied but add no audio.
        target = std::min(target, frames);
        while (done < target) {
            // Stops at the target or at the end of the block, whichever is nearer: with 100 frames
            // of room and 250 to go, this round renders 100 and the next begins an empty block.
            const std::size_t count = std::min(target - done, kBlockFrames - held);
            float *data = block.data();
            // Offsets count floats, not frames: with 10 frames held, left starts at 20 and right
            // at 21, each stepping by 2.
            fluid_synth_write_float(m_synth, static_cast<int>(count), data, static_cast<int>(2 * held), 2,
                                    data, static_cast<int>(2 * held + 1), 2);
            done += count;
            held += count;
            if (held == kBlockFrames) {
                held = 0;
                // The block is filled again after this call, so the sink must copy what it wants
                // to keep.
                if (!sink(block))
                    return false;
            }
        }
        return true;
    };
    TimedMidiEvent event;
    while (source(event)) {
        // Audio before the event is rendered first, so the event takes effect from its own frame
        // on.
        if (!renderUpTo(framesAt(event.time, m_sampleRate)))
            return false;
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
    if (!renderUpTo(frames))
        return false;
    // The last block is usually short; when the frames filled whole blocks exactly, nothing is
    // left to pass on.
    return held == 0 || sink(std::span<const float>(block.data(), 2 * held));
}

RenderedAudio OfflineRenderer::render(std::span<const TimedMidiEvent> events, std::chrono::nanoseconds tail) {
    RenderedAudio audio;
    audio.sampleRate = m_sampleRate;
    if (m_synth == nullptr)
        return audio;

    std::vector<TimedMidiEvent> sorted(events.begin(), events.end());
    // The stable sort keeps events of equal time in the order given, so a program change listed
    // before its note still comes first.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TimedMidiEvent &a, const TimedMidiEvent &b) { return a.time < b.time; });
    // The tail gives the last notes time to fade: a last event at 3 s with a 2 s tail renders 5 s.
    const std::chrono::nanoseconds end =
        (sorted.empty() ? std::chrono::nanoseconds{0} : sorted.back().time) + tail;
    const std::size_t frames = framesAt(end, m_sampleRate);
    audio.samples.reserve(2 * frames);
    std::size_t next = 0;
    // The result can be ignored: the synth was checked above and this sink accepts every block.
    renderTo(
        [&](TimedMidiEvent &event) {
            if (next == sorted.size())
                return false;
            event = sorted[next++];
            return true;
        },
        frames,
        [&audio](std::span<const float> block) {
            audio.samples.insert(audio.samples.end(), block.begin(), block.end());
            return true;
        });
    return audio;
}
