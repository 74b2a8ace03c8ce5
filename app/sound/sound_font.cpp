/*
 * Chooses the SoundFont file and turns a volume word into a synth gain. Candidates are tried in
 * order, and one that is missing or has the wrong header is passed over rather than reported as an
 * error.
 */
#include "sound_font.h"

#include "core/file_io.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

QStringList defaultSoundFonts() {
    return {QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")};
}

namespace {

// A RIFF file of form "sfbk" (SoundFont 2 and 3). fluid_is_soundfont would
// do, but with libinstpatch it leaks on every file that is not one.
bool isSoundFont(const QString &path) {
    QFile file;
    if (!openRegularFile(file, path, -1))
        return false;
    const QByteArray head = file.read(12);
    // Bytes 4 to 7 hold the RIFF size and are not compared. A file under 12 bytes fails the size
    // test.
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "sfbk";
}

} // namespace

QString findSoundFont(const QString &setting) {
    QStringList candidates{setting, qEnvironmentVariable("QUOR_SOUNDFONT")};
    candidates += defaultSoundFonts();
    for (const QString &path : candidates) {
        if (path.isEmpty())
            continue;
        const QFileInfo info(path);
        if (info.isFile() && isSoundFont(path))
            return info.absoluteFilePath();
    }
    return {};
}

double synthGain(std::uint32_t volumeWord) {
    const std::uint32_t left = volumeWord & 0xFFFFu;
    const std::uint32_t right = volumeWord >> 16;
    // A side at 65535 gives exactly fullVolumeGain, 0.2; 0 on both sides gives silence.
    return fullVolumeGain * static_cast<double>(std::max(left, right)) / 65535.0;
}
