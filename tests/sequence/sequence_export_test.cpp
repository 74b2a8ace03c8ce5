// The MIDI and WAV exports: the file holds what the player sends. The MIDI
// file is read back through FluidSynth's own MIDI file player, so the test
// does not trust our writer to read what it wrote.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>

#include <fluidsynth.h>

#include <algorithm>
#include <functional>
#include <thread>

#include <sys/stat.h>

#include "message_recorder.h"
#include "player_fixtures.h"
#include "sequence/chordpro_export.h"
#include "sequence/midi_file_export.h"
#include "sequence/sequence_events.h"
#include "sequence/sequence_export_dialog.h"
#include "widgets/file_dialog.h"
#include "sequence/sequence_player.h"
#include "settings/sequence_defaults_store.h"
#include "sound/fluid_synth_util.h"
#include "sound/offline_render.h"
#include "sound/wav_file.h"

using namespace std::chrono_literals;

namespace {

// One channel message in the text form spell() gives it, so a message read from the file compares
// directly with one from the player or from sequencePerformance().
struct FileEvent {
    std::string what;
    int millisecond; // when FluidSynth's player delivered it
};

int collect(void *data, fluid_midi_event_t *event);

// The state behind the void pointer that collect() receives. readMidiFile() owns it, advances
// frames after each rendered block, and hands back events once the player has stopped.
struct MidiFileReader {
    fluid_player_t *player = nullptr;
    std::vector<FileEvent> events;
    std::int64_t frames = 0; // rendered so far at 44.1 kHz
    // Truncates to whole milliseconds and moves only in steps of one block: 64 frames give 1, 128
    // give 2, 192 give 4. The tests that compare these times therefore allow 2 ms or more.
    int millisecond() const { return static_cast<int>(frames * 1000 / 44100); }
};

// FluidSynth calls this for each event in place of passing it to the synth, so the synth stays
// silent and no SoundFont is needed. It runs inside the render call of readMidiFile(), which makes
// reader->frames the start of the block being rendered.
int collect(void *data, fluid_midi_event_t *event) {
    auto *reader = static_cast<MidiFileReader *>(data);
    const int type = fluid_midi_event_get_type(event);
    if (type < 0x80 || type >= 0xF0)
        return FLUID_OK; // the tempo
    const int channel = fluid_midi_event_get_channel(event);
    std::uint32_t word = 0;
    // A program change has one data byte, so the second is packed as 0. The program has its own
    // getter; the messages of the other branch are read through the key and velocity getters.
    if (type == 0xC0)
        word = packShortMessage(type | channel, fluid_midi_event_get_program(event), 0);
    else
        word = packShortMessage(type | channel, fluid_midi_event_get_key(event),
                                fluid_midi_event_get_velocity(event));
    reader->events.push_back({spell(MidiEventKind::Short, word), reader->millisecond()});
    return FLUID_OK;
}

// Plays the file through FluidSynth's MIDI file player on the synth's
// sample clock and keeps every channel message it delivers.
std::vector<FileEvent> readMidiFile(const QString &path) {
    fluid_settings_t *settings = new_fluid_settings();
    // With this source the player advances by rendered samples and not by the system clock, so the
    // times are repeatable and the file is read as fast as it renders. It has to be set before the
    // synth and the player are created.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t *synth = new_fluid_synth(settings);
    MidiFileReader reader;
    reader.player = new_fluid_player(synth);
    fluid_player_set_playback_callback(reader.player, &collect, &reader);
    EXPECT_EQ(fluid_player_add(reader.player, QFile::encodeName(path).constData()), FLUID_OK);
    fluid_player_play(reader.player);
    std::vector<float> left(64), right(64);
    // The block limit ends the loop even if the player never reports that it is done: 100,000
    // blocks of 64 frames are about 145 seconds of audio, far more than the files read here last.
    for (int block = 0; block < 100000 && fluid_player_get_status(reader.player) == FLUID_PLAYER_PLAYING;
         ++block) {
        fluid_synth_write_float(synth, 64, left.data(), 0, 1, right.data(), 0, 1);
        // Counted after the block is rendered. Counting before would stamp every event with the
        // end of its block.
        reader.frames += 64;
    }
    // The player uses the synth and the synth uses the settings, so they are deleted in the
    // reverse order of their creation.
    delete_fluid_player(reader.player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return reader.events;
}

// The events of a format 1 file's tracks at their absolute ticks: "meta 6
// E" for a marker, "meta 81 240000" for a tempo, else the status and data
// bytes in decimal.
struct TrackEvent {
    std::int64_t tick;
    std::string what;
    bool operator==(const TrackEvent &) const = default;
};
// GoogleTest finds this by argument lookup and prints a failed comparison as tick and text instead
// of raw bytes.
void PrintTo(const TrackEvent &e, std::ostream *os) {
    *os << e.tick << " " << e.what;
}
// What parseMidi() found. A format of -1 with no tracks means that the header was not recognised.
struct ParsedMidi {
    int format = -1;
    int division = 0;
    std::vector<std::vector<TrackEvent>> tracks;
};

// A small reader for the files the exporter writes. It walks the chunks by their stated lengths
// and turns delta times into absolute ticks. Every event must carry its own status byte: running
// status is not understood, nor are system exclusive messages.
ParsedMidi parseMidi(const QByteArray &bytes) {
    ParsedMidi parsed;
    if (bytes.size() < 14 || !bytes.startsWith("MThd"))
        return parsed;
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    parsed.format = b[8] << 8 | b[9];
    const int count = b[10] << 8 | b[11];
    parsed.division = b[12] << 8 | b[13];
    qsizetype at = 14;
    for (int t = 0; t < count && at + 8 <= bytes.size(); ++t) {
        EXPECT_EQ(bytes.mid(at, 4), "MTrk");
        const qsizetype length = qFromBigEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype end = at + 8 + length;
        EXPECT_LE(end, bytes.size());
        at += 8;
        std::vector<TrackEvent> events;
        std::int64_t tick = 0;
        // Reads a variable-length number: seven bits a byte, high bits first, with the top bit set
        // on all but the last byte. The bytes 9E 00 give 30, then 30 * 128 + 0 = 3,840. It moves
        // at past the number, so the calls must follow the order of the fields.
        const auto number = [&] {
            std::uint32_t v = 0;
            while (at < end) {
                const unsigned char c = b[at++];
                v = v << 7 | (c & 0x7F);
                if ((c & 0x80) == 0)
                    break;
            }
            return v;
        };
        while (at < end) {
            tick += number();
            const int status = b[at++];
            if (status == 0xFF) {
                const int type = b[at++];
                const std::uint32_t size = number();
                std::string what = "meta " + std::to_string(type);
                // A tempo is three big-endian bytes of microseconds a quarter note: 03 A9 80
                // becomes 240000. Other metas are spelled byte by byte, and one without data, such
                // as the end of track, is just "meta 47".
                if (type == 0x51 && size == 3)
                    what += " " + std::to_string(b[at] << 16 | b[at + 1] << 8 | b[at + 2]);
                else if (type == 0x06)
                    what += " " + bytes.mid(at, size).toStdString();
                else
                    for (std::uint32_t i = 0; i < size; ++i)
                        what += " " + std::to_string(b[at + i]);
                // The branches above only index from at, so the payload is skipped once here,
                // whatever the type.
                at += size;
                events.push_back({tick, what});
                continue;
            }
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // channel messages two. A wrong count here would shift every event after it.
            const int data = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            std::string what = std::to_string(status);
            for (int i = 0; i < data; ++i)
                what += " " + std::to_string(b[at++]);
            events.push_back({tick, what});
        }
        parsed.tracks.push_back(std::move(events));
        // The next chunk is found by the stated length and not by where the events stopped.
        at = end;
    }
    return parsed;
}

// Gives each test the same twelve-step sequence and a temporary folder that goes away with it. One
// unit of speed is 10 ms a step, so speed 3 gives 30 ms: the first strum falls at 30 ms, the
// second chord at 270 ms and the reset at 390 ms. Most expected ticks and times below follow from
// this.
class SequenceExportTest : public ::testing::Test {
protected:
    SequenceExportTest() {
        playerTestApp();
        doc.OnNewDocument();
        // Eight steps of an open E strum pattern, then four of a C shape
        // with a muted low E and the octave shift.
        doc.chords.push_back(makeChord(kOpenE, 8, {{0, 2, 4, 6}, {0, 3}, {1, 5}, {2}, {0, 4}, {0, 7}}));
        doc.chords.push_back(makeChord({kMuted, 3, 2, 0, 1, 0}, 4, {{0, 1}, {}, {2}, {}, {3}, {0}}, 1));
        doc.settings.noteDecay = 2;
        doc.settings.speed = 3;
        doc.settings.instrument = 25;
        doc.settings.repeat = 0;
        doc.settings.autorewind = 1;
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A file that can not be opened reads as empty, so a test comparing two files should also know
    // that they exist.
    static QByteArray contents(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // chords chords of pattern length 64 striking every row on every step.
    void fillWithFullPatterns(int chords) {
        // Replaces the fixture's chords. Two voicings alternate, and each chord strikes on all 64
        // steps in all six rows, which makes long passes and large files from a few lines.
        std::vector<int> all(64);
        for (int s = 0; s < 64; ++s)
            all[static_cast<std::size_t>(s)] = s;
        doc.chords.clear();
        for (int i = 0; i < chords; ++i)
            doc.chords.push_back(makeChord(i % 2 ? kOpenE : std::array<std::uint8_t, 6>{3, 2, 0, 0, 0, 3}, 64,
                                           {all, all, all, all, all, all}));
    }

    // Declared before doc because doc is initialised from its defaults; members are constructed in
    // the order of their declaration.
    AppState state;
    CQuorDoc doc{state.sequenceDefaults().values()};
    QTemporaryDir dir;
};

// Ties three things together: the messages a real player sends, the pass that
// sequencePerformance() computes, and the file read back by FluidSynth. The first two are compared
// in kind, word and time, then the file is held against the computed pass.
TEST_F(SequenceExportTest, TheMidiFileHoldsTheMessagesOfARealPlaybackAtTheirTimes) {
    RecordedOutput out;
    TimerService timers;
    SequencePlayerShared shared;
    CSequencePlayer player(doc, state, out.midi, timers, shared);
    doc.selected = 1; // autorewind plays from the start all the same
    // Taken before play(), since the pass counts its times from the start of playback. Taken
    // later, the messages would seem to come early.
    const auto started = std::chrono::steady_clock::now();
    player.play();
    QElapsedTimer clock;
    clock.start();
    // The pass lasts 390 ms, so five seconds is only a guard against a player that never stops by
    // itself.
    while (player.isPlaying() && clock.elapsed() < 5000)
        std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(player.isPlaying());
    const std::vector<RecordedMidi> recorded = out.recorder->messages();

    const SequencePerformance pass = sequencePerformance(doc);
    ASSERT_EQ(recorded.size(), pass.events.size());
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        EXPECT_EQ(spell(recorded[i].kind, recorded[i].word), spell(pass.events[i].kind, pass.events[i].word))
            << "message " << i;
        // The timer keeps to its grid; a loaded machine may wake it late.
        const auto late = recorded[i].time - started - pass.events[i].time;
        // The two limits differ on purpose: a message may hardly be early, but a busy machine can
        // deliver it well after its time.
        EXPECT_GT(late, -2ms) << "message " << i;
        EXPECT_LT(late, 60ms) << "message " << i;
    }

    ASSERT_TRUE(exportSequenceMidi(doc, path("pass.mid")));
    const std::vector<FileEvent> file = readMidiFile(path("pass.mid"));
    // The file closes the notes still sounding where the player resets.
    std::size_t shorts = 0;
    // Only short messages have a counterpart in the file. The loop below uses one index for the
    // file and the pass, so it relies on the short messages standing before any other kind in
    // pass.events.
    for (const RecordedMidi &m : recorded)
        shorts += m.kind == MidiEventKind::Short ? 1 : 0;
    ASSERT_GE(file.size(), shorts);
    for (std::size_t i = 0; i < shorts; ++i) {
        EXPECT_EQ(file[i].what, spell(pass.events[i].kind, pass.events[i].word)) << "file event " << i;
        const int due = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(pass.events[i].time).count());
        EXPECT_NEAR(file[i].millisecond, due, 2) << "file event " << i;
    }
    const int end = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(pass.end).count());
    ASSERT_GT(file.size(), shorts) << "notes ring at the end";
    // What remains in the file may only be note-offs at the end of the pass. Without them a MIDI
    // player would let the last notes ring on.
    for (std::size_t i = shorts; i < file.size(); ++i) {
        EXPECT_EQ(file[i].what.substr(0, 4), "off ");
        EXPECT_NEAR(file[i].millisecond, end, 2);
    }
}

TEST_F(SequenceExportTest, TheMidiFileIsAFormatZeroFileWithMillisecondTicks) {
    // Works on the bytes in memory: 14 of file header and 8 of track header, hence the minimum of
    // 22. Format 0 has one track, and 500 ticks to a quarter note of half a second make a tick one
    // millisecond.
    const QByteArray bytes = standardMidiFile(sequencePerformance(doc).events);
    ASSERT_GE(bytes.size(), 22);
    EXPECT_EQ(bytes.left(4), "MThd");
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 6u);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 8), 0u);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 10), 1u);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 12), 500u);
    EXPECT_EQ(bytes.mid(14, 4), "MTrk");
    // The track's length counts what follows its own header, so it is the whole size less 22.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 18), static_cast<quint32>(bytes.size() - 22));
    // The end-of-track event closes the track. The length is passed explicitly because the literal
    // contains a zero byte, at which a plain C string would end.
    EXPECT_EQ(bytes.right(3), QByteArray("\xFF\x2F\x00", 3));
    // The tempo: 500,000 us a quarter note of 500 ticks.
    EXPECT_EQ(bytes.mid(22, 7), QByteArray("\x00\xFF\x51\x03\x07\xA1\x20", 7));
}

TEST_F(SequenceExportTest, LongStepsNeedMultiByteDeltaTimes) {
    // A last chord that strikes once in 64 steps: a delta of 3,840 ticks.
    doc.chords.push_back(makeChord(kOpenE, 64, {{0}}));
    doc.settings.speed = 10; // 100 ms a step
    ASSERT_TRUE(exportSequenceMidi(doc, path("slow.mid")));
    const ParsedMidi midi = parseMidi(contents(path("slow.mid")));
    ASSERT_EQ(midi.tracks.size(), 2u);
    // One step of waiting, the fixture's 12 steps and the 64 of the added chord put the reset on
    // step 77, at 60 ticks a step.
    EXPECT_EQ(midi.tracks[1].back(), (TrackEvent{77 * 60, "meta 47"}));
    const std::vector<FileEvent> file = readMidiFile(path("slow.mid"));
    ASSERT_GT(file.size(), 3u);
    EXPECT_EQ(file[0].what, "pc 25");
    EXPECT_NEAR(file[0].millisecond, 0, 2);
    // The program change goes out at once and the first strike follows after one step. The added
    // chord strikes on step 13, at 1,300 ms, which the last check below builds on.
    EXPECT_NEAR(file[1].millisecond, 100, 2);
    // The note decay of 2 releases the last strike two steps on.
    EXPECT_NEAR(file.back().millisecond, 1500, 2);
}

TEST_F(SequenceExportTest, ExportsFailWithAReasonAndLeaveNoFile) {
    CQuorDoc empty(state.sequenceDefaults().values());
    empty.OnNewDocument();
    const FileResult none = exportSequenceMidi(empty, path("empty.mid"));
    EXPECT_FALSE(none);
    EXPECT_EQ(none.message, "The sequence has no chords to export.");
    EXPECT_FALSE(QFile::exists(path("empty.mid")));
    // The WAV export is refused for the same reason, so this holds whether or not the machine has
    // a SoundFont.
    EXPECT_FALSE(exportSequenceWav(empty, path("empty.wav")));

    // The reason comes from the system and may differ between machines, so the test only asks that
    // there is one.
    const FileResult unwritable = exportSequenceMidi(doc, path("no/such/folder/x.mid"));
    EXPECT_FALSE(unwritable);
    EXPECT_FALSE(unwritable.message.isEmpty());

    // A FIFO or a folder named as the output stays what it is.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.mid"));
    for (const char *target : {"pipe", "folder.mid"}) {
        const FileResult special = exportSequenceMidi(doc, path(target));
        EXPECT_EQ(special.message, path(target) + " is not a regular file.");
        EXPECT_FALSE(QFileInfo(path(target)).isFile()) << target;
    }

    const FileResult missing =
        exportSequenceFile(SequenceExportKind::Midi, path("missing.cms"), path("x.mid"));
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.message.startsWith("Can not open " + path("missing.cms")))
        << missing.message.toStdString();
    EXPECT_FALSE(QFile::exists(path("x.mid")));

    QFile garbage(path("garbage.cms"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The literal is split because a, b and c are hexadecimal digits: written in one piece, they
    // would be taken into the \x03 escape.
    garbage.write("\x03"
                  "abc");
    garbage.close();
    EXPECT_FALSE(exportSequenceFile(SequenceExportKind::Wav, path("garbage.cms"), path("x.wav")));
    EXPECT_FALSE(QFile::exists(path("x.wav")));
}

TEST_F(SequenceExportTest, ASequenceThatSoundsNothingIsRefusedBySayingSo) {
    const auto silent = [] {
        auto chord = makeChord(kOpenE, 8, {});
        return chord;
    };
    // Each case is one chord appended after a silent one, so a single chord that sounds must be
    // enough for the whole sequence. The chord comes from a function because the document takes
    // ownership of it.
    const struct {
        const char *what;
        std::function<std::unique_ptr<CChord>()> make;
        bool sounds;
    } cases[] = {
        {"no cell on", silent, false},
        {"cells only past the pattern's length",
         [] {
             // A pattern of length 4 plays the steps 0 to 3, so cells 4 and 7 are stored but not
             // reached.
             return makeChord(kOpenE, 4, {{4, 7}});
         },
         false},
        {"a position that is not valid",
         [] {
             auto chord = makeChord(kOpenE, 4, {{0}});
             chord->voicing.positions[2].valid = 0;
             return chord;
         },
         false},
        {"one cell on",
         [] {
             // The opposite edge: the only cell is in the last row on the last step, and it still
             // counts.
             return makeChord(kOpenE, 4, {{}, {}, {}, {}, {}, {3}});
         },
         true},
        {"the first-run pattern",
         [] {
             auto chord = makeChord(kOpenE, 32, {});
             chord->pattern = firstRunStrumGrid();
             return chord;
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CQuorDoc one(state.sequenceDefaults().values());
        one.OnNewDocument();
        one.chords.push_back(silent());
        one.chords.push_back(c.make());
        EXPECT_EQ(sequenceHasNotes(one.chords), c.sounds);
        const FileResult midi = exportSequenceMidi(one, path("one.mid"));
        EXPECT_EQ(midi.ok, c.sounds);
        EXPECT_EQ(QFile::exists(path("one.mid")), c.sounds);
        // The cases share one file name, so a file left by one case would make the next refused
        // export seem to have written it.
        QFile::remove(path("one.mid"));
        if (!c.sounds) {
            EXPECT_EQ(midi.message,
                      "The sequence has no notes to play: draw a strum pattern for its chords.");
            const FileResult wav = exportSequenceWav(one, path("one.wav"));
            EXPECT_EQ(wav.message, midi.message);
            EXPECT_FALSE(QFile::exists(path("one.wav")));
        }
    }

    // From a file, as the command line exports: the reason is kept.
    CQuorDoc saved(state.sequenceDefaults().values());
    saved.OnNewDocument();
    saved.chords.push_back(silent());
    ASSERT_TRUE(saved.save(path("silent.cms")));
    const FileResult fromFile =
        exportSequenceFile(SequenceExportKind::Wav, path("silent.cms"), path("s.wav"));
    EXPECT_FALSE(fromFile);
    // Only the end is compared, which leaves room for text that exportSequenceFile() puts before
    // the reason.
    EXPECT_TRUE(
        fromFile.message.endsWith("The sequence has no notes to play: draw a strum pattern for its chords."));
    EXPECT_FALSE(QFile::exists(path("s.wav")));
}

TEST_F(SequenceExportTest, ASavedSequenceExportsFromItsFile) {
    ASSERT_TRUE(doc.save(path("song.cms")));
    ASSERT_TRUE(exportSequenceFile(SequenceExportKind::Midi, path("song.cms"), path("song.mid")));
    ASSERT_TRUE(exportSequenceMidi(doc, path("direct.mid")));
    // Equal bytes show that saving and loading loses nothing the MIDI export depends on.
    QFile a(path("song.mid")), b(path("direct.mid"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST_F(SequenceExportTest, TheWavFileSoundsDuringThePassAndLastsItsLength) {
    if (findSoundFont({}).isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont";
    ASSERT_TRUE(exportSequenceWav(doc, path("pass.wav")));
    QFile file(path("pass.wav"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 44);
    // Fixed places in a WAV header of 44 bytes: the sample rate at 24 and the size of the data at
    // 40. A frame is two channels of 16 bits, hence the four bytes a frame.
    const quint32 rate = qFromLittleEndian<quint32>(bytes.constData() + 24);
    const quint32 dataBytes = qFromLittleEndian<quint32>(bytes.constData() + 40);
    const double seconds = static_cast<double>(dataBytes) / (rate * 4.0);
    // 12 steps of 30 ms after a first wait of one step, the reset one step
    // after the last, then a quarter second.
    EXPECT_NEAR(seconds, 0.39 + 0.25, 0.002);

    // The root mean square of both channels between two times in seconds, with full scale as 1.
    // The end is exclusive, and the span must hold at least one frame.
    const auto level = [&](double from, double to) {
        double sum = 0;
        const auto first = static_cast<std::size_t>(from * rate), last = static_cast<std::size_t>(to * rate);
        for (std::size_t frame = first; frame < last; ++frame)
            for (int side = 0; side < 2; ++side) {
                const double v =
                    qFromLittleEndian<qint16>(bytes.constData() + 44 + 4 * frame + 2 * side) / 32768.0;
                sum += v * v;
            }
        return std::sqrt(sum / (2.0 * static_cast<double>(last - first)));
    };
    const double pass = level(0.03, 0.39);
    // Stops one millisecond short of the first strum at 0.03 s, so rounding can not let its attack
    // in. The tail is likewise measured from 0.45 s, well after the reset at 0.39 s.
    EXPECT_LT(level(0.0, 0.029), 1e-4) << "nothing before the first step";
    EXPECT_GT(pass, 0.01) << "the pass is audible";
    // The reset cuts the voices; only the reverb's tail is left.
    EXPECT_LT(level(0.45, 0.64), pass / 10) << "the reset silences it";
}

TEST_F(SequenceExportTest, TheMidiFileHasAConductorTrackWithTheTempoTheMetreAndAMarkerAtEachChord) {
    doc.chords[1]->rootName = QStringLiteral("C");
    doc.chords[1]->typeName = QStringLiteral("Minor 7th (m7)");
    const QByteArray bytes = [&] {
        EXPECT_TRUE(exportSequenceMidi(doc, path("conductor.mid")));
        return contents(path("conductor.mid"));
    }();
    const ParsedMidi midi = parseMidi(bytes);
    EXPECT_EQ(midi.format, 1);
    EXPECT_EQ(midi.division, 480);
    ASSERT_EQ(midi.tracks.size(), 2u) << "no metronome track without clicks";
    // Speed 3: 250 BPM, 240,000 us a quarter; a step is 60 ticks; the reset
    // one step after the twelfth.
    const std::vector<TrackEvent> conductor = {
        {0, "meta 81 240000"}, {0, "meta 88 4 2 24 8"}, {60, "meta 6 E"}, {540, "meta 6 Cm7"}, {780, "meta 47"}};
    EXPECT_EQ(midi.tracks[0], conductor);
    EXPECT_EQ(midi.tracks[1].front(), (TrackEvent{0, std::to_string(0xC0 + sequenceChannel) + " 25"}));
    EXPECT_EQ(midi.tracks[1].back(), (TrackEvent{780, "meta 47"}));

    // A tempo set in beats a minute and a metre of eighths.
    ASSERT_TRUE(doc.setTempo(90).isEmpty());
    ASSERT_TRUE(doc.setTimeSignature({6, 8}).isEmpty());
    ASSERT_TRUE(exportSequenceMidi(doc, path("six.mid")));
    const ParsedMidi six = parseMidi(contents(path("six.mid")));
    ASSERT_EQ(six.tracks.size(), 2u);
    EXPECT_EQ(six.tracks[0][0].what, "meta 81 1333333"); // a quarter is two beats of 90 BPM
    EXPECT_EQ(six.tracks[0][1].what, "meta 88 6 3 12 8");
    // The beat is now an eighth note of 240 ticks and still has eight steps, so a step is 30
    // ticks. The second chord stays on step 9, at tick 270.
    EXPECT_EQ(six.tracks[0][3], (TrackEvent{9 * 30, "meta 6 Cm7"}));
}

TEST_F(SequenceExportTest, TheCountInAndTheMetronomeGoToTheirOwnTrackOnTheBeatOfTheStrums) {
    PracticeSettings practice;
    practice.countInBars = 1;
    practice.metronome = true;
    practice.metronomeVolume = 80;
    doc.extension.practice = practice;
    ASSERT_TRUE(doc.setTimeSignature({3, 4}).isEmpty());
    ASSERT_TRUE(exportSequenceMidi(doc, path("clicks.mid")));
    const ParsedMidi midi = parseMidi(contents(path("clicks.mid")));
    ASSERT_EQ(midi.tracks.size(), 3u);
    // Three count-in beats (24 steps), then the 12 steps: clicks on steps
    // 1, 9, 17 (count-in), 25 (beat 1 with the first strum) and 33.
    std::vector<TrackEvent> clicks;
    // 153 is a note-on on MIDI channel 10, the percussion channel. The space in the prefix keeps
    // the match to the whole status number. The first beat of a bar has its own note at the full
    // volume of 80, the other beats are softer at 60.
    for (const TrackEvent &e : midi.tracks[2])
        if (e.what.rfind("153 ", 0) == 0)
            clicks.push_back(e);
    const std::vector<TrackEvent> expected = {
        {60, "153 76 80"}, {540, "153 77 60"}, {1020, "153 77 60"}, {1500, "153 76 80"}, {1980, "153 77 60"}};
    EXPECT_EQ(clicks, expected);
    // The first strum falls on the tick of beat 1.
    const auto strum = std::find_if(midi.tracks[1].begin(), midi.tracks[1].end(),
                                    [](const TrackEvent &e) { return e.what.rfind(std::to_string(0x90 + sequenceChannel) + " ", 0) == 0; });
    ASSERT_NE(strum, midi.tracks[1].end());
    EXPECT_EQ(strum->tick, 1500);
    // Each click is released at the next; the last at the reset.
    EXPECT_EQ(midi.tracks[2].back(), (TrackEvent{37 * 60, "meta 47"}));
    EXPECT_EQ(midi.tracks[2][midi.tracks[2].size() - 2].what, "137 77 0");
    EXPECT_EQ(midi.tracks[0][2], (TrackEvent{1500, "meta 6 E"}));
}

TEST_F(SequenceExportTest, TheWavExportRendersTheCountInAndTheClicks) {
    // Taken before the practice settings change, so that the first wait and the tail cancel out in
    // the difference below.
    const std::uint64_t plain = sequenceWavFrames(doc, 44100);
    PracticeSettings practice;
    practice.countInBars = 2;
    practice.metronome = true;
    doc.extension.practice = practice;
    // Two bars of 4/4: 64 more steps of 30 ms.
    EXPECT_EQ(sequenceWavFrames(doc, 44100) - plain, 64u * 30 * 441 / 10);
    if (findSoundFont({}).isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont";
    ASSERT_TRUE(exportSequenceWav(doc, path("clicks.wav")));
    const QByteArray bytes = contents(path("clicks.wav"));
    ASSERT_GT(bytes.size(), 44);
    // The count-in's first click sounds before any strum would.
    double sum = 0;
    // Frame 1,323 is 30 ms, the first step, and 4,410 frames are a tenth of a second. Only the
    // left channel is read. The first strum is 64 steps later, so this sound can only be the
    // click.
    for (int frame = 1323; frame < 1323 + 4410; ++frame)
        sum += std::abs(qFromLittleEndian<qint16>(bytes.constData() + 44 + 4 * frame) / 32768.0);
    EXPECT_GT(sum / 4410, 1e-4);
}

TEST_F(SequenceExportTest, ALoopIsExportedItsTimesAtTheTrainersTempi) {
    PracticeSettings practice;
    practice.trainer = true;
    // Half of 200 BPM is 100; each second loop adds 60. The step from 160 would reach 220 and is
    // held at the sequence's own 200.
    practice.trainerStartPercent = 50;
    practice.trainerStepTempo = 60;
    practice.trainerEveryLoops = 2;
    doc.extension.practice = practice;
    ASSERT_TRUE(doc.setTempo(200).isEmpty());
    // The loop of the second chord: 100 BPM twice, 160 twice, 200 twice.
    doc.loopFirst = doc.loopLast = 1;
    ASSERT_TRUE(exportSequenceMidi(doc, path("trainer.mid")));
    const ParsedMidi midi = parseMidi(contents(path("trainer.mid")));
    ASSERT_EQ(midi.tracks.size(), 2u);
    std::vector<TrackEvent> tempi, markers;
    for (const TrackEvent &e : midi.tracks[0]) {
        if (e.what.rfind("meta 81", 0) == 0)
            tempi.push_back(e);
        if (e.what.rfind("meta 6", 0) == 0)
            markers.push_back(e);
    }
    // A tempo change stands one step before the first strum of its loop, because the wait leading
    // to that strum already has the new length. The loops begin on steps 1, 5, 9, 13, 17 and 21,
    // so the third loop's tempo is at step 8 and the fifth's at step 16.
    const std::vector<TrackEvent> expectedTempi = {
        {0, "meta 81 600000"}, {8 * 60, "meta 81 375000"}, {16 * 60, "meta 81 300000"}};
    EXPECT_EQ(tempi, expectedTempi);
    ASSERT_EQ(markers.size(), 6u);
    EXPECT_EQ(markers[5], (TrackEvent{21 * 60, "meta 6 " + chordSymbolOf(*doc.chords[1]).toStdString()}));
    EXPECT_EQ(midi.tracks[0].back(), (TrackEvent{25 * 60, "meta 47"}));

    // FluidSynth plays the file at those tempi: 4 steps of 75 ms, 4 of
    // 46.875 ms, 4 of 37.5 ms and so on.
    const std::vector<FileEvent> file = readMidiFile(path("trainer.mid"));
    std::vector<int> strums;
    // The notes of one strum that arrive in the same millisecond count once.
    for (const FileEvent &e : file)
        if (e.what.rfind("on ", 0) == 0 && (strums.empty() || strums.back() != e.millisecond))
            strums.push_back(e.millisecond);
    ASSERT_FALSE(strums.empty());
    EXPECT_NEAR(strums.front(), 75, 2);
    // Up to the reset on step 25 there are eight steps of 75 ms, eight of 46.875 ms and nine of
    // 37.5 ms: 1,312.5 ms in all.
    EXPECT_NEAR(file.back().millisecond, 75 * 8 + 46.875 * 8 + 37.5 * 9, 3);
}

TEST_F(SequenceExportTest, ALoopTooLongForAMidiFileIsRefusedAtOnce) {
    fillWithFullPatterns(300);
    PracticeSettings practice;
    practice.loop = true;
    practice.loops = 999; // 300 x 64 steps x 999 x 60 ticks: past 2^28
    doc.extension.practice = practice;
    // The product is 1,150,848,000 ticks, while a delta time of four bytes of seven bits stays
    // below 268,435,456. The refusal must leave no file behind.
    const FileResult result = exportSequenceMidi(doc, path("long.mid"));
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, "The sequence is too long for a MIDI file.");
    EXPECT_FALSE(QFile::exists(path("long.mid")));
}

TEST_F(SequenceExportTest, ALongSequenceIsWrittenInSeveralBlocksAndPlaysWhole) {
    // Some 230 KiB of track: the file is written in several blocks.
    fillWithFullPatterns(300);
    doc.settings.noteDecay = 16;
    const SequencePerformance pass = sequencePerformance(doc);
    ASSERT_TRUE(exportSequenceMidi(doc, path("long.mid")));
    const QByteArray bytes = contents(path("long.mid"));
    ASSERT_GT(bytes.size(), 3 * 65536);
    const ParsedMidi midi = parseMidi(bytes);
    ASSERT_EQ(midi.tracks.size(), 2u);
    std::size_t shorts = 0;
    for (const TimedMidiEvent &e : pass.events)
        shorts += e.kind == MidiEventKind::Short ? 1 : 0;
    // Every message of the pass, at its step, then the closing note-offs.
    ASSERT_GE(midi.tracks[1].size(), shorts + 1);
    // Checks a sample, since there are many thousands of messages. The stride of 97 is prime, so
    // the sample does not keep landing on the same place in a repeating pattern.
    for (std::size_t i = 0; i < shorts; i += 97) {
        SCOPED_TRACE(i);
        EXPECT_EQ(midi.tracks[1][i].tick, pass.events[i].time / pass.period * 60) << "60 ticks a step";
    }
}

TEST_F(SequenceExportTest, TheWavExportStreamsTheBytesOfARenderOfThePassAndTellsItsProgress) {
    if (findSoundFont({}).isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont";
    // 0.64 s: two blocks of the renderer.
    OfflineRenderer renderer;
    // The reference: the same events rendered in memory with the quarter second of tail that the
    // export adds. Both files must match byte for byte, so the tail here has to follow any change
    // to the export's.
    const RenderedAudio audio = renderer.render(sequencePerformance(doc).events, 250ms);
    ASSERT_TRUE(writeWav(audio, path("memory.wav")));
    ASSERT_GT(audio.frames(), OfflineRenderer::kBlockFrames);
    EXPECT_EQ(sequenceWavFrames(doc, 44100), audio.frames());

    std::vector<double> told;
    ASSERT_TRUE(exportSequenceWav(doc, path("streamed.wav"), {}, [&](double done) {
        told.push_back(done);
        return true;
    }));
    EXPECT_EQ(contents(path("streamed.wav")), contents(path("memory.wav")));
    // One report for each block rendered. They must rise and end at exactly 1, which tells a
    // progress display that the work is complete.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_GT(told[0], 0.0);
    EXPECT_LT(told[0], told[1]);
    EXPECT_DOUBLE_EQ(told[1], 1.0);
}

TEST_F(SequenceExportTest, ACancelledWavExportLeavesTheOldFileWholeAndNoOther) {
    if (findSoundFont({}).isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont";
    QFile old(path("song.wav"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old take");
    old.close();
    int calls = 0;
    // Returning false from the progress function is the way to cancel. The export must then stop
    // after the first block and report it with a message that callers can recognise.
    const FileResult result = exportSequenceWav(doc, path("song.wav"), {}, [&](double) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, kExportCancelledMessage);
    EXPECT_EQ(calls, 1) << "nothing rendered after the cancel";
    EXPECT_EQ(contents(path("song.wav")), "the old take");
    // The old take alone in the folder shows that no partly written file was left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"song.wav"});
}

TEST_F(SequenceExportTest, APassTooLongForAWavFileIsRefusedBeforeAnythingIsRendered) {
    // 1,100 chords of 64 one-second steps: 19:33:21, beyond the 6:45:47 a
    // WAV file of 44.1 kHz stereo can hold.
    fillWithFullPatterns(1100);
    doc.settings.speed = 100;
    // 70,400 steps of one second, the first wait and the tail give 70,401.25 seconds, which the
    // message shows as 19:33:21. The limit comes from the 32-bit sizes in a WAV header.
    ASSERT_GT(sequenceWavFrames(doc, 44100), kMaxWavFrames);
    bool rendered = false;
    const FileResult result = exportSequenceWav(doc, path("long.wav"), {}, [&](double) {
        rendered = true;
        return true;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message.toStdString(),
              "The sequence is too long for a WAV file: one pass lasts 19:33:21, a WAV file "
              "holds at most 6:45:47.");
    EXPECT_FALSE(rendered);
    EXPECT_FALSE(QFile::exists(path("long.wav")));

    // The limit itself: the header of the longest file goes out, one frame
    // more is refused; neither leaves a file unless completed.
    {
        // The inner block destroys this writer before the folder is listed, so whatever it cleans
        // up on destruction is done by then. commit() fails because the header promises frames
        // that were never written.
        WavFileWriter longest(path("longest.wav"));
        EXPECT_TRUE(longest.open(44100, kMaxWavFrames));
        EXPECT_FALSE(longest.commit()) << "the frames were not written";
    }
    WavFileWriter beyond(path("beyond.wav"));
    EXPECT_EQ(beyond.open(44100, kMaxWavFrames + 1).message, "The audio is too long for a WAV file.");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(SequenceExportTest, CancelInTheProgressDialogOfTheMenuExportLeavesNoFileAndNoMessage) {
    if (findSoundFont({}).isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont";
    fillWithFullPatterns(40); // 77 s of audio: seconds to render
    bool found = false;
    // Set up before the export, which does not return until it is done or cancelled. The timer
    // fires when the export lets events through, with the progress dialog open; if that never
    // happens, found stays false and the test fails.
    QTimer::singleShot(0, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QProgressDialog *>(w)) {
                found = dialog->labelText() == "Exporting take.wav..." &&
                        dialog->windowTitle() == "Export as WAV";
                dialog->cancel();
            }
        }
    });
    MessageRecorder boxes;
    // Stands in for the file dialog. The name has no suffix, yet the label expected above reads
    // take.wav, so the suffix is added before the export starts.
    const auto answer = [this](QWidget *, const QString &, const QString &, const QString &) {
        return path("take");
    };
    EXPECT_FALSE(exportSequenceWithDialog(SequenceExportKind::Wav, doc, nullptr, answer));
    EXPECT_TRUE(found);
    // A cancel is the user's own choice, so it returns false without a message box.
    EXPECT_TRUE(boxes.messages.empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

} // namespace

namespace {

TEST_F(SequenceExportTest, TheMenuExportSuggestsTheSequencesNameAndShowsAFailure) {
    doc.setDocumentTitle(QStringLiteral("Quor3"));
    QString caption, suggested, filter;
    const auto answer = [&](const QString &name) {
        return [&, name](QWidget *, const QString &c, const QString &s, const QString &f) {
            caption = c;
            suggested = s;
            filter = f;
            return name;
        };
    };
    MessageRecorder boxes;
    // The remembered folder outlives a single dialog, so it is cleared to make the suggestion fall
    // back to the current folder whatever ran before.
    rememberFileDialogFolder(QString()); // the first file dialog of the run
    EXPECT_TRUE(exportSequenceWithDialog(SequenceExportKind::Midi, doc, nullptr, answer(path("tune"))));
    EXPECT_EQ(caption, "Export as MIDI");
    EXPECT_EQ(suggested, QDir::current().filePath("Quor3.mid"));
    EXPECT_EQ(filter, "MIDI Files (*.mid)");
    EXPECT_TRUE(QFile::exists(path("tune.mid"))) << "the suffix is added";

    // The next export starts where the last file went, under the
    // sequence's own name.
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    doc.setPathName(path("elsewhere/song.cms"));
    EXPECT_FALSE(exportSequenceWithDialog(SequenceExportKind::Wav, doc, nullptr, answer(QString())));
    // The remembered folder wins over the sequence's own: the file name comes from
    // elsewhere/song.cms, the folder from tune.mid. Once the memory is cleared below, the
    // sequence's folder is used.
    EXPECT_EQ(suggested, path("song.wav"));
    EXPECT_TRUE(boxes.messages.empty()) << "cancelled";
    rememberFileDialogFolder(QString());
    EXPECT_EQ(exportSuggestion(doc, "pdf"), path("elsewhere/song.pdf"));

    EXPECT_FALSE(
        exportSequenceWithDialog(SequenceExportKind::Midi, doc, nullptr, answer(path("none/x.mid"))));
    // A real failure shows exactly one message box, unlike the empty name above, which counts as a
    // cancel.
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].caption, "Quor Error!");
}

} // namespace
