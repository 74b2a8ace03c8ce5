/*
 * Reads a document's tempo, time signature and practice settings into a request and writes a
 * request back. Each change of the practice settings here goes through one helper, which validates
 * them and drops the entry when they equal the defaults. The smaller commands read the settings in
 * force, change their own part and store the whole again.
 */
#include "sequence/practice.h"

#include <cmath>

#include "data/quor_doc.h"
#include "sequence/sequence_editing.h"

namespace {

void setPractice(CQuorDoc &doc, const PracticeSettings &settings) {
    const PracticeSettings valid = validPracticeSettings(settings);
    // All off is what no entry says: a sequence that never practised is
    // written as before.
    if (valid == PracticeSettings{})
        doc.extension.practice.reset();
    else
        doc.extension.practice = valid;
}

} // namespace

PracticeRequest practiceRequestOf(const CQuorDoc &doc) {
    PracticeRequest request;
    request.tempo = static_cast<int>(std::lround(doc.tempo()));
    request.timeSignature = timeSignatureText(doc.timeSignature());
    request.practice = doc.practice();
    return request;
}

QString applyPracticeRequest(CQuorDoc &doc, const PracticeRequest &request) {
    if (QString problem = tempoProblem(request.tempo); !problem.isEmpty())
        return problem;
    QString why;
    // Both checks come before the first write, so a refused request leaves the document as it was.
    const std::optional<TimeSignature> signature = parseTimeSignature(request.timeSignature, &why);
    if (!signature)
        return why;
    // An unchanged rounded tempo keeps the speed's exact one.
    if (request.tempo != static_cast<int>(std::lround(doc.tempo())))
        doc.setTempo(request.tempo);
    if (*signature == TimeSignature{})
        doc.extension.timeSignature.reset();
    else
        doc.setTimeSignature(*signature);
    setPractice(doc, request.practice);
    return {};
}

QString loopSelectedChords(CQuorDoc &doc) {
    const ChordRange range = selectedRange(doc);
    if (range.isEmpty())
        return QString::fromLatin1(kEmptyLoopMessage);
    doc.loopFirst = range.first;
    // The last index is inclusive: three chords from 2 store 2 and 4.
    doc.loopLast = range.end() - 1;
    PracticeSettings practice = doc.practice();
    practice.loop = true;
    setPractice(doc, practice);
    return {};
}

void setWholeLoop(CQuorDoc &doc, bool on) {
    doc.loopFirst = doc.loopLast = -1;
    PracticeSettings practice = doc.practice();
    // Turning the loop off takes the trainer along; turning it on leaves the trainer alone.
    practice.loop = on;
    if (!on)
        practice.trainer = false;
    setPractice(doc, practice);
}

void setMetronome(CQuorDoc &doc, bool on) {
    PracticeSettings practice = doc.practice();
    practice.metronome = on;
    setPractice(doc, practice);
}

void cycleCountIn(CQuorDoc &doc) {
    PracticeSettings practice = doc.practice();
    // From 2 the count goes back to 0, as (2 + 1) % 3 is 0.
    practice.countInBars = (practice.countInBars + 1) % 3;
    setPractice(doc, practice);
}
