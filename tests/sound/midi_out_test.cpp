/*
 * Checks the MIDI output from the packed short message up to the samples of a real synth. Many
 * tests hand CMidiOut a ready RecordingBackend or an error code and read back the words that
 * arrived or the boxes that were shown; others let QUOR_MIDI pick the backend, or call the parsing
 * and look-up functions directly. CMidiOut takes over the backend it is opened with, so a test
 * keeps a raw pointer to the recorder that is good only until Close. Tests that need a General
 * MIDI SoundFont skip themselves when none is found, and wait for its load before they look into
 * the synth.
 */
#include <gtest/gtest.h>

#include "message_recorder.h"
#include "sound/fluid_synth_util.h"
#include "sound/fluidsynth_backend.h"
#include "sound/midi_backend_choice.h"
#include "sound/midi_out.h"
#include "sound/recording_backend.h"
#include "sound/rtmidi_backend.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <utility>
#include <vector>

// RtMidi's JACK output makes a ring buffer before it finds that no JACK
// server runs and never frees it; the leak is the library's, once per look-up.
extern "C" const char *__lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its fixed C name and drops leaks whose stack has a matching
    // function.
    return "leak:jack_ringbuffer_create\n";
}

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old state is read in the initialiser list, before the body overwrites it. Whether the
    // variable was set is kept apart from its value, because qgetenv gives an empty array for an
    // unset variable and for an empty one alike.
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_wasSet(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        qputenv(name, value);
    }
    // Nested guards on one variable unwind in reverse order, so the inner one brings back the
    // outer one's value, as with QUOR_SOUNDFONT in the SoundFonts test.
    ~ScopedEnv() {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would restore the variable a second time, perhaps after a later change.
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char *m_name;
    bool m_wasSet;
    QByteArray m_old;
};

class RecordedOutput : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        // The pointer is taken before the move, after which backend is null and midi owns the
        // recorder.
        recorder = backend.get();
        ASSERT_EQ(midi.Open({std::move(backend), MidiOpenError::None}), 0);
    }

    // Leaves out the time of each message, which differs from run to run, so that kind and word
    // can be compared with a fixed list.
    std::vector<std::pair<MidiEventKind, std::uint32_t>> recorded() const {
        std::vector<std::pair<MidiEventKind, std::uint32_t>> out;
        for (const RecordedMidi &m : recorder->messages())
            out.emplace_back(m.kind, m.word);
        return out;
    }

    CMidiOut midi;
    // Owned by midi and dangling once midi is closed, so recorded() must not be called after
    // Close.
    RecordingBackend *recorder = nullptr;
};

// The status takes bits 0-7, the first data byte bits 8-15 and the second bits 16-23. NoteOn(15,
// 64, 127) has status 0x90 + 15 = 0x9F and data 0x40 and 0x7F, which gives 0x007F409F. A program
// change has one data byte, so its third byte stays zero.
TEST_F(RecordedOutput, ChannelMessagesGoOutAsThreeBytesPackedLowFirst) {
    EXPECT_EQ(midi.NoteOn(15, 64, 127), MidiOk);
    EXPECT_EQ(midi.NoteOff(14, 64, 127), MidiOk);
    EXPECT_EQ(midi.ProgramChange(8, 26), MidiOk);
    // Only the low 8 bits of each argument count; bits 24-31 stay clear.
    EXPECT_EQ(midi.ShortMessage(0x1B0, 0x207, 0x37F), MidiOk);
    EXPECT_EQ(recorded(), (std::vector<std::pair<MidiEventKind, std::uint32_t>>{
                              {MidiEventKind::Short, 0x007F409Fu}, // 0x9F 0x40 0x7F
                              {MidiEventKind::Short, 0x007F408Eu}, // status 0x8E
                              {MidiEventKind::Short, 0x00001AC8u}, // 0xC8 0x1A 0x00
                              {MidiEventKind::Short, 0x007F07B0u},
                          }));
}

// A level of 0 to 255 is widened to 16 bits by repeating its byte, so that 255 reaches the full
// 0xFFFF. The first argument lands in the high half: {1, 2} gives 0x0101 above 0x0202. 300 is
// clamped to 255 and -5 to 0 before the halves are joined.
TEST_F(RecordedOutput, VolumeLevelsAreWidenedWithTheRightSideInTheHighHalf) {
    const std::vector<std::pair<std::pair<int, int>, std::uint32_t>> cases = {
        {{255, 255}, 0xFFFFFFFFu}, {{0, 255}, 0x0000FFFFu},  {{255, 0}, 0xFFFF0000u}, {{1, 2}, 0x01010202u},
        {{0, 0}, 0x00000000u},     {{300, -5}, 0xFFFF0000u}, // out of range: clamped, never spilling into the
                                                             // other half
    };
    for (const auto &[levels, word] : cases) {
        // Without this the list would still hold the earlier cases' events, and the comparison
        // expects exactly one.
        recorder->clear();
        EXPECT_EQ(midi.SetVolume(levels.first, levels.second), 0);
        EXPECT_EQ(recorded(),
                  (std::vector<std::pair<MidiEventKind, std::uint32_t>>{{MidiEventKind::Volume, word}}))
            << levels.first << " " << levels.second;
    }
}

TEST_F(RecordedOutput, ResetAndCloseThenEveryCallFailsQuietly) {
    EXPECT_EQ(midi.Reset(), 0);
    // Read before Close, which takes the recorder with it.
    EXPECT_EQ(recorded().back().first, MidiEventKind::Reset);
    EXPECT_EQ(midi.Close(), 0);
    EXPECT_FALSE(midi.isOpen());
    // The failure codes differ by call: channel messages answer MidiInvalidHandle, Reset and a
    // second Close answer 1, and SetVolume answers 2.
    EXPECT_EQ(midi.NoteOn(15, 64, 127), MidiInvalidHandle);
    EXPECT_EQ(midi.ProgramChange(15, 26), MidiInvalidHandle);
    EXPECT_EQ(midi.Reset(), 1);
    EXPECT_EQ(midi.SetVolume(255, 255), 2);
    EXPECT_EQ(midi.Close(), 1);
}

// The codes are the same as after Close, so a caller need not tell an output that was never opened
// from one that was closed.
TEST(MidiOut, AnOutputNeverOpenedAnswersWithTheErrorCodes) {
    CMidiOut midi;
    EXPECT_EQ(midi.ShortMessage(0x90, 60, 127), MidiInvalidHandle);
    EXPECT_EQ(midi.NoteOff(15, 60, 127), MidiInvalidHandle);
    EXPECT_EQ(midi.Reset(), 1);
    EXPECT_EQ(midi.SetVolume(255, 255), 2);
    EXPECT_TRUE(midi.description().isEmpty());
}

TEST(MidiOut, CallsFromManyThreadsAtOnceAreAllDelivered) {
    CMidiOut midi;
    // 1 << 16 is 65536, far above the 4 x 2000 = 8000 messages sent, and dropped() confirms at the
    // end that none was turned away.
    auto backend = std::make_unique<RecordingBackend>(1 << 16);
    RecordingBackend *recorder = backend.get();
    midi.Open({std::move(backend), MidiOpenError::None});
    constexpr int threads = 4;
    constexpr int perThread = 2000;
    std::vector<std::thread> senders;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop changes it while the threads start; each thread
        // sends on a channel of its own.
        senders.emplace_back([&midi, t] {
            for (int i = 0; i < perThread; ++i)
                EXPECT_EQ(midi.NoteOn(t, i % 128, 127), MidiOk);
        });
    }
    // The recorder is counted only after the joins, when no sender can still be adding to it.
    for (std::thread &sender : senders)
        sender.join();
    EXPECT_EQ(recorder->size(), static_cast<std::size_t>(threads * perThread));
    EXPECT_EQ(recorder->dropped(), 0u);
}

// The senders keep calling NoteOn while the main thread closes the output. A call under way must
// be done with the backend before Close destroys it, and a later one must find the output closed,
// so only two results are allowed.
TEST(MidiOut, ClosingWhileOtherThreadsSendIsSafe) {
    CMidiOut midi;
    auto backend = std::make_unique<RecordingBackend>(1 << 20);
    RecordingBackend *recorder = backend.get();
    midi.Open({std::move(backend), MidiOpenError::None});
    std::atomic<bool> stop{false};
    std::atomic<int> afterClose{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&] {
            while (!stop.load()) {
                const int result = midi.NoteOn(15, 64, 127);
                EXPECT_TRUE(result == MidiOk || result == MidiInvalidHandle);
                if (result == MidiInvalidHandle)
                    afterClose.fetch_add(1);
            }
        });
    }
    // Waits until messages are really flowing, so that Close falls among them and not before the
    // threads have started.
    while (recorder->size() < 1000)
        std::this_thread::yield();
    midi.Close(); // destroys the recorder under the senders' feet
    // A hundred refused calls show that the senders went on past Close. Stopping earlier could end
    // the test before one call had met the closed output. The recorder pointer must not be used
    // from here on.
    while (afterClose.load() < 100)
        std::this_thread::yield();
    stop = true;
    for (std::thread &sender : senders)
        sender.join();
    EXPECT_FALSE(midi.isOpen());
}

// The number in the text is the program as sent, counted from 0. Blanks at the end of a name, as
// in "16 Hammond organ ", are part of the expected text and must not be trimmed.
TEST(InstrumentNames, AreTheProgramNumberABlankAndTheName) {
    const std::vector<std::pair<int, QString>> cases = {
        {0, "0 Acoustic grand piano"},
        {26, "26 Electric guitar (jazz)"},
        {27, "27 Electric guitar (clean)"},
        {16, "16 Hammond organ "},
        {17, "17 Percussive organ"},
        {66, "66 Tenor Sax"},
        {95, "95 Pad 8 (sweep) "},
        {96, "96 FX 1 (Rain)"},
        {127, "127 Gunshot"},
        {87, "87 Lead 8 (brass + lead)"},
    };
    for (const auto &[program, text] : cases) {
        QString name;
        EXPECT_EQ(GetInstrumentName(program, name), MidiOk);
        EXPECT_EQ(name, text);
    }
}

TEST(InstrumentNames, TrailingBlanksAreExactlyOnTheListedPrograms) {
    const std::set<int> withBlank = {16, 18, 19, 21, 22, 23, 40, 41, 42, 43, 44, 45, 46,
                                     47, 64, 65, 67, 68, 69, 88, 89, 90, 91, 94, 95};
    for (int program = 0; program < 128; ++program) {
        QString name;
        ASSERT_EQ(GetInstrumentName(program, name), MidiOk);
        EXPECT_TRUE(name.startsWith(QString::number(program) + ' ')) << name.toStdString();
        EXPECT_FALSE(name.endsWith("  ")) << program;
        // Compares both ways: a listed program without its blank fails, and so does an unlisted
        // one that has a blank.
        EXPECT_EQ(name.endsWith(' '), withBlank.count(program) == 1) << program;
    }
}

TEST(InstrumentNames, ANumberOutsideTheProgramsLeavesTheTextAlone) {
    // 128 is the first number past the end and -1 the last before the start. The text set
    // beforehand would show an output parameter that was cleared or half written on failure.
    for (int program : {128, -1, 1000}) {
        QString name = "untouched";
        EXPECT_EQ(GetInstrumentName(program, name), MidiBadProgram);
        EXPECT_EQ(name, "untouched");
    }
}

struct OpenFailureCase {
    MidiOpenError error;
    std::vector<std::pair<QString, QString>> boxes; // text, caption
};

// A null backend with an error code takes Open down its failure path without a device. Open
// returns the error's number and shows the specific box first and the general warning last; Other
// has only the warning. Texts and captions are compared to the letter, and the caption for
// NoMemory has no exclamation mark.
TEST(MidiOutOpen, EachFailureShowsItsBoxThenTheWarningAndTheOutputStaysSilent) {
    const std::pair<QString, QString> warning = {"Failed while opening MIDIMAPPER!", "ZV_WARNING!"};
    const std::vector<OpenFailureCase> cases = {
        {MidiOpenError::NoDevice, {{"Unable to find MIDIMapper device !", "ZV_MIDI Fatal Error!"}, warning}},
        {MidiOpenError::DeviceInUse,
         {{"Unable to open MIDIMapper : Device in use !", "ZV_MIDI Fatal Error!"}, warning}},
        {MidiOpenError::NoMemory, {{"No memory available !", "ZV_MIDI Fatal Error"}, warning}},
        {MidiOpenError::Other, {warning}},
    };
    for (const OpenFailureCase &c : cases) {
        // Must exist before Open so that it catches the boxes; a new one in each round keeps the
        // cases apart.
        MessageRecorder boxes;
        CMidiOut midi;
        EXPECT_EQ(midi.Open({nullptr, c.error}), static_cast<int>(c.error));
        std::vector<std::pair<QString, QString>> shown;
        for (const Message &m : boxes.messages) {
            shown.emplace_back(m.text, m.caption);
            EXPECT_EQ(m.buttons, MessageButtons::Ok);
        }
        EXPECT_EQ(shown, c.boxes);
        EXPECT_EQ(midi.NoteOn(15, 64, 127), MidiInvalidHandle);
    }
}

TEST(MidiOutOpen, NoneOpensNothingAndSaysNothing) {
    ScopedEnv env("QUOR_MIDI", "none");
    MessageRecorder boxes;
    CMidiOut midi;
    // The variable wins over the port in the settings. The result is 0 although nothing was
    // opened, so a caller that needs to know whether there is an output must ask isOpen.
    EXPECT_EQ(midi.Open({"rtmidi:whatever", {}}), 0);
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_FALSE(midi.isOpen());
    EXPECT_EQ(midi.NoteOn(15, 64, 127), MidiInvalidHandle);
}

TEST(MidiOutOpen, RecordFromTheEnvironmentGivesARecorder) {
    ScopedEnv env("QUOR_MIDI", "record");
    CMidiOut midi;
    EXPECT_EQ(midi.Open(), 0);
    // The cast gives null for a backend of another type, so it also checks which one was chosen.
    auto *recorder = dynamic_cast<RecordingBackend *>(midi.backend());
    ASSERT_NE(recorder, nullptr);
    midi.NoteOn(15, 64, 127);
    EXPECT_EQ(recorder->size(), 1u);
}

TEST(MidiOutOpen, APortThatDoesNotExistShowsTheNoDeviceBoxes) {
    ScopedEnv env("QUOR_MIDI", "rtmidi:Quor test port that nobody has");
    MessageRecorder boxes;
    CMidiOut midi;
    // A port asked for by name must not be replaced by another that happens to be there:
    // findMidiPort answers -1 for an unknown name.
    EXPECT_EQ(midi.Open(), static_cast<int>(MidiOpenError::NoDevice));
    ASSERT_EQ(boxes.messages.size(), 2u);
    EXPECT_EQ(boxes.messages[0].text, "Unable to find MIDIMapper device !");
    EXPECT_EQ(boxes.messages[1].text, "Failed while opening MIDIMAPPER!");
    EXPECT_FALSE(midi.isOpen());
}

TEST(MidiOutOpen, FluidSynthEitherPlaysOrFailsIntoTheBoxes) {
    ScopedEnv env("QUOR_MIDI", "fluidsynth");
    MessageRecorder boxes;
    CMidiOut midi;
    const int result = midi.Open();
    // Whether the machine can play is not known beforehand, so both outcomes are accepted, but
    // each must be complete: sound without boxes, or boxes and refused notes.
    if (result == 0) {
        EXPECT_TRUE(boxes.messages.empty());
        EXPECT_TRUE(midi.description().startsWith("FluidSynth (")) << midi.description().toStdString();
        EXPECT_EQ(midi.Reset(), 0);
    } else {
        // No audio device (as on a build machine): the two boxes, then silence.
        EXPECT_TRUE(result == static_cast<int>(MidiOpenError::NoDevice) ||
                    result == static_cast<int>(MidiOpenError::DeviceInUse));
        ASSERT_EQ(boxes.messages.size(), 2u);
        EXPECT_EQ(boxes.messages[1].caption, "ZV_WARNING!");
        EXPECT_EQ(midi.NoteOn(15, 64, 127), MidiInvalidHandle);
    }
}

TEST(MidiBackendChoice, KeywordsAndPortNames) {
    using Kind = MidiBackendChoice::Kind;
    // Keywords match without regard to case or outer blanks. What follows the first colon is the
    // port, so a name with colons of its own stays whole, and it keeps its case but loses its
    // outer blanks: "RtMidi: USB Keys " gives "USB Keys". Empty or unknown text falls back to
    // FluidSynth.
    const std::vector<std::tuple<QString, Kind, QString>> cases = {
        {"", Kind::FluidSynth, ""},
        {"fluidsynth", Kind::FluidSynth, ""},
        {" FluidSynth ", Kind::FluidSynth, ""},
        {"rtmidi", Kind::RtMidi, ""},
        {"rtmidi:FLUID Synth (4242):Synth input port", Kind::RtMidi, "FLUID Synth (4242):Synth input port"},
        {"RtMidi: USB Keys ", Kind::RtMidi, "USB Keys"},
        {"none", Kind::None, ""},
        {"NONE", Kind::None, ""},
        {"record", Kind::Record, ""},
        {"something else", Kind::FluidSynth, ""},
    };
    for (const auto &[text, kind, port] : cases) {
        const MidiBackendChoice choice = parseMidiBackendChoice(text);
        EXPECT_EQ(choice.kind, kind) << text.toStdString();
        EXPECT_EQ(choice.port, port) << text.toStdString();
    }
}

TEST(MidiBackendChoice, TheEnvironmentOverridesTheSetting) {
    const MidiOutSettings settings{"rtmidi:My Synth", {}};
    {
        ScopedEnv env("QUOR_MIDI", "none");
        EXPECT_EQ(chosenMidiBackend(settings).kind, MidiBackendChoice::Kind::None);
    }
    {
        // An empty variable counts as none, so the setting decides, and with an empty setting too
        // the choice is FluidSynth.
        ScopedEnv env("QUOR_MIDI", "");
        const MidiBackendChoice choice = chosenMidiBackend(settings);
        EXPECT_EQ(choice.kind, MidiBackendChoice::Kind::RtMidi);
        EXPECT_EQ(choice.port, "My Synth");
        EXPECT_EQ(chosenMidiBackend({}).kind, MidiBackendChoice::Kind::FluidSynth);
    }
}

// The result is an index into the list, or -1. "synth a" is part of entry 1 but the whole of entry
// 2, ignoring case, so 2 wins; "Synth" is nowhere a whole name, so the first entry containing it,
// 1, is taken. An empty name passes over the Midi Through port, even when it is the only one, yet
// that port can still be asked for by name.
TEST(RtMidiPorts, ExactNameFirstThenPartOfANameThenTheFirstRealPort) {
    const QStringList ports = {"Midi Through:Midi Through Port-0 14:0", "Synth A long name 128:0", "Synth A",
                               "USB Keys:USB Keys MIDI 1 20:0"};
    EXPECT_EQ(findMidiPort(ports, ""), 1);
    EXPECT_EQ(findMidiPort(ports, "synth a"), 2);
    EXPECT_EQ(findMidiPort(ports, "Synth"), 1);
    EXPECT_EQ(findMidiPort(ports, "usb keys midi"), 3);
    EXPECT_EQ(findMidiPort(ports, "Midi Through"), 0);
    EXPECT_EQ(findMidiPort(ports, "Nothing like it"), -1);
    EXPECT_EQ(findMidiPort({"Midi Through:Midi Through Port-0 14:0"}, ""), -1);
    EXPECT_EQ(findMidiPort({}, ""), -1);
}

TEST(RtMidiPorts, ShortMessageLengthsFollowTheStatus) {
    // Below 0xF0 the high four bits decide: 0xC and 0xD carry one data byte and the other kinds
    // two, with the status counted in the length. From 0xF0 up each status has its own length. 0
    // marks what cannot go out as a short message: the data byte 0x40, the system exclusive marks
    // 0xF0 and 0xF7, and the undefined 0xF4.
    const std::vector<std::pair<int, int>> cases = {{0x90, 3}, {0x8E, 3}, {0xB0, 3}, {0xE5, 3}, {0xC8, 2},
                                                    {0xDF, 2}, {0xF2, 3}, {0xF3, 2}, {0xF8, 1}, {0xFF, 1},
                                                    {0x40, 0}, {0xF0, 0}, {0xF7, 0}, {0xF4, 0}};
    for (const auto &[status, length] : cases)
        EXPECT_EQ(shortMessageLength(status), length) << std::hex << status;
}

TEST(SoundFonts, TheSettingThenTheEnvironmentThenTheSystemFonts) {
    const QString system = findSoundFont({});
    if (system.isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    QTemporaryDir dir;
    const QString notAFont = dir.filePath("notes.sf2");
    QFile file(notAFont);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts like a RIFF file, so a check of the file name or of the first four bytes alone would
    // accept it.
    file.write("RIFF-but-not-a-SoundFont");
    file.close();
    const QString fluid = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

    ScopedEnv env("QUOR_SOUNDFONT", notAFont.toUtf8());
    EXPECT_EQ(findSoundFont(dir.filePath("missing.sf2")),
              system); // neither the setting nor the variable is usable
    if (QFile::exists(fluid)) {
        EXPECT_EQ(findSoundFont(fluid), fluid);
        // Replaces the outer value until the block ends. The setting is the unusable file, so the
        // variable's font must be taken.
        ScopedEnv good("QUOR_SOUNDFONT", fluid.toUtf8());
        EXPECT_EQ(findSoundFont(notAFont), fluid);
    }
}

TEST(FluidSynthBackend, ProgramAndVolumeSentWhileTheSoundFontLoadsApplyOnceItIsLoaded) {
    MidiOpenResult opened = FluidSynthBackend::open({{}, false});
    // A missing font comes back as NoDevice. The second look-up keeps the skip to that case, so
    // NoDevice with a font installed still fails the test.
    if (opened.error == MidiOpenError::NoDevice && findSoundFont({}).isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont installed";
    ASSERT_EQ(opened.error, MidiOpenError::None);
    auto *synth = dynamic_cast<FluidSynthBackend *>(opened.backend.get());
    ASSERT_NE(synth, nullptr);

    // Sent at once: the load runs on its own thread and takes a while.
    EXPECT_EQ(synth->send(packShortMessage(0xC0 + chordChannel, 26, 0)), MidiOk);
    // The low half is 0x7FFF and the high half 0. The gain expected below is 32767/65535 of the
    // full one, about half, so the zero half must not mute the synth.
    EXPECT_TRUE(synth->setVolume(0x00007FFFu));
    // Program and volume must survive the load, but a note may be refused while it runs. Either
    // answer is right, as the load may finish at any moment.
    const int early = synth->send(packShortMessage(0x90 + chordChannel, 64, 127));
    EXPECT_TRUE(early == MidiNotReady || early == MidiOk);

    ASSERT_TRUE(synth->waitUntilLoaded(std::chrono::seconds(20)));
    int font = 0, bank = 0, preset = 0;
    ASSERT_EQ(fluid_synth_get_program(synth->synth(), chordChannel, &font, &bank, &preset), FLUID_OK);
    EXPECT_EQ(preset, 26);
    EXPECT_NEAR(fluid_synth_get_gain(synth->synth()), fullVolumeGain * 0x7FFF / 65535.0, 1e-4);

    EXPECT_EQ(synth->send(packShortMessage(0x90 + chordChannel, 64, 127)), MidiOk);
    EXPECT_EQ(fluid_synth_get_active_voice_count(synth->synth()) > 0, true);
    // FluidSynth reports a failure when no voice matches a note-off; that must not reach the
    // caller as an error.
    EXPECT_EQ(synth->send(packShortMessage(0x80 + chordChannel, 30, 127)),
              MidiOk);                                                // a note that is not sounding
    EXPECT_EQ(synth->send(packShortMessage(0x40, 1, 2)), MidiFailed); // no status byte
    EXPECT_TRUE(synth->reset());
}

// The live synth reads an instrument when a channel first plays it and lets
// go of it when the channel has long been unused; what it plays must be
// what a synth holding the whole font plays.
class FluidSynthInstruments : public ::testing::Test {
protected:
    void SetUp() override {
        if (findSoundFont({}).isEmpty())
            GTEST_SKIP() << "no General MIDI SoundFont installed";
        FluidSynthBackend::Options options;
        // With no audio running, only the test draws samples from the synth, which the exact
        // comparison of samples depends on.
        options.startAudio = false;
        options.keepUnused = std::chrono::hours(1); // only the test lets go
        MidiOpenResult opened = FluidSynthBackend::open(options);
        ASSERT_EQ(opened.error, MidiOpenError::None);
        // Ownership passes from the general backend pointer to one of the derived type, through
        // which the tests reach synth() and releaseUnusedInstruments().
        m_backend.reset(dynamic_cast<FluidSynthBackend *>(opened.backend.release()));
        ASSERT_NE(m_backend, nullptr);
        ASSERT_TRUE(m_backend->waitUntilLoaded(std::chrono::seconds(20)));
    }

    // Null means that the channel holds no instrument at the moment, either not yet read or let
    // go.
    fluid_preset_t *preset(int channel) const {
        return fluid_synth_get_channel_preset(m_backend->synth(), channel);
    }
    // -1 stands for no instrument, because 0 is a real program.
    int program(int channel) const {
        fluid_preset_t *p = preset(channel);
        return p == nullptr ? -1 : fluid_preset_get_num(p);
    }

    std::unique_ptr<FluidSynthBackend> m_backend;
};

TEST_F(FluidSynthInstruments, AreReadWhenAChannelPlaysAndLetGoWhenItIsLongUnused) {
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ(preset(channel), nullptr) << "channel " << channel << " holds an instrument before any use";

    EXPECT_EQ(m_backend->send(packShortMessage(0xC0 + chordChannel, 25, 0)), MidiOk);
    // The program change alone reads the instrument; no note has been sent yet.
    EXPECT_EQ(program(chordChannel), 25);
    // A channel never given a program plays program 0, as a synth with the
    // whole font does.
    EXPECT_EQ(m_backend->send(packShortMessage(0x90 + sequenceChannel, 60, 100)), MidiOk);
    EXPECT_EQ(program(sequenceChannel), 0);
    EXPECT_GT(fluid_synth_get_active_voice_count(m_backend->synth()), 0);
    // Note-offs and resets need no instrument and read none.
    EXPECT_EQ(m_backend->send(packShortMessage(0x80 + notePlayerChannel, 60, 0)), MidiOk);
    EXPECT_EQ(preset(notePlayerChannel), nullptr);
    EXPECT_TRUE(m_backend->reset());

    const auto now = std::chrono::steady_clock::now();
    EXPECT_EQ(m_backend->releaseUnusedInstruments(now), 0) << "just used";
    // The time is an argument, so the test can step two hours ahead, past the one hour of
    // keepUnused, without waiting. Two channels had been used, the chord and the sequence channel,
    // and both are let go.
    EXPECT_EQ(m_backend->releaseUnusedInstruments(now + std::chrono::hours(2)), 2);
    EXPECT_EQ(preset(chordChannel), nullptr);
    EXPECT_EQ(preset(sequenceChannel), nullptr);

    // The next note reads the channel's own instrument again.
    EXPECT_EQ(m_backend->send(packShortMessage(0x90 + chordChannel, 64, 100)), MidiOk);
    // The channel's program number outlives its instrument, so the note brings back 25 and not
    // program 0.
    EXPECT_EQ(program(chordChannel), 25);
    // The clock is read anew because the last note came after the earlier now. Only the chord
    // channel has been used since, hence 1.
    EXPECT_EQ(m_backend->releaseUnusedInstruments(std::chrono::steady_clock::now() + std::chrono::hours(2)),
              1);
}

// Sends the same messages to the live synth and to a plain one holding the whole font, and
// compares their output float by float. Program 25 comes first and last, so an instrument read a
// second time is compared as well.
TEST_F(FluidSynthInstruments, PlayTheSameSamplesAsTheWholeFontLoadedAtOnce) {
    // The synth as it was before instruments were read on demand.
    fluid_settings_t *settings = new_fluid_settings();
    // Rate and gain must equal the backend's, or the samples would differ for reasons that have
    // nothing to do with the instruments.
    fluid_settings_setnum(settings, "synth.sample-rate", FluidSynthBackend::sampleRate);
    fluid_settings_setnum(settings, "synth.gain", fullVolumeGain);
    fluid_synth_t *whole = new_fluid_synth(settings);
    ASSERT_NE(fluid_synth_sfload(whole, QFile::encodeName(findSoundFont({})).constData(), 1), FLUID_FAILED);

    std::vector<float> ours(2 * 4800), theirs(2 * 4800);
    // Both sides go into one buffer, starting at 0 and 1 and stepping by 2, so frame n lies at 2n
    // and 2n + 1. That is why the buffers hold 2 x 4800 floats.
    const auto render = [](fluid_synth_t *synth, std::vector<float> &out) {
        fluid_synth_write_float(synth, 4800, out.data(), 0, 2, out.data(), 1, 2);
    };
    // The guitars and the piano, each after the one before: the switch
    // lets go of the last instrument and reads the next.
    for (const int instrument : {25, 24, 26, 27, 30, 31, 0, 25}) {
        SCOPED_TRACE(instrument);
        ASSERT_EQ(m_backend->send(packShortMessage(0xC0 + chordChannel, instrument, 0)), MidiOk);
        fluid_synth_program_change(whole, chordChannel, instrument);
        for (const int note : {40, 45, 50, 55, 59, 64}) {
            ASSERT_EQ(m_backend->send(packShortMessage(0x90 + chordChannel, note, 110)), MidiOk);
            fluid_synth_noteon(whole, chordChannel, note, 110);
        }
        render(m_backend->synth(), ours);
        render(whole, theirs);
        EXPECT_EQ(ours, theirs);
        // Two silent synths would also compare equal, so the chord must really be heard.
        EXPECT_GT(*std::max_element(ours.begin(), ours.end()), 0.01f) << "silent";
        EXPECT_TRUE(m_backend->reset());
        // The two synths are silenced by different calls, reset() and silenceSynth, so the tails
        // are rendered and compared too. Both must draw the same number of frames in every round
        // to stay in step.
        silenceSynth(whole);
        render(m_backend->synth(), ours);
        render(whole, theirs);
        EXPECT_EQ(ours, theirs);
    }
    // The synth goes first, as it was made from the settings and they must outlive it.
    delete_fluid_synth(whole);
    delete_fluid_settings(settings);
}

} // namespace
