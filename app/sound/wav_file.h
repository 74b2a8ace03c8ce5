// 16-bit PCM stereo WAV files, written block by block as the audio is
// rendered: the length goes into the header first, so nothing of the audio
// needs to be held.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>

#include "core/file_io.h"

// The most frames a WAV file can hold: its sizes are 32-bit.
inline constexpr std::uint64_t kMaxWavFrames = (0xFFFFFFFFull - 36) / 4;

class WavFileWriter {
public:
    explicit WavFileWriter(const QString &path);

    // Writes the header for frames frames at sampleRate. Fails, writing
    // nothing, when they do not fit a WAV file or the file cannot be made.
    FileResult open(int sampleRate, std::uint64_t frames);
    // Appends interleaved left, right samples, full scale +-1 (clipped
    // beyond); false once a write has failed.
    bool write(std::span<const float> samples);
    // Completes the file; fails unless exactly the frames announced were
    // written. Without it (cancel(), destruction) no file is left.
    FileResult commit();
    void cancel() { m_file.cancel(); }

private:
    SafeFileWriter m_file;
    QByteArray m_pcm; // one block converted to 16 bits
    std::uint64_t m_frames = 0;
};
