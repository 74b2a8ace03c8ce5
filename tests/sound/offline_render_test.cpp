// Real renders through FluidSynth with the system's General MIDI SoundFont.
#include <gtest/gtest.h>

#include "sound/chord_players.h"
#include "sound/fluid_synth_util.h"
#include "sound/midi_out.h"
#include "sound/offline_render.h"
#include "sound/recording_backend.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Below half a step of 16-bit audio: what a WAV file stores as silence.
constexpr double silent = 1.5e-5;

// The tests share one renderer, so anything a render left sounding could reach the next test;
// ARenderDoesNotBeginWithTheTailOfTheOneBefore checks that it does not.
class OfflineRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { renderer = new OfflineRenderer(); }
    static void TearDownTestSuite() {
        delete renderer;
        renderer = nullptr;
    }
    // An unusable renderer skips each test with its own error text rather than failing it.
    void SetUp() override {
        if (!renderer->isValid())
            GTEST_SKIP() << renderer->errorString().toStdString();
    }

    // Turns a time in seconds into a frame index, rounding down: at 48000 frames a second, 50ms is
    // frame 2400. Millisecond literals convert to the parameter type by themselves.
    static std::size_t frame(std::chrono::duration<double> at) {
        return static_cast<std::size_t>(at.count() * renderer->sampleRate());
    }
    // Measures from the first time up to but not including the second; rmsLevel takes a start and
    // a count, hence the subtraction.
    static double level(const RenderedAudio &audio, std::chrono::duration<double> from,
                        std::chrono::duration<double> to) {
        return rmsLevel(audio, frame(from), frame(to) - frame(from));
    }

    static OfflineRenderer *renderer;
};

OfflineRenderer *OfflineRenderTest::renderer = nullptr;

TEST_F(OfflineRenderTest, AStrummedOpenEMajorIsAudibleAndFallsSilentAfterReset) {
    CMidiOut midi;
    auto backend = std::make_unique<RecordingBackend>();
    RecordingBackend *recorder = backend.get();
    midi.Open({std::move(backend), MidiOpenError::None});
    TimerService timers;
    const std::atomic<std::int32_t> length{32};
    const std::atomic<std::int32_t> staccato{0};
    ChordPlayer player(midi, timers, length, staccato);

    midi.SetVolume(255, 255);
    midi.ProgramChange(chordChannel, 26);
    player.strum({40, 47, 52, 56, 59, 64}, false);
    midi.Reset();

    const std::vector<RecordedMidi> recording = recorder->messages();
    ASSERT_EQ(recording.size(), 9u); // volume, program, six notes, reset
    std::vector<TimedMidiEvent> events = timedEvents(recording, recording.front().time);
    // The reset was sent right after the strum and is the last event, so moving it alone keeps the
    // list in time order.
    events.back().time = 1s; // let the chord ring for a second before the reset

    const RenderedAudio audio = renderer->render(events, 1500ms);
    // The render runs on for 1500ms after the last event, which is now at 1s: 2500ms in all.
    ASSERT_EQ(audio.frames(), frame(2500ms));
    const double ringing = level(audio, 50ms, 950ms);
    // Starts half a second after the reset, which leaves the releasing voices time to fade.
    const double afterReset = level(audio, 1500ms, 2500ms);
    EXPECT_GT(ringing, 0.02);
    EXPECT_LT(afterReset, 1e-3);
    EXPECT_GT(ringing, 100 * afterReset);
    float peak = 0;
    for (float sample : audio.samples)
        peak = std::max(peak, std::abs(sample));
    EXPECT_LT(peak, 1.0f) << "the strum clips at full volume";
}

TEST_F(OfflineRenderTest, EventsSoundAtTheirTimeAndVolumeScalesTheLevel) {
    const std::vector<TimedMidiEvent> loud = {
        {0ms, MidiEventKind::Short, packShortMessage(0xC0 + sequenceChannel, 24, 0)},
        {500ms, MidiEventKind::Short, packShortMessage(0x90 + sequenceChannel, 52, 127)},
    };
    std::vector<TimedMidiEvent> quiet = loud;
    // Put in front so that the volume is set before the note. 0x4000 of 0xFFFF is 16384/65535,
    // about 0.25, in each half.
    quiet.insert(quiet.begin(), {0ms, MidiEventKind::Volume, 0x40004000u}); // a quarter on both sides

    const RenderedAudio a = renderer->render(loud, 500ms);
    const RenderedAudio b = renderer->render(quiet, 500ms);
    EXPECT_LT(level(a, 0ms, 495ms), silent); // nothing before the note
    const double full = level(a, 510ms, 900ms);
    EXPECT_GT(full, 0.01);
    // Dividing by the full level cancels the instrument's own loudness and leaves the volume
    // factor, accepted from 0.22 to 0.28.
    EXPECT_NEAR(level(b, 510ms, 900ms) / full, 0.25, 0.03);
}

TEST_F(OfflineRenderTest, UnsortedEventsAreRenderedInTimeOrder) {
    const TimedMidiEvent on{100ms, MidiEventKind::Short, packShortMessage(0x90, 60, 127)};
    const TimedMidiEvent reset{300ms, MidiEventKind::Reset, 0};
    // The reset comes first in the list but last in time. Taken in list order it would silence
    // nothing, and the note would ring on into the last window. The render is 300ms + 500ms =
    // 800ms long.
    const RenderedAudio audio = renderer->render(std::vector<TimedMidiEvent>{reset, on}, 500ms);
    EXPECT_LT(level(audio, 0ms, 95ms), silent);
    EXPECT_GT(level(audio, 110ms, 290ms), 0.01); // the note sounds until the reset
    EXPECT_LT(level(audio, 700ms, 800ms), 1e-3);
}

TEST_F(OfflineRenderTest, ARenderDoesNotBeginWithTheTailOfTheOneBefore) {
    const std::vector<TimedMidiEvent> chord = {
        {0ms, MidiEventKind::Short, packShortMessage(0x90, 48, 127)},
        {0ms, MidiEventKind::Short, packShortMessage(0x90, 55, 127)},
        {0ms, MidiEventKind::Short, packShortMessage(0x90, 64, 127)},
    };
    // No reset ends this chord. Unless it is still heard here, the silence of the next render
    // would prove nothing.
    ASSERT_GT(level(renderer->render(chord, 300ms), 250ms, 300ms), 0.01); // still ringing at its end
    const RenderedAudio next = renderer->render({}, 300ms);
    EXPECT_LT(level(next, 0ms, 300ms), silent);
}

TEST_F(OfflineRenderTest, TheWavFileHoldsSixteenBitStereoOfTheRender) {
    const std::vector<TimedMidiEvent> events = {{0ms, MidiEventKind::Short, packShortMessage(0x90, 64, 127)}};
    const RenderedAudio audio = renderer->render(events, 250ms);
    QTemporaryDir dir;
    const QString path = dir.filePath("strum.wav");
    QString error;
    ASSERT_TRUE(writeWav(audio, path, &error)) << error.toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 44 bytes of header, then 4 bytes for each frame: two channels of two bytes.
    ASSERT_EQ(bytes.size(), static_cast<qsizetype>(44 + audio.frames() * 4));
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bytes.constData() + at); };
    EXPECT_EQ(bytes.left(4), "RIFF");
    // The RIFF size leaves out its own four bytes and the four of the tag before it.
    EXPECT_EQ(u32(4), static_cast<quint32>(bytes.size() - 8));
    EXPECT_EQ(bytes.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1); // PCM
    EXPECT_EQ(u16(22), 2); // stereo
    EXPECT_EQ(u32(24), static_cast<quint32>(audio.sampleRate));
    EXPECT_EQ(u16(34), 16); // bits
    EXPECT_EQ(bytes.mid(36, 4), "data");
    EXPECT_EQ(u32(40), static_cast<quint32>(audio.frames() * 4));
    // The samples are the render's, scaled to 16 bits.
    std::size_t loudest = 0;
    // The loudest sample is the one compared, since near zero a wrong scale or a wrong place in
    // the file could go unnoticed.
    for (std::size_t i = 0; i < audio.samples.size(); ++i) {
        if (std::abs(audio.samples[i]) > std::abs(audio.samples[loudest]))
            loudest = i;
    }
    // Samples are two bytes each after the header, so index 3 would be at byte 50. The cast brings
    // back the sign that u16 drops.
    const auto stored = static_cast<qint16>(u16(44 + static_cast<int>(loudest) * 2));
    // One step of 16 bits is allowed for rounding.
    EXPECT_NEAR(stored / 32767.0, audio.samples[loudest], 1.0 / 32767);
    EXPECT_GT(std::abs(stored), 1000);
}

TEST_F(OfflineRenderTest, AFileThatCannotBeWrittenIsReported) {
    QString error;
    // The folder does not exist, so the file cannot be created; the render itself is valid.
    EXPECT_FALSE(writeWav(renderer->render({}, 10ms), "/nonexistent-folder/x.wav", &error));
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
