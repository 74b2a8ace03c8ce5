// A MIDI backend that sends to an ALSA-sequencer or JACK port chosen by
// name, so the user's own synthesizer or sequencer plays.
#pragma once

#include "midi_out.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

class RtMidiOut;

class RtMidiBackend final : public MidiBackend {
public:
    // Opens the output port whose name is portName (letter case ignored),
    // else the first whose name contains it; an empty name takes the first
    // port that is not a "Midi Through" port. ALSA ports are tried before
    // JACK ports. Fails with NoDevice when no such port exists (or there is
    // no MIDI system), DeviceInUse when the port refuses the connection.
    static MidiOpenResult open(const QString &portName);
    // The output ports there are now, ALSA first, for a picker.
    static QStringList outputPorts();
    ~RtMidiBackend() override;

    int send(std::uint32_t message) override;
    // All Notes Off and All Sound Off on all 16 channels.
    bool reset() override;
    // A General MIDI master-volume system-exclusive message.
    bool setVolume(std::uint32_t word) override;
    QString description() const override;

private:
    RtMidiBackend(std::unique_ptr<RtMidiOut> out, QString port);
    int sendBytes(const unsigned char *bytes, std::size_t size); // under m_mutex

    std::mutex m_mutex; // one message at a time: RtMidiOut is not safe from two threads
    std::unique_ptr<RtMidiOut> m_out;
    QString m_port;
    bool m_failed = false;
};

// Index in ports of the port the name chooses (see RtMidiBackend::open), or -1.
int findMidiPort(const QStringList &ports, const QString &wanted);

// The number of bytes of the short message that begins with status: 1..3,
// or 0 when status is not one a short message may carry.
int shortMessageLength(int status);
