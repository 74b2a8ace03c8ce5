// The fretboard settings block, alone as in ".fst" files and behind the
// pattern as in "ZV_lst.ptn": any bytes read, in range, and write back
// stably.
#include <cstddef>
#include <cstdint>

#include "data/archive.h"
#include "fuzz_support.h"
#include "settings/fretboard_settings_file.h"
#include "settings/startup_settings.h"

namespace {

void checkRange(const FretboardSettings &s) {
    for (std::int32_t c : {s.fretboardColour, s.fretboardBackgroundColour, s.checkedNotesColour,
                           s.markedNotesColour, s.stringNamesColour}) {
        FUZZ_CHECK(c >= 0 && c <= 7);
    }
    FUZZ_CHECK(s.notePlayerInstrument <= 127);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    silenceQt();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    ArchiveReader in(bytes);
    const FretboardSettings block = readFretboardSettingsBlock(in);
    checkRange(block);
    ArchiveWriter out;
    writeFretboardSettingsBlock(out, block);
    ArchiveReader back(out.data());
    const FretboardSettings again = readFretboardSettingsBlock(back);
    FUZZ_CHECK(back.ok() && back.atEnd());
    ArchiveWriter out2;
    writeFretboardSettingsBlock(out2, again);
    FUZZ_CHECK(out2.data() == out.data());

    // The ".fst" loader takes a file whole or not at all.
    FretboardSettings loaded;
    loaded.stringNamesColour = 6;
    if (readFretboardSettingsFileBytes(bytes, loaded, QStringLiteral("fuzz.fst"))) {
        checkRange(loaded);
    } else {
        FUZZ_CHECK(loaded.stringNamesColour == 6 && loaded.backgroundImagePath == FretboardSettings{}.backgroundImagePath);
    }

    const PersistedSettings startup = readStartupSettings(bytes);
    checkRange(startup.fretboard);
    FUZZ_CHECK(startup.strumPatternLength >= 1 && startup.strumPatternLength <= 64);
    const QByteArray file = writeStartupSettings(startup);
    FUZZ_CHECK(writeStartupSettings(readStartupSettings(file)) == file);
    return 0;
}
