/*
 * Converts between stored speed, beats a minute and step length, words metres, tempos and
 * durations for display, and lays out the speed trainer. The conversions clamp to the sequence
 * speed limits. trainerPlan first passes its settings through validPracticeSettings, because both
 * the plan and tempoOfLoop divide by them. No state is kept between calls.
 */
#include "data/sequence_timing.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "data/sequence_settings.h"

bool isKnownTimeSignature(TimeSignature signature) {
    return std::find(kTimeSignatures.begin(), kTimeSignatures.end(), signature) != kTimeSignatures.end();
}

QString timeSignatureText(TimeSignature signature) {
    return QStringLiteral("%1/%2").arg(signature.beats).arg(signature.unit);
}

QString unknownTimeSignatureMessage(QStringView text) {
    return QStringLiteral("The time signature '%1' is not one Quor plays: choose 2/4, 3/4, 4/4, 6/8 or 12/8.")
        .arg(text);
}

std::optional<TimeSignature> parseTimeSignature(QStringView text, QString *why) {
    const QStringView trimmed = text.trimmed();
    const qsizetype slash = trimmed.indexOf(u'/');
    bool beatsOk = false;
    bool unitOk = false;
    TimeSignature signature;
    // With no slash, or one in first place, both flags stay false and the text is refused below.
    if (slash > 0) {
        signature.beats = trimmed.first(slash).trimmed().toInt(&beatsOk);
        signature.unit = trimmed.sliced(slash + 1).trimmed().toInt(&unitOk);
    }
    if (!beatsOk || !unitOk || !isKnownTimeSignature(signature)) {
        if (why != nullptr)
            *why = unknownTimeSignatureMessage(text);
        return std::nullopt;
    }
    return signature;
}

double tempoOfSpeed(int speed) {
    return 750.0 / std::clamp(speed, kMinSequenceSpeed, kMaxSequenceSpeed);
}

int speedOfTempo(double tempo) {
    // Written as a negation so that NaN, like zero and negatives, gets the slowest speed.
    if (!(tempo > 0))
        return kMaxSequenceSpeed;
    // Rounding can lose tempo: 400 BPM gives 1.875, stored as 2, which tempoOfSpeed turns into
    // 375.
    return static_cast<int>(std::clamp(std::lround(750.0 / tempo), long{kMinSequenceSpeed}, long{kMaxSequenceSpeed}));
}

std::chrono::nanoseconds stepPeriodOfTempo(double tempo) {
    // Tempo falls as speed rises, so the highest speed gives the lower bound. At 75 BPM a step
    // lasts 100 ms.
    tempo = std::clamp(tempo, tempoOfSpeed(kMaxSequenceSpeed), tempoOfSpeed(kMinSequenceSpeed));
    return std::chrono::nanoseconds(std::llround(7.5e9 / tempo));
}

QString tempoProblem(double tempo) {
    if (tempo >= kMinTempo && tempo <= kMaxTempo)
        return {};
    return QStringLiteral("The tempo must be between %1 and %2 BPM.").arg(kMinTempo).arg(kMaxTempo);
}

QString tempoText(double tempo) {
    return QStringLiteral("%1 BPM").arg(QString::number(std::round(tempo * 10) / 10, 'f', std::round(tempo) == tempo ? 0 : 1));
}

QString durationText(int steps, TimeSignature signature) {
    steps = std::max(0, steps);
    const int bar = stepsPerBar(signature);
    const int bars = steps / bar;
    const int beats = steps % bar / kStepsPerBeat;
    // A bar is a whole number of beats, so the beat length alone finds the odd steps. In 3/4, 44
    // steps are 1 bar (24), 2 beats and 4 steps. A signature of 0 beats would divide by zero
    // above.
    const int rest = steps % kStepsPerBeat;
    QStringList parts;
    if (bars > 0)
        parts << (bars == 1 ? QStringLiteral("1 bar") : QStringLiteral("%1 bars").arg(bars));
    if (beats > 0)
        parts << (beats == 1 ? QStringLiteral("1 beat") : QStringLiteral("%1 beats").arg(beats));
    if (rest > 0 || parts.isEmpty())
        parts << (rest == 1 ? QStringLiteral("1 step") : QStringLiteral("%1 steps").arg(rest));
    return parts.join(u' ');
}

PracticeSettings validPracticeSettings(PracticeSettings s) {
    s.countInBars = std::clamp(s.countInBars, 0, 2);
    s.metronomeVolume = std::clamp(s.metronomeVolume, 1, 127);
    s.loops = std::clamp(s.loops, 0, 999);
    s.trainerStartPercent = std::clamp(s.trainerStartPercent, 10, 100);
    s.trainerStepTempo = std::clamp(s.trainerStepTempo, 1, 100);
    s.trainerEveryLoops = std::clamp(s.trainerEveryLoops, 1, 100);
    return s;
}

double TrainerPlan::tempoOfLoop(int loop) const {
    const int level = std::clamp(loop / everyLoops, 0, levels - 1);
    // The last level returns the target itself, since whole steps can pass it: from 70 to 100 by
    // 20 the levels are 70, 90, 100.
    return level == levels - 1 ? target : start + step * level;
}

// From 70 to 100 by 5 there are 6 steps, so 7 levels. The 1e-9 keeps a rounding error just above a
// whole quotient from adding a level.
TrainerPlan trainerPlan(const PracticeSettings &settings, double target) {
    const PracticeSettings s = validPracticeSettings(settings);
    TrainerPlan plan;
    plan.target = target;
    plan.start = target * s.trainerStartPercent / 100.0;
    plan.step = s.trainerStepTempo;
    plan.everyLoops = s.trainerEveryLoops;
    // The start, each step below the target, then the target.
    plan.levels = 1 + static_cast<int>(std::ceil((target - plan.start) / plan.step - 1e-9));
    plan.levels = std::max(1, plan.levels);
    return plan;
}

QString loopStatusText(int loop, int loops, double tempo) {
    const QString bpm = QString::number(std::lround(tempo));
    if (loops > 0)
        return QStringLiteral("Loop %1 of %2, %3 BPM").arg(loop + 1).arg(loops).arg(bpm);
    return QStringLiteral("Loop %1, %2 BPM").arg(loop + 1).arg(bpm);
}
