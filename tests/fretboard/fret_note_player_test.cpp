/*
 * Drives FretNotePlayer with clicks and direct notes, then reads back the MIDI messages it sent.
 * The player sends through a CMidiOut whose backend is a recorder, and its pending releases run on
 * a shared TimerService in real time, so tests wait for the recorder to reach a message count
 * before reading it. Covered are hold times, the capo, silent cells, slot reuse and the player's
 * destruction.
 */
#include "fretboard/fret_note_player.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "sound/midi_event.h"
#include "sound/recording_backend.h"

namespace {

using namespace std::chrono_literals;

// Each test creates its player as a local, so it is destroyed before the midi output and timer
// service it was constructed with.
class FretNotePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        // The raw pointer is taken before the unique_ptr is moved away; afterwards it is the
        // test's only way to reach the recorder.
        recorder = backend.get();
        MidiOpenResult opened;
        opened.backend = std::move(backend);
        midi.Open(std::move(opened));
    }

    // Returns a copy in recorded order. A list taken earlier does not grow, so a test must call
    // this again after causing more messages.
    std::vector<RecordedMidi> shortMessages() const {
        std::vector<RecordedMidi> out;
        for (const RecordedMidi &m : recorder->messages()) {
            if (m.kind == MidiEventKind::Short) {
                out.push_back(m);
            }
        }
        return out;
    }

    CMidiOut midi;
    RecordingBackend *recorder = nullptr;
    TimerService timers{false};
};

} // namespace

TEST_F(FretNotePlayerTest, AClickPlaysTheCellAndReleasesItThreeSecondsLater) {
    FretNotePlayer player(midi, timers);
    FretboardModel model;
    // Taken before the click, so the span measured below includes the click itself and cannot come
    // out shorter than the real hold.
    const auto before = std::chrono::steady_clock::now();
    // The cell is the G string at fret 2: open G is 55, so the note is 55 + 2 = 57.
    EXPECT_EQ(player.click({75, 50}, model, false, false), 57);
    ASSERT_EQ(recorder->size(), 1u);
    // 0x9E is a note-on and 0x8E a note-off on the same channel; both carry the note number and
    // 127.
    EXPECT_EQ(shortMessages().at(0).word, packShortMessage(0x9E, 57, 127));
    EXPECT_EQ(player.pendingCount(), 1);
    // Not released early.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(recorder->size(), 1u);

    ASSERT_TRUE(recorder->waitFor(2, 5s));
    const std::vector<RecordedMidi> sent = shortMessages();
    EXPECT_EQ(sent.at(1).word, packShortMessage(0x8E, 57, 127));
    EXPECT_GE(sent.at(1).time - before, 3000ms);
    EXPECT_EQ(player.pendingCount(), 0);
}

TEST_F(FretNotePlayerTest, StaccatoReleasesAfter100Ms) {
    FretNotePlayer player(midi, timers);
    FretboardModel model;
    ASSERT_EQ(player.click({34, 89}, model, false, true), 40);
    ASSERT_TRUE(recorder->waitFor(2, 2s));
    const std::vector<RecordedMidi> sent = shortMessages();
    EXPECT_EQ(sent.at(1).word, packShortMessage(0x8E, 40, 127));
    const auto held = sent.at(1).time - sent.at(0).time;
    EXPECT_GE(held, 100ms);
    // The upper bound leaves room for a slow scheduler but still rules out the normal three-second
    // hold.
    EXPECT_LT(held, 2000ms);
}

TEST_F(FretNotePlayerTest, ACellBetweenTheNutAndTheCapoSoundsTheCapo) {
    FretNotePlayer player(midi, timers);
    FretboardModel model;
    const OpenNotes standard = kStandardOpenNotes;
    // The sounding fret is the larger of the clicked fret and the capo: low E is 40, so fret 0
    // with the capo at 3 gives 43, while fret 5 stays 45.
    EXPECT_EQ(player.click({34, 89}, model, false, true, standard, 3), 43); // low E, fret 0
    EXPECT_EQ(player.click({75, 50}, model, false, true, standard, 3), 58); // G, fret 2
    EXPECT_EQ(player.click({135, 89}, model, false, true, standard, 3), 45); // low E, fret 5: above it
    EXPECT_EQ(player.click({34, 89}, model, false, true, standard, 0), 40);
}

TEST_F(FretNotePlayerTest, ClicksOffTheBoardOrOnSilentCellsPlayNothing) {
    FretNotePlayer player(midi, timers);
    FretboardModel model;
    EXPECT_FALSE(player.click({29, 50}, model, false, false));
    EXPECT_FALSE(player.click({200, 97}, model, false, false));

    // Only checked notes, normal state: a cell the mode does not light is silent.
    FretFillInput eMajor;
    GetChord(4, "Major", &eMajor.block); // 0 2 2 1 0 0
    model.fill(eMajor);
    EXPECT_FALSE(player.click({75, 50}, model, true, true));  // G string fret 2: not in the chord
    EXPECT_EQ(player.click({75, 65}, model, true, true), 52); // D string fret 2: lit
    // Only the lit cell took a slot; the silent click before it left the ring untouched.
    EXPECT_EQ(player.nextSlot(), 1);

    // Free configuration mode: only checked cells.
    model.toggleLock(eMajor);
    // The first index is the string, counted from low E as 0, and the second the fret. This swaps
    // the D string's fret 2 for the G string's.
    model.config.checked[2][2] = 0;
    model.config.checked[3][2] = 1;
    EXPECT_FALSE(player.click({75, 65}, model, true, true));
    EXPECT_EQ(player.click({75, 50}, model, true, true), 57);
    // With the third argument false the unchecked D string cell sounds again.
    EXPECT_EQ(player.click({75, 65}, model, false, true), 52);
}

TEST_F(FretNotePlayerTest, TheRingOf24ReleasesTheOldestWhenItWrapsAndEveryNoteEnds) {
    FretNotePlayer player(midi, timers);
    for (int i = 0; i < 26; ++i) {
        player.play(40 + i, false);
    }
    // 26 notes in 24 slots wrap to slot 26 - 24 = 2, and the two overwritten notes leave 24
    // pending.
    EXPECT_EQ(player.nextSlot(), 2);
    EXPECT_EQ(player.pendingCount(), 24);
    // Notes 40 and 41 gave their slots up: released at once, not left hanging.
    const std::vector<RecordedMidi> sent = shortMessages();
    int offs = 0;
    for (const RecordedMidi &m : sent) {
        if (shortStatus(m.word) == 0x8E) {
            ++offs;
            EXPECT_TRUE(shortData1(m.word) == 40 || shortData1(m.word) == 41);
        }
    }
    EXPECT_EQ(offs, 2);

    player.stopAll();
    EXPECT_EQ(player.pendingCount(), 0);
    EXPECT_EQ(timers.activeCount(), 0u);
    // Every note-on has exactly one note-off.
    std::map<int, int> balance;
    // The notes 40 to 65 are all different, so a balance of zero per note means one release each;
    // a note left hanging gives 1 and a double release -1.
    for (const RecordedMidi &m : shortMessages()) {
        balance[shortData1(m.word)] += shortStatus(m.word) == 0x9E ? 1 : -1;
    }
    for (const auto &[note, b] : balance) {
        EXPECT_EQ(b, 0) << note;
    }
}

TEST_F(FretNotePlayerTest, DestroyingThePlayerStopsItsTimers) {
    {
        FretNotePlayer player(midi, timers);
        player.play(60, false);
        player.play(61, true);
        EXPECT_EQ(timers.activeCount(), 2u);
    }
    EXPECT_EQ(timers.activeCount(), 0u);
    // Longer than the 100 ms staccato hold, so a timer that outlived the player would add a fifth
    // message to the two note-ons and two note-offs.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(shortMessages().size(), 4u);
}
