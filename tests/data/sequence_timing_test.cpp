// The tempo a speed gives, the metre, durations in beats and bars, and the
// speed trainer's tempo of each loop.
#include <gtest/gtest.h>

#include "data/quor_doc.h"
#include "data/sequence_timing.h"

using namespace std::chrono_literals;

// A speed is a step length in units of 10 ms and the tempo is 750 divided by it, so speed 10 is 75
// BPM. Speed 7 gives a fraction, and the way back must still round to 7.
TEST(SequenceTiming, TheTempoAndTheSpeedAreOneValue) {
    struct Case {
        int speed;
        double tempo;
    };
    for (const Case c : {Case{10, 75}, Case{1, 750}, Case{100, 7.5}, Case{3, 250}, Case{7, 750.0 / 7}}) {
        SCOPED_TRACE(c.speed);
        EXPECT_DOUBLE_EQ(tempoOfSpeed(c.speed), c.tempo);
        EXPECT_EQ(speedOfTempo(tempoOfSpeed(c.speed)), c.speed);
        // A step of the tempo lasts what a step of the speed lasts: speed x 10 ms.
        EXPECT_EQ(stepPeriodOfTempo(tempoOfSpeed(c.speed)), std::chrono::milliseconds(10 * c.speed));
    }
    // 750 / 84 is about 8.93 and rounds to 9. A tempo of 0 has no quotient and gives the slowest
    // speed, 100.
    EXPECT_EQ(speedOfTempo(84), 9);
    // A beat has eight steps: at 120 BPM it lasts 500 ms, so a step lasts 62.5 ms, which whole
    // milliseconds could not hold.
    EXPECT_EQ(stepPeriodOfTempo(120), 62'500'000ns);
    EXPECT_EQ(speedOfTempo(0), 100);
}

TEST(SequenceTiming, ATempoOutsideTwentyToFourHundredIsRefusedAndChangesNothing) {
    SequenceSettings defaults;
    CQuorDoc doc(defaults);
    doc.OnNewDocument();
    EXPECT_DOUBLE_EQ(doc.tempo(), 75);
    for (int bad : {19, 401, 0, -5}) {
        SCOPED_TRACE(bad);
        // setTempo returns the reason for a refusal and an empty text on success.
        EXPECT_EQ(doc.setTempo(bad), "The tempo must be between 20 and 400 BPM.");
        EXPECT_FALSE(doc.extension.tempo);
        EXPECT_EQ(doc.settings.speed.load(), 10);
    }
    EXPECT_TRUE(doc.setTempo(120).isEmpty());
    EXPECT_DOUBLE_EQ(doc.tempo(), 120);
    EXPECT_EQ(doc.settings.speed.load(), 6); // what earlier versions play: 125 BPM
    // Setting a speed drops the stored tempo, so tempo() is derived from the speed again: 750 / 20
    // is 37.5.
    doc.setSpeed(20);
    EXPECT_DOUBLE_EQ(doc.tempo(), 37.5);
    EXPECT_FALSE(doc.extension.tempo);
}

TEST(SequenceTiming, OnlyTheKnownTimeSignaturesAreRead) {
    EXPECT_EQ(parseTimeSignature(u"6/8"), (TimeSignature{6, 8}));
    EXPECT_EQ(parseTimeSignature(u" 12 / 8 "), (TimeSignature{12, 8}));
    for (const char16_t *bad : {u"5/4", u"4/3", u"4", u"/4", u"x/y", u""}) {
        QString why;
        EXPECT_FALSE(parseTimeSignature(QStringView(bad), &why)) << QString::fromUtf16(bad).toStdString();
        EXPECT_TRUE(why.startsWith("The time signature")) << why.toStdString();
    }
    SequenceSettings defaults;
    CQuorDoc doc(defaults);
    // The setter applies the same list of metres as the parser. With none stored, timeSignature()
    // answers 4/4.
    EXPECT_FALSE(doc.setTimeSignature({7, 8}).isEmpty());
    EXPECT_FALSE(doc.extension.timeSignature);
    EXPECT_EQ(doc.timeSignature(), (TimeSignature{4, 4}));
}

// A beat is eight steps whatever the lower number, so 6/8 has bars of 48 steps and 12/8 bars of
// 96. In 3/4 a bar is 24 steps: 64 steps are 2 bars, and the remaining 16 are 2 beats. Units that
// come to zero are left out, except that an empty pattern reads "0 steps".
TEST(SequenceTiming, APatternLastsBeatsAndBarsOfTheMetre) {
    struct Case {
        int steps;
        TimeSignature signature;
        const char *text;
    };
    const Case cases[] = {
        {64, {4, 4}, "2 bars"},      {32, {4, 4}, "1 bar"},       {48, {4, 4}, "1 bar 2 beats"},
        {24, {4, 4}, "3 beats"},     {8, {3, 4}, "1 beat"},       {12, {4, 4}, "1 beat 4 steps"},
        {1, {4, 4}, "1 step"},       {0, {4, 4}, "0 steps"},      {48, {6, 8}, "1 bar"},
        {64, {3, 4}, "2 bars 2 beats"}, {64, {12, 8}, "8 beats"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(durationText(c.steps, c.signature), c.text) << c.steps << " in " << timeSignatureText(c.signature).toStdString();
}

TEST(SequenceTiming, TheTrainerClimbsInStepsAndEndsOnTheTarget) {
    PracticeSettings s;
    s.trainerStartPercent = 70;
    s.trainerStepTempo = 6;
    s.trainerEveryLoops = 2;
    // 70 percent of 120 is 84, and six climbs of 6 BPM reach 120. That makes seven levels of two
    // loops each, 14 loops numbered from 0.
    const TrainerPlan plan = trainerPlan(s, 120); // 84, 90, ... 114, 120
    EXPECT_EQ(plan.levels, 7);
    EXPECT_EQ(plan.loopCount(), 14);
    EXPECT_DOUBLE_EQ(plan.tempoOfLoop(0), 84);
    EXPECT_DOUBLE_EQ(plan.tempoOfLoop(1), 84);
    EXPECT_DOUBLE_EQ(plan.tempoOfLoop(2), 90);
    EXPECT_DOUBLE_EQ(plan.tempoOfLoop(13), 120);
    // A step that overshoots stops at the target, never above it.
    s.trainerStepTempo = 50;
    const TrainerPlan big = trainerPlan(s, 120);
    // 84 + 50 would be 134, so the second level is held at 120 and loops 2 and 3 play it.
    EXPECT_EQ(big.levels, 2);
    EXPECT_DOUBLE_EQ(big.tempoOfLoop(3), 120);
    s.trainerStartPercent = 100;
    // Starting at the full tempo leaves nothing to climb, but one level remains to be played.
    EXPECT_EQ(trainerPlan(s, 120).levels, 1);
    // The loop index counts from 0 and the text from 1; a total of 0 leaves out the "of" part.
    EXPECT_EQ(loopStatusText(2, 8, 84.2), "Loop 3 of 8, 84 BPM");
    EXPECT_EQ(loopStatusText(0, 0, 75), "Loop 1, 75 BPM");
}
