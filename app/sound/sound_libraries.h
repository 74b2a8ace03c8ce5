// Keeps FluidSynth and ALSA from writing to standard error (set
// QUOR_SOUND_LOG=1 to see their messages), and lets an open notice that a
// device was busy.
#pragma once

// Installs the quiet log handlers; safe to call again.
void quietSoundLibraries();

// While one lives, "device or resource busy" reports of the sound libraries
// on this thread are noticed.
class BusyWatch {
public:
    BusyWatch();
    ~BusyWatch();
    BusyWatch(const BusyWatch &) = delete;
    BusyWatch &operator=(const BusyWatch &) = delete;

    bool sawBusy() const { return m_busy; }
    void markBusy() { m_busy = true; }

private:
    bool m_busy = false;
    BusyWatch *m_outer;
};
