/*
 * Plays MIDI live through FluidSynth while the sound font loads in the background. open() prepares
 * the settings, the synth and the audio driver, then starts a thread that runs load() and
 * afterwards goes on releasing idle instruments. Messages act by m_state, which load() moves from
 * Loading to Ready or Failed; programs and volume that arrive during loading are kept for load()
 * to apply. m_stateMutex guards that handover, m_channelMutex what each channel has selected, and
 * m_stopMutex the end of the thread.
 */
#include "fluidsynth_backend.h"

#include "fluid_synth_util.h"
#include "midi_event.h"
#include "sound_libraries.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

QStringList compiledAudioDrivers(fluid_settings_t *settings) {
    QStringList names;
    fluid_settings_foreach_option(settings, "audio.driver", &names,
                                  [](void *data, const char *, const char *option) {
                                      static_cast<QStringList *>(data)->append(QString::fromUtf8(option));
                                  });
    return names;
}

} // namespace

FluidSynthBackend::FluidSynthBackend() {
    // -1 marks a channel with no program waiting; load() passes over it.
    m_pendingProgram.fill(-1);
}

MidiOpenResult FluidSynthBackend::open(const Options &options) {
    quietSoundLibraries();
    // Each early return below destroys this half-built backend, and its destructor frees what was
    // made so far.
    std::unique_ptr<FluidSynthBackend> backend(new FluidSynthBackend);
    backend->m_soundFont = findSoundFont(options.soundFont);
    if (backend->m_soundFont.isEmpty())
        return {nullptr, MidiOpenError::NoDevice};

    fluid_settings_t *settings = new_fluid_settings();
    if (settings == nullptr)
        return {nullptr, MidiOpenError::NoMemory};
    backend->m_settings = settings;
    backend->m_keepUnused = options.keepUnused;
    fluid_settings_setnum(settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(settings, "synth.gain", fullVolumeGain);
    // Only the instruments in use are read: a guitar program needs a few
    // megabytes of the font's 140. The same reading as the WAV export's.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "audio.period-size", periodSize);
    fluid_settings_setint(settings, "audio.periods", periods);
    fluid_settings_setint(settings, "audio.pulseaudio.adjust-latency", 0);
    fluid_settings_setint(settings, "audio.jack.autoconnect", 1);
    fluid_settings_setstr(settings, "audio.jack.id", "Quor");

    backend->m_synth = new_fluid_synth(settings);
    if (backend->m_synth == nullptr)
        return {nullptr, MidiOpenError::NoMemory};

    if (options.startAudio) {
        // A JACK client must not start a server of its own on a desktop that has none.
        if (!qEnvironmentVariableIsSet("JACK_NO_START_SERVER"))
            qputenv("JACK_NO_START_SERVER", "1");
        BusyWatch watch;
        const QStringList available = compiledAudioDrivers(settings);
        // The names stand in order of preference: the first driver that is compiled in and can be
        // created is kept.
        for (const char *name : {"pipewire", "pulseaudio", "alsa", "jack"}) {
            if (!available.contains(QLatin1String(name)))
                continue;
            fluid_settings_setstr(settings, "audio.driver", name);
            backend->m_driver = new_fluid_audio_driver(settings, backend->m_synth);
            if (backend->m_driver != nullptr) {
                backend->m_driverName = QString::fromLatin1(name);
                break;
            }
        }
        if (backend->m_driver == nullptr)
            return {nullptr, watch.sawBusy() ? MidiOpenError::DeviceInUse : MidiOpenError::NoDevice};
    }

    // The thread comes last, after every return that reports an error. It holds the bare pointer,
    // which stays the same when the unique_ptr is moved out.
    backend->m_loader = std::thread([raw = backend.get()] { raw->load(); });
    return {std::move(backend), MidiOpenError::None};
}

// The order matters: the thread is joined while the synth it uses still exists, the driver goes
// before the synth it takes audio from, and the settings go last. A backend that failed in open()
// has no thread to join.
FluidSynthBackend::~FluidSynthBackend() {
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    if (m_loader.joinable())
        m_loader.join();
    if (m_driver != nullptr)
        delete_fluid_audio_driver(m_driver);
    if (m_synth != nullptr)
        delete_fluid_synth(m_synth);
    if (m_settings != nullptr)
        delete_fluid_settings(m_settings);
}

void FluidSynthBackend::load() {
    // No instrument is given to the channels yet: each is read when its
    // channel first plays.
    const int id = fluid_synth_sfload(m_synth, QFile::encodeName(m_soundFont).constData(), 0);
    {
        // Held from the replay to the change of state, so a program change in send() is either
        // stored before the loop reads it or finds the state Ready. Without the lock it could be
        // stored after the loop and be lost.
        std::lock_guard lock(m_stateMutex);
        if (id == FLUID_FAILED) {
            m_state.store(Failed, std::memory_order_release);
        } else {
            for (int channel = 0; channel < 16; ++channel) {
                const int program = m_pendingProgram[static_cast<std::size_t>(channel)];
                if (program >= 0)
                    sendProgram(channel, program);
            }
            if (m_volumePending)
                fluid_synth_set_gain(m_synth, static_cast<float>(synthGain(m_pendingVolume)));
            m_state.store(Ready, std::memory_order_release);
        }
    }
    m_loaded.notify_all();
    if (id != FLUID_FAILED)
        keepInstrumentsTidy();
}

void FluidSynthBackend::keepInstrumentsTidy() {
    // Looks four times per keep time, but not more often than every 10 ms. With a keep time of 60
    // s, an idle instrument goes after 60 to about 75 s.
    const auto period = std::max<std::chrono::milliseconds>(m_keepUnused / 4, std::chrono::milliseconds(10));
    std::unique_lock lock(m_stopMutex);
    while (!m_stop.wait_for(lock, period, [this] { return m_stopping; })) {
        // The lock is dropped during the work so the destructor can set m_stopping without waiting
        // for it. wait_for() tests the predicate before it sleeps, so a stop set meanwhile is not
        // missed.
        lock.unlock();
        releaseUnusedInstruments(Clock::now());
        lock.lock();
    }
}

int FluidSynthBackend::releaseUnusedInstruments(Clock::time_point now) {
    if (m_state.load(std::memory_order_acquire) != Ready)
        return 0;
    int released = 0;
    std::lock_guard lock(m_channelMutex);
    for (std::size_t channel = 0; channel < m_channels.size(); ++channel) {
        ChannelUse &use = m_channels[channel];
        if (use.selected && now - use.lastUsed >= m_keepUnused) {
            // A voice still sounding keeps its samples until it ends.
            fluid_synth_unset_program(m_synth, static_cast<int>(channel));
            // use.program stays as it is, so selectBeforeNote() can bring the same instrument
            // back.
            use.selected = false;
            ++released;
        }
    }
    return released;
}

int FluidSynthBackend::sendProgram(int channel, int program) {
    std::lock_guard lock(m_channelMutex);
    ChannelUse &use = m_channels[static_cast<std::size_t>(channel)];
    use.lastUsed = Clock::now();
    const int result = sendToSynth(m_synth, packShortMessage(0xC0 + channel, program, 0));
    // A refused program is not remembered, while selected follows what the synth really holds on
    // the channel.
    if (result == MidiOk)
        use.program = program;
    use.selected = fluid_synth_get_channel_preset(m_synth, channel) != nullptr;
    return result;
}

void FluidSynthBackend::selectBeforeNote(int channel) {
    std::lock_guard lock(m_channelMutex);
    ChannelUse &use = m_channels[static_cast<std::size_t>(channel)];
    use.lastUsed = Clock::now();
    // A failed selection leaves selected false, so the next note tries again.
    if (!use.selected)
        use.selected = fluid_synth_program_change(m_synth, channel, use.program) == FLUID_OK;
}

int FluidSynthBackend::send(std::uint32_t message) {
    if (m_state.load(std::memory_order_acquire) == Ready) {
        const int status = shortStatus(message);
        switch (status & 0xF0) {
        case 0xC0:
            return sendProgram(status & 0x0F, shortData1(message));
        case 0x90:
            // In MIDI a note-on with velocity 0 is a note-off, so it neither brings an instrument
            // back nor counts as use.
            if (shortData2(message) != 0)
                selectBeforeNote(status & 0x0F);
            break;
        default:
            break;
        }
        return sendToSynth(m_synth, message);
    }
    std::unique_lock lock(m_stateMutex);
    // Loading may have ended between the first check and the lock, so the state is read again
    // before anything is stored.
    const int state = m_state.load(std::memory_order_acquire);
    if (state == Ready) {
        lock.unlock();
        return send(message);
    }
    if (state == Failed)
        return MidiFailed;
    if ((shortStatus(message) & 0xF0) == 0xC0) {
        // Only the last program for each channel is kept; other messages are answered with
        // MidiNotReady and dropped.
        m_pendingProgram[static_cast<std::size_t>(shortStatus(message) & 0x0F)] = shortData1(message) & 0x7F;
        return MidiOk;
    }
    return MidiNotReady;
}

bool FluidSynthBackend::reset() {
    const int state = m_state.load(std::memory_order_acquire);
    if (state == Loading)
        return true; // nothing can sound yet
    return state == Ready && silenceSynth(m_synth);
}

bool FluidSynthBackend::setVolume(std::uint32_t word) {
    if (m_state.load(std::memory_order_acquire) != Ready) {
        std::lock_guard lock(m_stateMutex);
        // Read again under the lock: once load() has finished, nothing would apply a stored
        // volume, so the gain is set directly below.
        if (m_state.load(std::memory_order_acquire) == Loading) {
            m_pendingVolume = word;
            m_volumePending = true;
            return true;
        }
    }
    fluid_synth_set_gain(m_synth, static_cast<float>(synthGain(word)));
    return true;
}

QString FluidSynthBackend::description() const {
    const QString font = QFileInfo(m_soundFont).fileName();
    if (m_driverName.isEmpty())
        return QStringLiteral("FluidSynth (%1)").arg(font);
    return QStringLiteral("FluidSynth (%1, %2)").arg(m_driverName, font);
}

bool FluidSynthBackend::waitUntilLoaded(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_stateMutex);
    // Ready and Failed both end the wait, so false can mean a timeout as well as a failed load.
    m_loaded.wait_for(lock, timeout, [this] { return m_state.load() != Loading; });
    return m_state.load() == Ready;
}
