// The fretboard's note player: a click on the board sounds the cell's note
// on the note player's channel and releases it 3 s later (100 ms when
// staccato), by a one-shot timer whose callback runs on the timer thread.
#pragma once

#include <QPoint>

#include <array>
#include <atomic>
#include <chrono>
#include <optional>

#include "fretboard/fretboard_model.h"
#include "sound/midi_out.h"
#include "sound/timer_service.h"

class FretNotePlayer {
public:
    static constexpr int kRingSize = 24;
    static constexpr int kVelocity = 127;
    static constexpr std::chrono::milliseconds kDecay{3000};
    static constexpr std::chrono::milliseconds kStaccatoDecay{100};

    FretNotePlayer(CMidiOut &midi, TimerService &timers);
    // Stops the pending note-offs, sending each now.
    ~FretNotePlayer();
    FretNotePlayer(const FretNotePlayer &) = delete;
    FretNotePlayer &operator=(const FretNotePlayer &) = delete;

    // A left-button press at a panel point: plays the cell's note when the
    // point is on the board and the cell may sound (see
    // FretboardModel::cellPlays). Returns the MIDI note played. A cell
    // between the nut and a capo sounds the capo's fret, as the string does.
    std::optional<int> click(QPoint panelPoint, const FretboardModel &model, bool playOnlyCheckedNotes,
                             bool staccato, const OpenNotes &open = kStandardOpenNotes, int capo = 0);

    // Plays one note now and schedules its release.
    void play(int note, bool staccato);

    // Kills every pending release and sends it at once; call before the
    // MIDI output closes.
    void stopAll();

    // Slot the next note takes, 0..23.
    int nextSlot() const { return m_next; }
    int pendingCount() const;

private:
    // One pending release. The note is taken by whoever sends the note-off
    // first: the timer's callback, or a new note reusing the slot.
    struct Slot {
        FretNotePlayer *player = nullptr;
        std::atomic<int> note{-1};
        std::atomic<TimerId> timer{0};
    };

    static void release(TimerId id, void *user);
    void releaseNow(Slot &slot);

    CMidiOut &m_midi;
    TimerService &m_timers;
    std::array<Slot, kRingSize> m_ring;
    int m_next = 0;
};
