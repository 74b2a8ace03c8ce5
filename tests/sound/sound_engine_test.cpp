// The program loads the sound engine only when it first needs sound; this
// test program links quor_sound alone, as the program does.
#include <gtest/gtest.h>

#include "sound/audio_renderer.h"
#include "sound/midi_backend_choice.h"
#include "sound/sound_engine.h"
#include "sound/sound_font.h"

#include <QFile>

#include <chrono>
#include <memory>
#include <span>

namespace {

bool mapped(const char *library) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// One test: once loaded, the engine stays.
TEST(SoundEngine, IsLoadedOnlyWhenSoundIsNeeded) {
    EXPECT_FALSE(mapped("libfluidsynth")) << "the sound libraries were loaded before any sound";
    EXPECT_FALSE(mapped(kSoundEngineLibrary));

    // Silence asked for, and the recording backend, need no engine.
    qputenv("QUOR_MIDI", "none");
    EXPECT_EQ(openMidiBackend({}).backend, nullptr);
    qputenv("QUOR_MIDI", "record");
    EXPECT_NE(openMidiBackend({}).backend, nullptr);
    EXPECT_FALSE(mapped(kSoundEngineLibrary));

    // A renderer is made through the engine, which brings FluidSynth.
    OfflineRenderOptions options;
    options.sampleRate = 8000;
    const std::unique_ptr<AudioRenderer> renderer = makeAudioRenderer(options);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(mapped(kSoundEngineLibrary));
    EXPECT_TRUE(mapped("libfluidsynth"));
    const SoundEngine *engine = soundEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_NE(engine->openFluidSynth, nullptr);
    EXPECT_NE(engine->openRtMidi, nullptr);
    if (findSoundFont({}).isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    ASSERT_TRUE(renderer->isValid()) << qPrintable(renderer->errorString());
    EXPECT_EQ(renderer->sampleRate(), 8000);
    std::size_t frames = 0;
    int events = 0;
    EXPECT_TRUE(renderer->renderTo(
        [&events](TimedMidiEvent &event) {
            if (events == 2)
                return false;
            event = {std::chrono::milliseconds(10 * events), MidiEventKind::Short,
                     packShortMessage(events == 0 ? 0xC0 : 0x90, events == 0 ? 25 : 64, 100)};
            ++events;
            return true;
        },
        4000,
        [&frames](std::span<const float> block) {
            frames += block.size() / 2;
            return true;
        }));
    EXPECT_EQ(frames, 4000u);
}

} // namespace
