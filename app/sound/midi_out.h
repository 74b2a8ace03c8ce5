// The program's one MIDI output: channel messages, a global reset and a
// master volume, sent to one backend (FluidSynth, an RtMidi port or a
// recorder for tests). Every call is safe from any thread.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <shared_mutex>

// Result codes of the output's calls. Callers may ignore them.
enum MidiResult : int {
    MidiOk = 0,
    MidiInvalidHandle = 1, // nothing is open
    MidiFailed = 2,        // the backend refused the message
    MidiNotReady = 3,      // the backend is not ready yet (the SoundFont is still loading)
    MidiBadProgram = 4,    // GetInstrumentName: program outside 0..127
};

// The channels the players use, each with its own instrument.
inline constexpr int chordChannel = 15;
inline constexpr int notePlayerChannel = 14;
inline constexpr int sequenceChannel = 8;

// Where a MIDI backend sends what it is given. Implementations are safe to
// call from any thread and do not allocate on the message path.
class MidiBackend {
public:
    virtual ~MidiBackend() = default;
    // A packed short message (see packShortMessage): MidiOk, MidiFailed or MidiNotReady.
    virtual int send(std::uint32_t message) = 0;
    // Silences every note and sound on all 16 channels.
    virtual bool reset() = 0;
    // word = right level << 16 | left level, 0..0xFFFF each.
    virtual bool setVolume(std::uint32_t word) = 0;
    // What the output plays through, for the user ("FluidSynth (pulseaudio)").
    virtual QString description() const = 0;
};

enum class MidiOpenError {
    None,
    NoDevice,    // no synthesizer or port (or no SoundFont, no audio device)
    DeviceInUse, // the device or port is held by someone else
    NoMemory,
    Other,
};

struct MidiOpenResult {
    std::unique_ptr<MidiBackend> backend; // null after a failure, and for "none"
    MidiOpenError error = MidiOpenError::None;
};

// What the user chose. Empty texts mean "not set".
struct MidiOutSettings {
    QString backend;   // "fluidsynth", "rtmidi:PORT NAME", "none"; $QUOR_MIDI overrides it
    QString soundFont; // a .sf2 path for FluidSynth; else $QUOR_SOUNDFONT, else the system's GM font
};

// Opens the backend the settings and the environment name, without
// showing anything.
MidiOpenResult openMidiBackend(const MidiOutSettings &settings);

class CMidiOut {
public:
    CMidiOut() = default;
    ~CMidiOut(); // closes the backend if still open
    CMidiOut(const CMidiOut &) = delete;
    CMidiOut &operator=(const CMidiOut &) = delete;

    // Opens the output the settings name. On failure shows the fatal-error
    // box of the cause, then the warning box, and leaves the output closed:
    // later calls return their error codes quietly. Returns 0 on success
    // (also for "none", which opens nothing and shows nothing), else the
    // MidiOpenError as an integer. User-interface thread only; replaces an
    // output already open.
    int Open(const MidiOutSettings &settings = {});
    // The same with a backend opened (or refused) elsewhere.
    int Open(MidiOpenResult result);

    // Packs the three bytes (low 8 bits each) and sends them. MidiOk,
    // MidiInvalidHandle, MidiFailed or MidiNotReady.
    int ShortMessage(int status, int data1, int data2);
    int NoteOn(int channel, int note, int velocity);
    int NoteOff(int channel, int note, int velocity);
    int ProgramChange(int channel, int program);
    // All notes and sounds off on every channel: 0, or 1 on failure.
    int Reset();
    // Levels 0..255 (clamped) become 16 bits each (x 257), right in the high
    // half of the volume word, left in the low half: 0, or 2 on failure.
    int SetVolume(int right, int left);
    // Closes the backend: 0, or 1 when nothing was open. Stop every timer
    // that plays through this output first.
    int Close();

    bool isOpen() const;
    QString description() const; // empty when closed
    // The backend, for tests that look at a RecordingBackend. Valid until
    // the next Open or Close.
    MidiBackend *backend() const;

private:
    mutable std::shared_mutex m_mutex; // readers: every call; writer: Open and Close
    std::unique_ptr<MidiBackend> m_backend;
};

// Copies the display name of General MIDI program 0..127 ("26 Electric
// guitar (jazz)") into name and returns 0; any other number returns
// MidiBadProgram and leaves name untouched.
int GetInstrumentName(int program, QString &name);

// The 128 display names in program order, for the instrument lists.
QStringList instrumentNameList();
