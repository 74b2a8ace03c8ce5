// The exports of a sequence: a Standard MIDI File and a WAV recording of one
// pass, built from the same timed events the player sends (the program
// change, then a step every period of the tempo on the sequence channel,
// with the count-in, clicks and loops of a practice run), so a file plays
// as the sequence does. Neither needs a display or a sound device.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <span>

#include "core/file_io.h"
#include "sound/midi_event.h"
#include "tuning.h"

class CQuorDoc;

// Ticks per quarter note of the exported files; with their tempo of
// 500,000 us per quarter note one tick is one millisecond.
inline constexpr int kMidiFileDivision = 500;
inline constexpr int kMidiFileTempo = 500000;

// A format 0 Standard MIDI File of the events: the tempo, every short
// message at its time (to the millisecond), and at a reset a note-off for
// every note still sounding, then the end of the track at the last event.
QByteArray standardMidiFile(std::span<const TimedMidiEvent> events);

// Ticks per quarter note of the exported sequence: a step is 60 ticks in
// x/4 and 30 in x/8 at any tempo.
inline constexpr int kPracticeMidiDivision = 480;

// Writes one pass of the sequence (with its count-in, metronome and loops
// when they are on) as a format 1 Standard MIDI File, straight into the
// file in constant memory: a conductor track (the tempo and its changes,
// the time signature, a marker with each chord's name at its first step),
// the chords' track (the events the player sends on its channel) and,
// with clicks, the metronome's track on channel 10. A loop without an end
// is written once; a loop set to N loops N times, the trainer's until its
// target. Fails, with the reason, for a sequence without chords
// or a file that cannot be written; the old file then stays whole.
// openNotes: the tuning in force (the strings at fret 0).
FileResult exportSequenceMidi(const CQuorDoc &doc, const QString &path,
                              const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes);

// Told how much of an export is done (0..1) after each block; returns false
// to cancel it.
using ExportProgress = std::function<bool(double done)>;

inline const QString kExportCancelledMessage = QStringLiteral("The export was cancelled.");

// One pass (with the count-in, metronome and loops as the MIDI export
// writes them) with its closing reset and the quarter second after it, in
// frames at sampleRate: the length of the WAV export.
std::uint64_t sequenceWavFrames(const CQuorDoc &doc, int sampleRate);

// Renders one pass of the sequence through FluidSynth with the General
// MIDI SoundFont (soundFont, else $QUOR_SOUNDFONT, else the system's) into
// a 16-bit stereo WAV file: the pass up to its closing reset, which cuts
// every sound as it does in the player, then a quarter second of silence.
// Renders in blocks straight into the file, in constant memory. A pass too
// long for a WAV file is refused before anything is rendered. A failure or
// a cancel (kExportCancelledMessage) leaves the old file whole and no new one.
FileResult exportSequenceWav(const CQuorDoc &doc, const QString &path, const QString &soundFont = {},
                             const ExportProgress &progress = {},
                             const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes);

enum class SequenceExportKind { Midi, Wav };

// Reads the sequence file at input and exports it to output: what
// "Quor --export-midi IN OUT" and "Quor --export-wav IN OUT" do.
// progress follows a WAV export.
FileResult exportSequenceFile(SequenceExportKind kind, const QString &input, const QString &output,
                              const ExportProgress &progress = {},
                              const std::array<int, 6> &openNotes = voicing::kStandardOpenNotes);
