/*
 * Streams 16-bit stereo audio to disk front to back. Opening computes the 44-byte header from the
 * announced frame count and writes it first, each later block is clamped, converted and appended,
 * and committing passes on the length the file must have. The calls belong in that order, since
 * the header is not rewritten afterwards.
 */
#include "wav_file.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>

WavFileWriter::WavFileWriter(const QString &path) : m_file(path) {}

FileResult WavFileWriter::open(int sampleRate, std::uint64_t frames) {
    // This bound keeps 36 + 4 * frames within 32 bits, so neither size field in the header wraps.
    if (sampleRate <= 0 || frames > kMaxWavFrames)
        return FileResult::failure(QStringLiteral("The audio is too long for a WAV file."));
    if (FileResult opened = m_file.open(); !opened)
        return opened;
    m_frames = frames;
    constexpr std::uint16_t channels = 2;
    constexpr std::uint16_t bytesPerSample = 2;
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * bytesPerSample);
    const auto rate = static_cast<std::uint32_t>(sampleRate);
    std::array<char, 44> header{};
    char *p = header.data();
    const auto text = [&p](const char *four) {
        std::copy(four, four + 4, p);
        p += 4;
    };
    const auto put32 = [&p](std::uint32_t v) {
        qToLittleEndian(v, p);
        p += 4;
    };
    const auto put16 = [&p](std::uint16_t v) {
        qToLittleEndian(v, p);
        p += 2;
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 1000 frames give 36 + 4000 = 4036.
    put32(36 + dataBytes);
    text("WAVE");
    text("fmt ");
    put32(16);
    put16(1); // PCM
    put16(channels);
    put32(rate);
    put32(rate * channels * bytesPerSample);
    put16(channels * bytesPerSample);
    put16(8 * bytesPerSample);
    text("data");
    put32(dataBytes);
    m_file.write(QByteArrayView(header.data(), 44));
    return FileResult::success();
}

bool WavFileWriter::write(std::span<const float> samples) {
    m_pcm.resize(static_cast<qsizetype>(2 * samples.size()));
    char *out = m_pcm.data();
    for (float sample : samples) {
        const float clipped = std::clamp(sample, -1.0f, 1.0f);
        // Scaling by 32767 maps +1 and -1 to 32767 and -32767; with 32768, +1 would overflow 16
        // bits.
        qToLittleEndian(static_cast<std::int16_t>(std::lrint(clipped * 32767.0f)), out);
        out += 2;
    }
    return m_file.write(m_pcm);
}

FileResult WavFileWriter::commit() {
    return m_file.commit(static_cast<qint64>(44 + 4 * m_frames));
}
