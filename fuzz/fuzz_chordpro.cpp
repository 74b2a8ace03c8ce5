// Song sheets: any bytes read into a song that writes back the bytes it came
// from (UTF-8 files) or their UTF-8 text (others), and whose chords, sections
// and defines stand inside the song; reading what it writes gives the same.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "sequence/chordpro_song.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    silenceQt();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const chordpro::Song song = chordpro::Song::read(bytes);
    const QByteArray written = song.write();
    if (song.encoding() != chordpro::Encoding::Latin1) {
        FUZZ_CHECK(written == bytes);
    }
    for (const chordpro::Line &line : song.lines()) {
        for (const chordpro::ChordMark &mark : line.chords) {
            FUZZ_CHECK(mark.start >= 0 && mark.start + mark.length <= line.text.size());
            FUZZ_CHECK(line.text.mid(mark.start, mark.length) == mark.name);
        }
        FUZZ_CHECK(line.section < static_cast<int>(song.sections().size()));
    }
    for (const chordpro::Section &s : song.sections())
        FUZZ_CHECK(s.firstLine >= 0 && s.firstLine <= s.lastLine + 1 && s.lastLine < static_cast<int>(song.lines().size()));
    for (const chordpro::ChordDefine &d : song.defines()) {
        for (int f : d.frets)
            FUZZ_CHECK(f >= -1 && f <= 48);
    }
    const chordpro::Song again = chordpro::Song::read(written);
    FUZZ_CHECK(again.write() == written);
    FUZZ_CHECK(again.chordsInOrder() == song.chordsInOrder());
    return 0;
}
