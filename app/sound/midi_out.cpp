/*
 * Forwards channel messages, resets and volume words to the one backend that m_backend owns. The
 * calls hold the mutex shared while they are inside the backend, and Open and Close take it
 * exclusively just to swap the pointer, so a backend is destroyed only after the last of those
 * calls has left it. Notes and program changes go through ShortMessage, which packs them into one
 * word. The instrument names are a constant table apart from the output and need no lock.
 */
#include "midi_out.h"

#include "core/messages.h"
#include "midi_event.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

namespace {

// String-table texts 9001..9128: the program number, a blank and the name.
// Some names end with a blank of their own; the pickers show them as they are.
constexpr std::array<const char *, 128> instrumentNames = {
    "0 Acoustic grand piano",
    "1 Bright acoustic piano",
    "2 Electric grand piano",
    "3 Honky-tonk piano",
    "4 Rhodes piano",
    "5 Chorused piano",
    "6 Harpsichord",
    "7 Clavinet",
    "8 Celesta",
    "9 Glockenspiel",
    "10 Music box",
    "11 Vibraphone",
    "12 Marimba",
    "13 Xylophone",
    "14 Tubular bells",
    "15 Dulcimer",
    "16 Hammond organ ",
    "17 Percussive organ",
    "18 Rock organ ",
    "19 Church organ ",
    "20 Reed organ",
    "21 Accordion ",
    "22 Harmonica ",
    "23 Tango accordion ",
    "24 Acoustic guitar (nylon)",
    "25 Acoustic guitar (steel)",
    "26 Electric guitar (jazz)",
    "27 Electric guitar (clean)",
    "28 Electric guitar (muted)",
    "29 Overdriven guitar",
    "30 Distortion guitar",
    "31 Guitar harmonics",
    "32 Acoustic bass",
    "33 Electric bass (finger)",
    "34 Electric bass (pick)",
    "35 Fretless bass",
    "36 Slap bass 1",
    "37 Slap bass 2",
    "38 Synth bass 1",
    "39 Synth bass 2",
    "40 Violin ",
    "41 Viola ",
    "42 Cello ",
    "43 Contrabass ",
    "44 Tremolo strings ",
    "45 Pizzicato strings ",
    "46 Orchestral harp ",
    "47 Timpani ",
    "48 String ensemble 1",
    "49 String ensemble 2",
    "50 Synth. strings 1",
    "51 Synth. strings 2",
    "52 Choir Aahs",
    "53 Voice Oohs",
    "54 Synth voice",
    "55 Orchestra hit",
    "56 Trumpet",
    "57 Trombone",
    "58 Tuba",
    "59 Muted trumpet",
    "60 French horn",
    "61 Brass section",
    "62 Synth. brass 1",
    "63 Synth. brass 2",
    "64 Soprano sax ",
    "65 Alto sax ",
    "66 Tenor Sax",
    "67 Baritone sax ",
    "68 Oboe ",
    "69 English horn ",
    "70 Bassoon",
    "71 Clarinet",
    "72 Piccolo",
    "73 Flute",
    "74 Recorder",
    "75 Pan flute",
    "76 Bottle blow",
    "77 Shakuhachi",
    "78 Whistle",
    "79 Ocarina",
    "80 Lead 1 (square)",
    "81 Lead 2 (sawtooth)",
    "82 Lead 3 (calliope lead)",
    "83 Lead 4 (chiff lead)",
    "84 Lead 5 (charang)",
    "85 Lead 6 (voice)",
    "86 Lead 7 (fifths)",
    "87 Lead 8 (brass + lead)",
    "88 Pad 1 (new age) ",
    "89 Pad 2 (warm) ",
    "90 Pad 3 (polysynth) ",
    "91 Pad 4 (choir) ",
    "92 Pad 5 (bowed)",
    "93 Pad 6 (metallic)",
    "94 Pad 7 (halo) ",
    "95 Pad 8 (sweep) ",
    "96 FX 1 (Rain)",
    "97 FX 2 (Sound track)",
    "98 FX 3 (Crystal)",
    "99 FX 4 (Atmosphere)",
    "100 FX 5 (Bright)",
    "101 FX 6 (Goblins)",
    "102 FX 7 (Echoes)",
    "103 FX 8 (Sci-fi)",
    "104 Sitar",
    "105 Banjo",
    "106 Shamisen",
    "107 Koto",
    "108 Kalimba",
    "109 Bagpipe",
    "110 Fiddle",
    "111 Shanai",
    "112 Tinkle bell",
    "113 Agogo",
    "114 Steel drums",
    "115 Woodblock",
    "116 Taiko drum",
    "117 Melodic tom",
    "118 Synth drum",
    "119 Reverse cymbal",
    "120 Guitar fret noise",
    "121 Breath noise",
    "122 Seashore",
    "123 Bird tweet",
    "124 Telephone ring",
    "125 Helicopter",
    "126 Applause",
    "127 Gunshot",
};

// Shows the box for the cause, if it has one, and then the general warning. Each case breaks
// rather than returns, so Other still gets the warning.
void reportOpenFailure(MidiOpenError error) {
    const QString fatal = QStringLiteral("ZV_MIDI Fatal Error!");
    switch (error) {
    case MidiOpenError::NoDevice:
        showMessage(QStringLiteral("Unable to find MIDIMapper device !"), fatal);
        break;
    case MidiOpenError::DeviceInUse:
        showMessage(QStringLiteral("Unable to open MIDIMapper : Device in use !"), fatal);
        break;
    case MidiOpenError::NoMemory:
        showMessage(QStringLiteral("No memory available !"), QStringLiteral("ZV_MIDI Fatal Error"));
        break;
    case MidiOpenError::Other:
    case MidiOpenError::None:
        break;
    }
    showMessage(QStringLiteral("Failed while opening MIDIMAPPER!"), QStringLiteral("ZV_WARNING!"),
                MessageIcon::Warning);
}

} // namespace

CMidiOut::~CMidiOut() {
    Close();
}

// The new backend is opened before the lock is taken and before the old one goes, so both exist
// for a moment and calls from other threads still reach the old one.
int CMidiOut::Open(const MidiOutSettings &settings) {
    return Open(openMidiBackend(settings));
}

int CMidiOut::Open(MidiOpenResult result) {
    // The old backend goes outside the lock, and the boxes are shown after
    // it: a box runs an event loop whose timers may call this output.
    std::unique_ptr<MidiBackend> old;
    {
        std::unique_lock lock(m_mutex);
        // A failed open brings a null backend, so the same exchange also leaves the output closed.
        old = std::exchange(m_backend, std::move(result.backend));
    }
    // The exclusive lock has waited for running calls to finish, and new ones already find the new
    // pointer, so nothing is inside the old backend when it is destroyed.
    old.reset();
    if (result.error == MidiOpenError::None)
        return 0;
    reportOpenFailure(result.error);
    // These numbers follow MidiOpenError, not MidiResult: DeviceInUse gives 2, which as a
    // MidiResult would mean MidiFailed.
    return static_cast<int>(result.error);
}

int CMidiOut::ShortMessage(int status, int data1, int data2) {
    // Held until send returns; letting go earlier would allow Close to destroy the backend in the
    // middle of the message.
    std::shared_lock lock(m_mutex);
    if (!m_backend)
        return MidiInvalidHandle;
    return m_backend->send(packShortMessage(status, data1, data2));
}

int CMidiOut::NoteOn(int channel, int note, int velocity) {
    // The channel is added to the status byte and must be 0..15: channel 14 gives 0x9E, while 16
    // would give 0xA0, a different kind of message.
    return ShortMessage(0x90 + channel, note, velocity);
}

int CMidiOut::NoteOff(int channel, int note, int velocity) {
    return ShortMessage(0x80 + channel, note, velocity);
}

int CMidiOut::ProgramChange(int channel, int program) {
    // A program change has a single data byte, so the second one is sent as 0.
    return ShortMessage(0xC0 + channel, program, 0);
}

int CMidiOut::Reset() {
    std::shared_lock lock(m_mutex);
    // The && binds before the ?:, so a closed output and a backend that refuses both give 1.
    return m_backend && m_backend->reset() ? 0 : 1;
}

int CMidiOut::SetVolume(int right, int left) {
    // Multiplying by 257 repeats the byte in both halves, so the ends of the range map exactly: 0
    // stays 0, 128 becomes 0x8080 and 255 becomes 0xFFFF. The clamp comes before the cast because
    // a negative level would turn into a huge unsigned number.
    const auto widen = [](int level) { return static_cast<std::uint32_t>(std::clamp(level, 0, 255)) * 257u; };
    // Each widened level fits in 16 bits, so left cannot spill into right: right 255 and left 128
    // give 0xFFFF8080.
    const std::uint32_t word = widen(right) << 16 | widen(left);
    std::shared_lock lock(m_mutex);
    return m_backend && m_backend->setVolume(word) ? 0 : 2;
}

int CMidiOut::Close() {
    // Declared outside the inner block so that the backend is destroyed when the function returns,
    // after the lock is released.
    std::unique_ptr<MidiBackend> old;
    {
        std::unique_lock lock(m_mutex);
        // The move leaves m_backend null, which is how a second Close comes to return 1.
        old = std::move(m_backend);
    }
    return old ? 0 : 1;
}

bool CMidiOut::isOpen() const {
    std::shared_lock lock(m_mutex);
    return m_backend != nullptr;
}

QString CMidiOut::description() const {
    std::shared_lock lock(m_mutex);
    return m_backend ? m_backend->description() : QString();
}

// The lock covers only the reading of the pointer and does not keep the backend alive for the
// caller.
MidiBackend *CMidiOut::backend() const {
    std::shared_lock lock(m_mutex);
    return m_backend.get();
}

int GetInstrumentName(int program, QString &name) {
    // The range is checked while program is still signed; after the cast a negative number would
    // be a huge index.
    if (program < 0 || program >= static_cast<int>(instrumentNames.size()))
        return MidiBadProgram;
    // The program number is the index, so the table's order must match the number each text begins
    // with.
    name = QString::fromLatin1(instrumentNames[static_cast<std::size_t>(program)]);
    return MidiOk;
}

QStringList instrumentNameList() {
    QStringList names;
    names.reserve(static_cast<qsizetype>(instrumentNames.size()));
    for (const char *name : instrumentNames)
        names.append(QString::fromLatin1(name));
    return names;
}
