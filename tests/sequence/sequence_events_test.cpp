// The steps a sequence is played from, the release step, one tick, and the
// timed events of one pass.
#include <gtest/gtest.h>

#include "player_fixtures.h"
#include "sequence/sequence_events.h"
#include "settings/sequence_defaults_store.h"

using namespace std::chrono_literals;

namespace {

// The chords are moved into the vector one by one, because an initializer list would have to copy
// them and a unique_ptr cannot be copied. Null arguments are skipped, so one to three chords give
// a list of that size.
std::vector<std::unique_ptr<CChord>> chordList(std::unique_ptr<CChord> a, std::unique_ptr<CChord> b = nullptr,
                                               std::unique_ptr<CChord> c = nullptr) {
    std::vector<std::unique_ptr<CChord>> chords;
    for (auto *chord : {&a, &b, &c})
        if (*chord)
            chords.push_back(std::move(*chord));
    return chords;
}

// Spells each event as a word such as "on 64" and leaves the times out, so that order and content
// can be compared on their own.
std::vector<std::string> speltEvents(const SequencePerformance &p) {
    std::vector<std::string> out;
    for (const TimedMidiEvent &e : p.events)
        out.push_back(spell(e.kind, e.word));
    return out;
}

TEST(SequenceSteps, TwoChordsWithPatternLengthsEightAndFourGiveTwelveSteps) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    doc.chords = chordList(strumOnce(8), strumOnce(4));
    const SequenceSteps built = buildSequenceSteps(doc.chords, -1);
    ASSERT_EQ(built.steps.size(), 12u);
    // The chords' steps form one continuous list: 0 to 7 belong to the first chord and 8 to 11 to
    // the second.
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(built.steps[s].chordIndex, s < 8 ? 0 : 1) << "step " << s;

    // At the default speed a step lasts 100 ms: the last step sounds 1.2 s
    // after the first tick, and the reset comes one step later.
    ASSERT_EQ(doc.settings.speed, 10);
    const SequencePerformance pass = sequencePerformance(doc);
    EXPECT_EQ(pass.period, 100ms);
    // The first step falls one period in, at 100 ms, so the twelfth falls at 1200 ms and the reset
    // at 1300 ms.
    EXPECT_EQ(pass.end, 1300ms);
    EXPECT_EQ(pass.events.front().time, 0ns);
    EXPECT_EQ(pass.events.back().kind, MidiEventKind::Reset);
}

// Frets are listed from the low E string up while pattern rows count from the high E down, so row
// r means string 5 - r. A muted string borrows from the next higher one, going round from the high
// E to the low E: with both E strings muted, row 0 tries strings 5 and 0 and settles on string 1,
// the A string at fret 2, note 47.
TEST(SequenceSteps, PatternRowsSoundTheirStringsAndMutedStringsBorrow) {
    struct Case {
        const char *what;
        std::array<std::uint8_t, 6> frets;
        int row;
        // A MIDI note number, with 0 for no note.
        int note;
    };
    const Case cases[] = {
        {"row 0 is the high E string", kOpenE, 0, 64},
        {"row 5 is the low E string", kOpenE, 5, 40},
        {"row 2 is the G string", kOpenE, 2, 56},
        {"muted low E: row 5 plays the A string", {kMuted, 2, 2, 1, 0, 0}, 5, 47},
        {"muted high E: row 0 plays the lowest sounding string", {0, 2, 2, 1, 0, kMuted}, 0, 40},
        {"muted high and low E: row 0 plays the A string", {kMuted, 2, 2, 1, 0, kMuted}, 0, 47},
        {"muted B and high E: row 1 wraps round to the low E", {0, 2, 2, 1, kMuted, kMuted}, 1, 40},
        {"muted D and G: row 3 plays the B string", {0, 2, kMuted, kMuted, 0, 0}, 3, 59},
        {"moveable-shape marker 199 counts as muted", {199, 2, 2, 1, 0, 0}, 5, 47},
        {"every string muted: nothing", {kMuted, kMuted, kMuted, kMuted, kMuted, kMuted}, 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<std::vector<int>> rows(6);
        // A single mark on step 0, with a pattern of length 1, gives one step in which the other
        // five rows must stay 0.
        rows[static_cast<std::size_t>(c.row)] = {0};
        std::vector<std::unique_ptr<CChord>> chords;
        chords.push_back(makeChord(c.frets, 1, rows));
        const SequenceSteps built = buildSequenceSteps(chords, 0);
        ASSERT_EQ(built.steps.size(), 1u) << c.what;
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(built.steps[0].notes[r], r == c.row ? c.note : 0) << c.what << ", row " << r;
    }
}

TEST(SequenceSteps, OctaveShiftOnePlaysTheOpenHighEAs76AndOnlyOneCounts) {
    // An octave is 12 semitones, so 64 becomes 76. The shift works as a switch and not as a
    // multiplier: 2 plays the same as 0.
    for (const auto &[shift, note] : {std::pair{1, 76}, std::pair{0, 64}, std::pair{2, 64}}) {
        std::vector<std::unique_ptr<CChord>> chords;
        chords.push_back(makeChord(kOpenE, 1, {{0}, {}, {}, {}, {}, {}}, shift));
        EXPECT_EQ(buildSequenceSteps(chords, 0).steps[0].notes[0], note) << "octave shift " << shift;
    }
}

TEST(SequenceSteps, TheStoredPositionIsPlayedAndAnInvalidOneStaysSilent) {
    std::vector<std::unique_ptr<CChord>> chords;
    chords.push_back(strumOnce(2));
    // Position 0 holds frets 1 everywhere; position 2 (the stored one) is open E.
    EXPECT_EQ(buildSequenceSteps(chords, 0).steps[0].notes[5], 40);

    // Without a valid fingering the chord still gives its 2 steps, so it keeps its time in the
    // sequence and the chords after it do not move forward.
    chords[0]->voicing.positions[2].valid = 0;
    const SequenceSteps silent = buildSequenceSteps(chords, 0);
    ASSERT_EQ(silent.steps.size(), 2u);
    for (std::uint8_t note : silent.steps[0].notes)
        EXPECT_EQ(note, 0);
}

TEST(SequenceSteps, PlaybackStartsAtTheSelectedChordsFirstStepOrAtZero) {
    std::vector<std::unique_ptr<CChord>> chords;
    for (int length : {8, 4, 2, 3})
        chords.push_back(strumOnce(length));
    struct Case {
        int selected;
        bool autorewind;
        int start;
    };
    // The lengths 8, 4, 2 and 3 put the chords' first steps at 0, 8, 12 and 14. Chord 3 therefore
    // starts at 14 unless autorewind sends it to 0, and a selection outside the list also gives 0.
    for (const Case &c : {Case{0, false, 0}, Case{1, false, 8}, Case{3, false, 14}, Case{3, true, 0},
                          Case{-1, false, 0}, Case{4, false, 0}, Case{99, false, 0}}) {
        EXPECT_EQ(sequenceStartStep(buildSequenceSteps(chords, c.selected), c.autorewind), c.start)
            << "selected " << c.selected << (c.autorewind ? ", autorewind" : "");
    }
    // A selected chord that gives no steps starts at the beginning.
    chords[2]->patternLength = 0;
    // The 17 steps less the 2 of chord 2 make 15. The start does not pass on to chord 3, which now
    // begins at 12, but falls back to 0.
    const SequenceSteps built = buildSequenceSteps(chords, 2);
    EXPECT_EQ(built.steps.size(), 15u);
    EXPECT_EQ(sequenceStartStep(built, false), 0);
}

// The step to release is step - decay, wrapped into 0 to count - 1. For step 0, decay 16 and 12
// steps, -16 plus 24 gives 8; the plain C++ remainder would be -4, an index outside the list.
TEST(SequenceSteps, TheReleaseStepIsATrueModulo) {
    struct Case {
        int step, decay, count, release;
    };
    for (const Case &c : {Case{0, 16, 12, 8}, Case{4, 16, 12, 0}, Case{0, 1, 12, 11}, Case{5, 1, 12, 4},
                          Case{3, 4, 4, 3}, Case{0, 8, 32, 24}, Case{2, 16, 3, 1}, Case{0, 1, 1, 0}}) {
        EXPECT_EQ(sequenceReleaseStep(c.step, c.decay, c.count), c.release)
            << "step " << c.step << ", decay " << c.decay << ", " << c.count << " steps";
    }
}

TEST(SequenceTick, ReleasesThenStrikesAndEndsOrRepeatsAfterTheLastStep) {
    std::vector<std::unique_ptr<CChord>> chords;
    chords.push_back(makeChord(kOpenE, 1, {{0}, {}, {}, {}, {}, {}})); // 64
    chords.push_back(makeChord(kOpenE, 1, {{}, {}, {}, {}, {}, {0}})); // 40
    const std::vector<CStrum> steps = buildSequenceSteps(chords, 0).steps;

    StepMessages messages;
    int chord = -1;
    int step = 1;
    // Step 1 with decay 1 releases the note of step 0, then strikes its own. The call also moves
    // step on: after the last step without repeat it becomes -1, which makes the next call return
    // false.
    ASSERT_TRUE(sequenceTick(steps, step, 1, false, messages, chord));
    ASSERT_EQ(messages.count, 2);
    EXPECT_EQ(spell(MidiEventKind::Short, messages.words[0]), "off 64");
    EXPECT_EQ(spell(MidiEventKind::Short, messages.words[1]), "on 40");
    EXPECT_EQ(chord, 1);
    EXPECT_EQ(step, -1);
    EXPECT_FALSE(sequenceTick(steps, step, 1, false, messages, chord));

    // Set back by hand, since the run above ended at -1. With repeat on, the last step leads to 0
    // instead.
    step = 1;
    ASSERT_TRUE(sequenceTick(steps, step, 1, true, messages, chord));
    EXPECT_EQ(step, 0);

    // An empty list ends at once even with repeat on, so the release step is not worked out modulo
    // zero.
    step = 0;
    EXPECT_FALSE(sequenceTick({}, step, 1, true, messages, chord));
}

TEST(SequencePerformance, NoteDecayOneReleasesEachNoteOneStepLaterAndSixteenWrapsRound) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    // Rows 0..3 on steps 0..3: 64, 59, 56, 52.
    doc.chords.push_back(makeChord(kOpenE, 4, {{0}, {1}, {2}, {3}}));
    doc.settings.speed = 1;

    doc.settings.noteDecay = 1;
    // For step 0, one step back wraps round to step 3, so the pass opens with an off for 52 before
    // that note has sounded. The last note struck has no later step to release it and is left to
    // the reset.
    EXPECT_EQ(speltEvents(sequencePerformance(doc)),
              (std::vector<std::string>{"pc 4", "off 52", "on 64", "off 64", "on 59", "off 59", "on 56",
                                        "off 56", "on 52", "reset"}));

    // 16 steps back on a list of 4 is the step itself: each step releases
    // its own notes just before striking them, and they ring to the reset.
    doc.settings.noteDecay = 16;
    doc.settings.instrument = 26;
    // The off has to come before the on here: the other way round, each note would be stopped as
    // soon as it was struck.
    EXPECT_EQ(speltEvents(sequencePerformance(doc)),
              (std::vector<std::string>{"pc 26", "off 64", "on 64", "off 59", "on 59", "off 56", "on 56",
                                        "off 52", "on 52", "reset"}));
    const SequencePerformance pass = sequencePerformance(doc);
    // Events 1 and 7 are the releases of steps 0 and 3. At speed 1 a step lasts 10 ms and the
    // first falls one period in, which gives 10 and 40 ms.
    EXPECT_EQ(pass.events[1].time, 10ms);
    EXPECT_EQ(pass.events[7].time, 40ms);
    EXPECT_EQ(pass.end, 50ms);
}

// The pass as the player ticks it through the whole steps list.
std::vector<TimedMidiEvent> tickedPass(const CQuorDoc &doc) {
    const SequenceSteps built = buildSequenceSteps(doc.chords, -1);
    const auto period = sequenceStepPeriod(doc.settings.speed);
    // 0xC0 is the MIDI status of a program change, with the channel added to it.
    std::vector<TimedMidiEvent> events = {
        {0ns, MidiEventKind::Short, packShortMessage(0xC0 + sequenceChannel, doc.settings.instrument, 0)}};
    int step = 0;
    int chord = 0;
    StepMessages messages;
    // Time 0 belongs to the program change, so the first tick comes one period later. An empty
    // list skips the loop and has its reset at this time.
    std::chrono::nanoseconds time = period;
    while (sequenceTick(built.steps, step, doc.settings.noteDecay, false, messages, chord)) {
        for (int k = 0; k < messages.count; ++k)
            events.push_back({time, MidiEventKind::Short, messages.words[static_cast<std::size_t>(k)]});
        // Added for a tick without messages too, so silent steps keep their length. After the last
        // step it leaves the time of the reset.
        time += period;
    }
    events.push_back({time, MidiEventKind::Reset, 0});
    return events;
}

TEST(SequenceEventStream, HandsOutWhatThePlayersTicksSendForAnyNoteDecayAndLength) {
    AppState state;
    CQuorDoc doc(state.sequenceDefaults().values());
    doc.OnNewDocument();
    doc.settings.speed = 7;
    // Lengths 1..64 with a changing pattern, an invalid stored position and
    // a pattern cut to nothing among them: 400 chords, thousands of steps.
    for (int i = 0; i < 400; ++i) {
        std::vector<std::vector<int>> rows(6);
        // 37 and 64 share no factor, so any 64 chords in a row run through each length from 1 to
        // 64 once. The first three are 1, 38 and 11.
        const int length = 1 + (i * 37) % 64;
        for (int step = 0; step < length; ++step)
            rows[static_cast<std::size_t>((step + i) % 6)].push_back(step);
        doc.chords.push_back(makeChord(i % 3 == 0 ? kOpenE : std::array<std::uint8_t, 6>{kMuted, 3, 2, 0, 1, 0},
                                       length, rows, i % 2));
        if (i % 50 == 7)
            doc.chords.back()->position = 5; // holds no fingering: sounds nothing
        if (i % 90 == 3)
            doc.chords.back()->patternLength = 0;
    }
    struct Case {
        int chords;
        int noteDecay;
    };
    // Fewer steps than the decay, as many, a few more, and long lists with
    // the file's decays and the largest one a byte holds.
    const Case cases[] = {{1, 16}, {1, 255}, {2, 16}, {3, 4},  {400, 0},  {400, 1},
                          {400, 2}, {400, 4}, {400, 8}, {400, 16}, {400, 255}, {0, 4}};
    // The first chord alone gives 1 step, the first two 39 and the first three 50, which sets the
    // small cases against their decays. The case without chords must still give the program change
    // and the reset.
    for (const Case &c : cases) {
        CQuorDoc part(state.sequenceDefaults().values());
        part.settings = doc.settings;
        part.settings.noteDecay = static_cast<std::uint8_t>(c.noteDecay);
        for (int i = 0; i < c.chords; ++i) {
            part.chords.push_back(std::make_unique<CChord>());
            // Copied and not moved, because later cases need the same source chords again.
            part.chords.back()->copyFrom(*doc.chords[static_cast<std::size_t>(i)]);
        }
        // The same pass is made in two ways, by ticking through the built list and by asking the
        // stream for one event at a time. Both must agree in order, content and time.
        const std::vector<TimedMidiEvent> expected = tickedPass(part);
        SequenceEventStream stream(part);
        std::vector<TimedMidiEvent> streamed;
        TimedMidiEvent event;
        while (stream.next(event))
            streamed.push_back(event);
        EXPECT_FALSE(stream.next(event)) << "stays at its end";
        // This has to stop the test on a mismatch, since the loop below indexes both lists up to
        // the expected size.
        ASSERT_EQ(streamed.size(), expected.size()) << c.chords << " chords, decay " << c.noteDecay;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(spell(streamed[i].kind, streamed[i].word), spell(expected[i].kind, expected[i].word))
                << "event " << i << ", " << c.chords << " chords, decay " << c.noteDecay;
            ASSERT_EQ(streamed[i].time, expected[i].time) << "event " << i;
        }
        // The reset is the last event, so its time is also the end of the pass.
        EXPECT_EQ(stream.end(), expected.back().time);
    }
}

} // namespace
