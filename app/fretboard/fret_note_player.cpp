/*
 * Sounds notes at once and ends them later, using a ring of slots that each hold one note and its
 * timer. The caller's thread fills the slots and the timer thread empties them, sharing only the
 * atomics; exchanging the note for -1 decides which side sends the note-off, so it goes out once.
 * m_next is a plain int, so play() and click() belong on one thread.
 */
#include "fret_note_player.h"

#include <algorithm>

FretNotePlayer::FretNotePlayer(CMidiOut &midi, TimerService &timers) : m_midi(midi), m_timers(timers) {
    for (Slot &slot : m_ring) {
        // The timer callback is static and receives just the slot, so it finds the player through
        // this pointer.
        slot.player = this;
    }
}

FretNotePlayer::~FretNotePlayer() {
    stopAll();
}

std::optional<int> FretNotePlayer::click(QPoint panelPoint, const FretboardModel &model,
                                         bool playOnlyCheckedNotes, bool staccato, const OpenNotes &open,
                                         int capo) {
    const std::optional<BoardCell> cell = hitTest(panelPoint);
    if (!cell || !model.cellPlays(*cell, playOnlyCheckedNotes)) {
        return std::nullopt;
    }
    // With a capo at 3, a click on fret 2 sounds fret 3, while fret 5 stays 5.
    const int note = fretMidiNote(cell->string, std::max(cell->fret, capo), open);
    play(note, staccato);
    return note;
}

void FretNotePlayer::play(int note, bool staccato) {
    Slot &slot = m_ring[static_cast<std::size_t>(m_next)];
    // More than 24 notes within one decay: the slot's earlier note ends now
    // rather than hang.
    releaseNow(slot);

    m_midi.NoteOn(notePlayerChannel, note, kVelocity);
    // The note must be in the slot before the timer starts, or an early callback would find -1 and
    // send no note-off.
    slot.note.store(note);
    const TimerId id =
        m_timers.setEvent(staccato ? kStaccatoDecay : kDecay, false, &FretNotePlayer::release, &slot);
    if (id == 0) {
        // No timer: the note sounds until the next reset of the output.
        slot.note.store(-1);
    }
    slot.timer.store(id);
    m_next = (m_next + 1) % kRingSize;
}

void FretNotePlayer::release(TimerId id, void *user) {
    Slot &slot = *static_cast<Slot *>(user);
    const int note = slot.note.exchange(-1);
    if (note >= 0) {
        slot.player->m_midi.NoteOff(notePlayerChannel, note, kVelocity);
    }
    // Clears the id only if it is still this timer's own; the id of a newer note in the slot
    // stays.
    TimerId expected = id;
    slot.timer.compare_exchange_strong(expected, 0);
}

void FretNotePlayer::releaseNow(Slot &slot) {
    const TimerId id = slot.timer.exchange(0);
    if (id != 0) {
        // Returns once the callback cannot run any more.
        m_timers.killEvent(id);
    }
    // A result of -1 means the callback got there first and has already sent the note-off.
    const int note = slot.note.exchange(-1);
    if (note >= 0) {
        m_midi.NoteOff(notePlayerChannel, note, kVelocity);
    }
}

void FretNotePlayer::stopAll() {
    for (Slot &slot : m_ring) {
        releaseNow(slot);
    }
}

int FretNotePlayer::pendingCount() const {
    int count = 0;
    for (const Slot &slot : m_ring) {
        count += slot.note.load() >= 0 ? 1 : 0;
    }
    return count;
}
