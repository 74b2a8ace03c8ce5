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

struct FileEvent {
    std::string what;
    int millisecond; // when FluidSynth's player delivered it
};

int collect(void *data, fluid_midi_event_t *event);

struct MidiFileReader {
    fluid_player_t *player = nullptr;
    std::vector<FileEvent> events;
};

int collect(void *data, fluid_midi_event_t *event) {
    auto *reader = static_cast<MidiFileReader *>(data);
    const int type = fluid_midi_event_get_type(event);
    if (type < 0x80 || type >= 0xF0)
        return FLUID_OK; // the tempo
    const int channel = fluid_midi_event_get_channel(event);
    std::uint32_t word = 0;
    if (type == 0xC0)
        word = packShortMessage(type | channel, fluid_midi_event_get_program(event), 0);
    else
        word = packShortMessage(type | channel, fluid_midi_event_get_key(event),
                                fluid_midi_event_get_velocity(event));
    reader->events.push_back(
        {spell(MidiEventKind::Short, word), fluid_player_get_current_tick(reader->player)});
    return FLUID_OK;
}

// Plays the file through FluidSynth's MIDI file player on the synth's
// sample clock and keeps every channel message it delivers.
std::vector<FileEvent> readMidiFile(const QString &path) {
    fluid_settings_t *settings = new_fluid_settings();
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_synth_t *synth = new_fluid_synth(settings);
    MidiFileReader reader;
    reader.player = new_fluid_player(synth);
    fluid_player_set_playback_callback(reader.player, &collect, &reader);
    EXPECT_EQ(fluid_player_add(reader.player, QFile::encodeName(path).constData()), FLUID_OK);
    fluid_player_play(reader.player);
    std::vector<float> left(64), right(64);
    for (int block = 0; block < 100000 && fluid_player_get_status(reader.player) == FLUID_PLAYER_PLAYING;
         ++block)
        fluid_synth_write_float(synth, 64, left.data(), 0, 1, right.data(), 0, 1);
    delete_fluid_player(reader.player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return reader.events;
}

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
    static QByteArray contents(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // chords chords of pattern length 64 striking every row on every step.
    void fillWithFullPatterns(int chords) {
        std::vector<int> all(64);
        for (int s = 0; s < 64; ++s)
            all[static_cast<std::size_t>(s)] = s;
        doc.chords.clear();
        for (int i = 0; i < chords; ++i)
            doc.chords.push_back(makeChord(i % 2 ? kOpenE : std::array<std::uint8_t, 6>{3, 2, 0, 0, 0, 3}, 64,
                                           {all, all, all, all, all, all}));
    }

    AppState state;
    CQuorDoc doc{state.sequenceDefaults().values()};
    QTemporaryDir dir;
};

TEST_F(SequenceExportTest, TheMidiFileHoldsTheMessagesOfARealPlaybackAtTheirTimes) {
    RecordedOutput out;
    TimerService timers;
    SequencePlayerShared shared;
    CSequencePlayer player(doc, state, out.midi, timers, shared);
    doc.selected = 1; // autorewind plays from the start all the same
    const auto started = std::chrono::steady_clock::now();
    player.play();
    QElapsedTimer clock;
    clock.start();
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
        EXPECT_GT(late, -2ms) << "message " << i;
        EXPECT_LT(late, 60ms) << "message " << i;
    }

    ASSERT_TRUE(exportSequenceMidi(doc, path("pass.mid")));
    const std::vector<FileEvent> file = readMidiFile(path("pass.mid"));
    // The file closes the notes still sounding where the player resets.
    std::size_t shorts = 0;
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
    for (std::size_t i = shorts; i < file.size(); ++i) {
        EXPECT_EQ(file[i].what.substr(0, 4), "off ");
        EXPECT_NEAR(file[i].millisecond, end, 2);
    }
}

TEST_F(SequenceExportTest, TheMidiFileIsAFormatZeroFileWithMillisecondTicks) {
    const QByteArray bytes = standardMidiFile(sequencePerformance(doc).events);
    ASSERT_GE(bytes.size(), 22);
    EXPECT_EQ(bytes.left(4), "MThd");
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 6u);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 8), 0u);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 10), 1u);
    EXPECT_EQ(qFromBigEndian<quint16>(bytes.constData() + 12), 500u);
    EXPECT_EQ(bytes.mid(14, 4), "MTrk");
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 18), static_cast<quint32>(bytes.size() - 22));
    EXPECT_EQ(bytes.right(3), QByteArray("\xFF\x2F\x00", 3));
    // The tempo: 500,000 us a quarter note of 500 ticks.
    EXPECT_EQ(bytes.mid(22, 7), QByteArray("\x00\xFF\x51\x03\x07\xA1\x20", 7));
}

TEST_F(SequenceExportTest, LongStepsNeedMultiByteDeltaTimes) {
    doc.settings.speed = 100; // 1000 ms a step: deltas of two bytes
    ASSERT_TRUE(exportSequenceMidi(doc, path("slow.mid")));
    const std::vector<FileEvent> file = readMidiFile(path("slow.mid"));
    ASSERT_GT(file.size(), 3u);
    EXPECT_EQ(file[0].what, "pc 25");
    EXPECT_NEAR(file[0].millisecond, 0, 2);
    EXPECT_NEAR(file[1].millisecond, 1000, 2);
    EXPECT_NEAR(file.back().millisecond, 13000, 2);
}

TEST_F(SequenceExportTest, ExportsFailWithAReasonAndLeaveNoFile) {
    CQuorDoc empty(state.sequenceDefaults().values());
    empty.OnNewDocument();
    const FileResult none = exportSequenceMidi(empty, path("empty.mid"));
    EXPECT_FALSE(none);
    EXPECT_EQ(none.message, "The sequence has no chords to export.");
    EXPECT_FALSE(QFile::exists(path("empty.mid")));
    EXPECT_FALSE(exportSequenceWav(empty, path("empty.wav")));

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
    const struct {
        const char *what;
        std::function<std::unique_ptr<CChord>()> make;
        bool sounds;
    } cases[] = {
        {"no cell on", silent, false},
        {"cells only past the pattern's length",
         [] {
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
    EXPECT_TRUE(
        fromFile.message.endsWith("The sequence has no notes to play: draw a strum pattern for its chords."));
    EXPECT_FALSE(QFile::exists(path("s.wav")));
}

TEST_F(SequenceExportTest, ASavedSequenceExportsFromItsFile) {
    ASSERT_TRUE(doc.save(path("song.cms")));
    ASSERT_TRUE(exportSequenceFile(SequenceExportKind::Midi, path("song.cms"), path("song.mid")));
    ASSERT_TRUE(exportSequenceMidi(doc, path("direct.mid")));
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
    const quint32 rate = qFromLittleEndian<quint32>(bytes.constData() + 24);
    const quint32 dataBytes = qFromLittleEndian<quint32>(bytes.constData() + 40);
    const double seconds = static_cast<double>(dataBytes) / (rate * 4.0);
    // 12 steps of 30 ms after a first wait of one step, the reset one step
    // after the last, then a quarter second.
    EXPECT_NEAR(seconds, 0.39 + 0.25, 0.002);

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
    EXPECT_LT(level(0.0, 0.029), 1e-4) << "nothing before the first step";
    EXPECT_GT(pass, 0.01) << "the pass is audible";
    // The reset cuts the voices; only the reverb's tail is left.
    EXPECT_LT(level(0.45, 0.64), pass / 10) << "the reset silences it";
}

TEST_F(SequenceExportTest, TheMidiExportWritesTheSameBytesAsTheTrackOfThePassBuiltInMemory) {
    // Some 230 KiB of track: the file is written in several blocks.
    fillWithFullPatterns(300);
    doc.settings.noteDecay = 16;
    const std::vector<TimedMidiEvent> events = sequencePerformance(doc).events;
    const QByteArray built = standardMidiFile(events);
    ASSERT_GT(built.size(), 3 * 65536);
    ASSERT_TRUE(exportSequenceMidi(doc, path("long.mid")));
    EXPECT_EQ(contents(path("long.mid")), built);
    // Events out of time order are put in it; those at one time keep theirs.
    const auto half = std::find_if(events.begin(), events.end(),
                                   [&](const TimedMidiEvent &e) { return e.time >= events.back().time / 2; });
    std::vector<TimedMidiEvent> swapped(half, events.end());
    swapped.insert(swapped.end(), events.begin(), half);
    EXPECT_EQ(standardMidiFile(swapped), built);
}

TEST_F(SequenceExportTest, TheWavExportStreamsTheBytesOfARenderOfThePassAndTellsItsProgress) {
    if (findSoundFont({}).isEmpty())
        GTEST_SKIP() << "no General MIDI SoundFont";
    // 0.64 s: two blocks of the renderer.
    OfflineRenderer renderer;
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
    const FileResult result = exportSequenceWav(doc, path("song.wav"), {}, [&](double) {
        ++calls;
        return false;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(result.message, kExportCancelledMessage);
    EXPECT_EQ(calls, 1) << "nothing rendered after the cancel";
    EXPECT_EQ(contents(path("song.wav")), "the old take");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"song.wav"});
}

TEST_F(SequenceExportTest, APassTooLongForAWavFileIsRefusedBeforeAnythingIsRendered) {
    // 1,100 chords of 64 one-second steps: 19:33:21, beyond the 6:45:47 a
    // WAV file of 44.1 kHz stereo can hold.
    fillWithFullPatterns(1100);
    doc.settings.speed = 100;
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
    const auto answer = [this](QWidget *, const QString &, const QString &, const QString &) {
        return path("take");
    };
    EXPECT_FALSE(exportSequenceWithDialog(SequenceExportKind::Wav, doc, nullptr, answer));
    EXPECT_TRUE(found);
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
    EXPECT_EQ(suggested, path("song.wav"));
    EXPECT_TRUE(boxes.messages.empty()) << "cancelled";
    rememberFileDialogFolder(QString());
    EXPECT_EQ(exportSuggestion(doc, "pdf"), path("elsewhere/song.pdf"));

    EXPECT_FALSE(
        exportSequenceWithDialog(SequenceExportKind::Midi, doc, nullptr, answer(path("none/x.mid"))));
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_EQ(boxes.messages[0].caption, "Quor Error!");
}

} // namespace
