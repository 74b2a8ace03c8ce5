/*
 * Gets an offline renderer from the sound engine, and writes rendered audio to a WAV file or
 * measures its level. Without an engine, makeAudioRenderer() still returns an object, one that is
 * never valid and carries the reason, so callers ask isValid(). Samples are interleaved, two to a
 * frame, so frame numbers are doubled to index them.
 */
#include "audio_renderer.h"

#include "sound_engine.h"
#include "wav_file.h"

#include <algorithm>
#include <cmath>

namespace {

// What the program gets when the engine cannot be loaded: it renders
// nothing and says why.
class MissingRenderer final : public AudioRenderer {
public:
    explicit MissingRenderer(QString error) : m_error(std::move(error)) {}
    bool isValid() const override { return false; }
    QString errorString() const override { return m_error; }
    int sampleRate() const override { return 0; }
    bool renderTo(const MidiEventSource &, std::size_t, const AudioBlockSink &) override { return false; }

private:
    QString m_error;
};

} // namespace

std::size_t framesAt(std::chrono::nanoseconds time, int sampleRate) {
    // Negative times count as 0, and the product is rounded to the nearest frame: 10 ms at 44100
    // gives 441.
    const double seconds = std::chrono::duration<double>(std::max(time, std::chrono::nanoseconds{0})).count();
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

std::unique_ptr<AudioRenderer> makeAudioRenderer(const OfflineRenderOptions &options) {
    QString error;
    const SoundEngine *engine = soundEngine(&error);
    if (engine == nullptr)
        return std::make_unique<MissingRenderer>(error);
    return engine->makeRenderer(options);
}

bool writeWav(const RenderedAudio &audio, const QString &path, QString *error) {
    WavFileWriter file(path);
    FileResult result = file.open(audio.sampleRate, audio.frames());
    // Samples are written only after a good open(), so the message comes from whichever of open()
    // and commit() failed.
    if (result) {
        file.write(audio.samples);
        result = file.commit();
    }
    if (!result && error != nullptr)
        *error = result.message;
    return result.ok;
}

double rmsLevel(const RenderedAudio &audio, std::size_t first, std::size_t count) {
    const std::size_t begin = std::min(first, audio.frames());
    const std::size_t end = std::min(audio.frames(), begin + count);
    // A range starting at or past the end is empty and gives 0.0 rather than a division by zero.
    if (end <= begin)
        return 0.0;
    double sum = 0.0;
    for (std::size_t i = 2 * begin; i < 2 * end; ++i)
        sum += static_cast<double>(audio.samples[i]) * audio.samples[i];
    return std::sqrt(sum / static_cast<double>(2 * (end - begin)));
}
