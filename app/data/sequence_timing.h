// Beats, bars and tempo of a sequence, and what a practice run adds to a
// playback: the count-in, the metronome, loops and the speed trainer.
// A beat is eight steps (the first strum pattern strums every eight steps),
// so the tempo and the stored speed (a step lasts speed x 10 ms) are one
// value in two units: tempo = 750 / speed beats a minute.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>

inline constexpr int kStepsPerBeat = 8;
inline constexpr int kMinTempo = 20;
inline constexpr int kMaxTempo = 400;

// The metre: beats to the bar and the note that is the beat (4 or 8).
struct TimeSignature {
    int beats = 4;
    int unit = 4;
    bool operator==(const TimeSignature &) const = default;
};

inline constexpr std::array<TimeSignature, 5> kTimeSignatures = {
    {{2, 4}, {3, 4}, {4, 4}, {6, 8}, {12, 8}}};

bool isKnownTimeSignature(TimeSignature signature);
// "3/4".
QString timeSignatureText(TimeSignature signature);
// Reads "6/8"; none, with the reason in *why, for a signature the player
// does not know.
std::optional<TimeSignature> parseTimeSignature(QStringView text, QString *why = nullptr);
QString unknownTimeSignatureMessage(QStringView text);

// The beats a minute of a speed (1..100): 750 / speed.
double tempoOfSpeed(int speed);
// The stored speed nearest to a tempo, within 1..100: what earlier versions
// play for a tempo set in beats a minute.
int speedOfTempo(double tempo);
// How long one step lasts at a tempo: 7.5 s / tempo (speed x 10 ms when
// the tempo comes from a speed).
std::chrono::nanoseconds stepPeriodOfTempo(double tempo);
// Empty for a tempo in kMinTempo..kMaxTempo, else the message that says so.
QString tempoProblem(double tempo);
// "75 BPM", "107.1 BPM".
QString tempoText(double tempo);

inline int stepsPerBar(TimeSignature signature) {
    return signature.beats * kStepsPerBeat;
}
// How long a pattern of steps lasts: "2 bars", "1 bar 2 beats", "3 beats",
// "1 beat 4 steps", "4 steps".
QString durationText(int steps, TimeSignature signature);

// What the file keeps of practice: the count-in and the metronome, whether
// Play loops, and the speed trainer.
struct PracticeSettings {
    int countInBars = 0; // 0, 1 or 2
    bool metronome = false;
    int metronomeVolume = 100; // velocity of the clicks, 1..127
    bool loop = false;
    int loops = 0; // loops of a loop without the trainer; 0 = until Stop
    bool trainer = false;
    int trainerStartPercent = 70; // of the tempo, 10..100
    int trainerStepTempo = 5;     // beats a minute added, 1..100
    int trainerEveryLoops = 2;    // loops at each tempo, 1..100
    bool operator==(const PracticeSettings &) const = default;
};

// Brings every field into its range.
PracticeSettings validPracticeSettings(PracticeSettings settings);

// The tempo of each loop of a speed trainer and how many loops it runs:
// the start percentage of the target, a step more every few loops, the
// target itself in the last ones.
struct TrainerPlan {
    double target = 0;
    double start = 0;
    double step = 0;
    int everyLoops = 1;
    int levels = 1; // tempos played, the target last

    // All loops; the run ends after the last.
    int loopCount() const { return levels * everyLoops; }
    // The tempo of loop (0-based).
    double tempoOfLoop(int loop) const;
};
TrainerPlan trainerPlan(const PracticeSettings &settings, double target);

// "Loop 3 of 8, 84 BPM": loop is 0-based; loops 0 means no end is set.
QString loopStatusText(int loop, int loops, double tempo);
