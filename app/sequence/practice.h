// What the practice commands change in a sequence, checked before anything
// changes: the tempo, the time signature, the count-in, the metronome, the
// loop and the speed trainer. No widgets.
#pragma once

#include <QString>

#include "data/sequence_timing.h"

class CQuorDoc;

inline constexpr char kEmptyLoopMessage[] = "Select the chords to loop first: no chord is selected.";

struct PracticeRequest {
    int tempo = 75;
    QString timeSignature = QStringLiteral("4/4");
    PracticeSettings practice;
};

// The request that shows the document's values (the tempo rounded).
PracticeRequest practiceRequestOf(const CQuorDoc &doc);
// Applies the request; a tempo outside 20..400 BPM or an unknown time
// signature changes nothing and returns the message that says why.
QString applyPracticeRequest(CQuorDoc &doc, const PracticeRequest &request);
// Loops the selected chords (the range, else the selected chord) and turns
// the loop on; with no chord selected changes nothing and returns
// kEmptyLoopMessage.
QString loopSelectedChords(CQuorDoc &doc);
// Turns the loop of the whole sequence on or off (a loop of the selected
// chords goes back to the whole sequence).
void setWholeLoop(CQuorDoc &doc, bool on);
void setMetronome(CQuorDoc &doc, bool on);
// Off, one bar, two bars, off again.
void cycleCountIn(CQuorDoc &doc);
