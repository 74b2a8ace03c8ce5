/*
 * Finds an output port by name and sends short messages, resets and master volume to it through
 * RtMidi. Opening goes through the APIs in order: make an output, list its ports, match the name,
 * connect, and hand the output to a new backend. RtMidi reports errors in two ways, by exception
 * while an output is made and by callback once one is set, and both are turned into result codes
 * here. After opening, the sending methods take m_mutex and end in sendBytes, which reads the
 * failure flag the callback sets.
 */
#include "rtmidi_backend.h"

#include "midi_event.h"
#include "sound_libraries.h"

#include <RtMidi.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <vector>

namespace {

// RtMidi writes its errors to std::cerr before it throws; while the
// output is made, that text has nowhere to go.
class QuietCerr {
public:
    // A null m_old means that nothing was replaced, so the destructor leaves std::cerr alone. The
    // stream belongs to the whole process, so keep the lifetime of this object short.
    QuietCerr() : m_old(std::getenv("QUOR_SOUND_LOG") ? nullptr : std::cerr.rdbuf(nullptr)) {}
    ~QuietCerr() {
        if (m_old != nullptr)
            std::cerr.rdbuf(m_old);
    }
    QuietCerr(const QuietCerr &) = delete;
    QuietCerr &operator=(const QuietCerr &) = delete;

private:
    std::streambuf *m_old;
};

struct OpenErrors {
    bool memory = false;
    bool failed = false;
};

// With a callback set, RtMidi calls it instead of throwing. Warnings are passed over because they
// do not mean that the operation failed.
void onOpenError(RtMidiError::Type type, const std::string &, void *data) {
    auto *errors = static_cast<OpenErrors *>(data);
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING)
        return;
    errors->failed = true;
    if (type == RtMidiError::MEMORY_ERROR)
        errors->memory = true;
}

const std::array<RtMidi::Api, 2> portApis = {RtMidi::LINUX_ALSA, RtMidi::UNIX_JACK};

// RtMidi falls back to another API when asked for one it was built without. Without this check the
// same ports could be tried or listed twice.
bool compiled(RtMidi::Api api) {
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

// Null when the MIDI system cannot be reached; memory tells why.
std::unique_ptr<RtMidiOut> makeOutput(RtMidi::Api api, bool &memory) {
    QuietCerr quiet;
    try {
        return std::make_unique<RtMidiOut>(api, "Quor");
    } catch (const RtMidiError &error) {
        // The flag is only ever raised here, so the caller must start it at false.
        memory = memory || error.getType() == RtMidiError::MEMORY_ERROR;
    } catch (const std::bad_alloc &) {
        memory = true;
    }
    return nullptr;
}

QStringList portNames(RtMidiOut &out) {
    QStringList names;
    const unsigned int count = out.getPortCount();
    for (unsigned int i = 0; i < count; ++i)
        names.append(QString::fromStdString(out.getPortName(i)));
    return names;
}

} // namespace

int shortMessageLength(int status) {
    status &= 0xFF;
    // A value below 0x80 is a data byte and cannot begin a message.
    if (status < 0x80)
        return 0;
    // The mask joins two neighbouring groups: 0xC5 and 0xD5 both give 0xC0 and so 2 bytes, while
    // 0x95 gives 0x80 and so 3.
    if (status < 0xF0)
        return (status & 0xE0) == 0xC0 ? 2 : 3; // program change and channel pressure carry one data byte
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    case 0xF6:
    case 0xF8:
    case 0xFA:
    case 0xFB:
    case 0xFC:
    case 0xFE:
    case 0xFF:
        return 1;
    default: // system exclusive and the undefined ones
        return 0;
    }
}

int findMidiPort(const QStringList &ports, const QString &wanted) {
    if (wanted.isEmpty()) {
        for (int i = 0; i < ports.size(); ++i) {
            if (!ports[i].contains(QLatin1String("Midi Through"), Qt::CaseInsensitive))
                return i;
        }
        return -1;
    }
    // Exact names get a pass of their own first. With ports "Synth 10" and "Synth 1", the name
    // "synth 1" must choose index 1, though the first port contains it too.
    for (int i = 0; i < ports.size(); ++i) {
        if (ports[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    for (int i = 0; i < ports.size(); ++i) {
        if (ports[i].contains(wanted, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

MidiOpenResult RtMidiBackend::open(const QString &portName) {
    quietSoundLibraries();
    // This stays NoDevice unless an API fails for another reason. An API without a matching port
    // leaves an earlier error in place, so a refused ALSA port is still reported when JACK has
    // none.
    MidiOpenError error = MidiOpenError::NoDevice;
    for (RtMidi::Api api : portApis) {
        if (!compiled(api))
            continue;
        bool memory = false;
        std::unique_ptr<RtMidiOut> out = makeOutput(api, memory);
        if (!out) {
            if (memory)
                error = MidiOpenError::NoMemory;
            continue;
        }
        OpenErrors errors;
        // errors lives for this pass only; on success the RtMidiBackend constructor puts its own
        // callback in place of this one.
        out->setErrorCallback(onOpenError, &errors);
        const QStringList ports = portNames(*out);
        // Because of the trimming, a name of spaces alone counts as empty and takes the first
        // suitable port.
        const int index = findMidiPort(ports, portName.trimmed());
        if (index < 0)
            continue;
        try {
            out->openPort(static_cast<unsigned int>(index), "Quor output");
        } catch (const RtMidiError &e) {
            errors.failed = true;
            errors.memory = e.getType() == RtMidiError::MEMORY_ERROR;
        }
        // An error passed to the callback does not throw, so returning from openPort does not
        // prove success. The flag and the port state are both checked.
        if (errors.failed || !out->isPortOpen()) {
            error = errors.memory ? MidiOpenError::NoMemory : MidiOpenError::DeviceInUse;
            continue;
        }
        // The constructor is private, so std::make_unique cannot call it.
        return {std::unique_ptr<RtMidiBackend>(new RtMidiBackend(std::move(out), ports[index])),
                MidiOpenError::None};
    }
    return {nullptr, error};
}

QStringList RtMidiBackend::outputPorts() {
    quietSoundLibraries();
    QStringList names;
    for (RtMidi::Api api : portApis) {
        if (!compiled(api))
            continue;
        bool memory = false;
        std::unique_ptr<RtMidiOut> out = makeOutput(api, memory);
        if (!out)
            continue;
        OpenErrors errors;
        // With the callback set, an error while listing does not throw out of this method; its
        // flags are not looked at.
        out->setErrorCallback(onOpenError, &errors);
        names += portNames(*out);
    }
    return names;
}

RtMidiBackend::RtMidiBackend(std::unique_ptr<RtMidiOut> out, QString port)
    : m_out(std::move(out)), m_port(std::move(port)) {
    // RtMidi keeps the raw this pointer, so the object must stay at one address. The mutex member
    // already rules out copying and moving.
    m_out->setErrorCallback(
        [](RtMidiError::Type type, const std::string &, void *self) {
            if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
                static_cast<RtMidiBackend *>(self)->m_failed = true;
        },
        this);
}

RtMidiBackend::~RtMidiBackend() = default;

// The callback runs inside sendMessage, so clearing the flag before and reading it after tells
// about this message alone. That holds only while the caller has m_mutex.
int RtMidiBackend::sendBytes(const unsigned char *bytes, std::size_t size) {
    m_failed = false;
    m_out->sendMessage(bytes, size);
    return m_failed ? MidiFailed : MidiOk;
}

int RtMidiBackend::send(std::uint32_t message) {
    const int length = shortMessageLength(shortStatus(message));
    if (length == 0)
        return MidiFailed;
    // Three bytes are always filled in, but only length of them are sent: a two-byte message
    // leaves the third unused.
    const std::array<unsigned char, 3> bytes = {static_cast<unsigned char>(shortStatus(message)),
                                                static_cast<unsigned char>(shortData1(message)),
                                                static_cast<unsigned char>(shortData2(message))};
    std::lock_guard lock(m_mutex);
    return sendBytes(bytes.data(), static_cast<std::size_t>(length));
}

bool RtMidiBackend::reset() {
    std::lock_guard lock(m_mutex);
    bool ok = true;
    for (unsigned char channel = 0; channel < 16; ++channel) {
        const std::array<unsigned char, 3> allNotesOff = {static_cast<unsigned char>(0xB0 | channel), 123, 0};
        const std::array<unsigned char, 3> allSoundOff = {static_cast<unsigned char>(0xB0 | channel), 120, 0};
        // sendBytes stands before && so that it runs even when ok is already false. The other way
        // round, one failure would leave the later channels sounding.
        ok = sendBytes(allNotesOff.data(), allNotesOff.size()) == MidiOk && ok;
        ok = sendBytes(allSoundOff.data(), allSoundOff.size()) == MidiOk && ok;
    }
    return ok;
}

bool RtMidiBackend::setVolume(std::uint32_t word) {
    // The 14-bit master volume from the louder side's 16 bits.
    const std::uint32_t level = std::max(word & 0xFFFFu, word >> 16) >> 2;
    // The level goes out as two 7-bit halves, low half first, since data bytes must stay below
    // 0x80. For the word 0x80004000 the louder side is 0x8000, level is 0x2000, and the bytes are
    // 0x00 and 0x40.
    const std::array<unsigned char, 8> masterVolume = {0xF0,
                                                       0x7F,
                                                       0x7F,
                                                       0x04,
                                                       0x01,
                                                       static_cast<unsigned char>(level & 0x7F),
                                                       static_cast<unsigned char>((level >> 7) & 0x7F),
                                                       0xF7};
    std::lock_guard lock(m_mutex);
    return sendBytes(masterVolume.data(), masterVolume.size()) == MidiOk;
}

QString RtMidiBackend::description() const {
    return QStringLiteral("MIDI port %1").arg(m_port);
}
