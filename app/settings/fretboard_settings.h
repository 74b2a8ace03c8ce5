// The settings a ".fst" file holds, which also end "ZV_lst.ptn". Colours
// are palette indices 0..7, flags 0 or 1.
#pragma once

#include <QString>

#include <cstdint>

struct FretboardSettings {
    std::uint8_t notePlayerInstrument = 27;
    std::int32_t playOnlyCheckedNotes = 0;
    std::int32_t playStaccatoNotes = 0;
    std::int32_t markRootNote = 1;
    std::int32_t markChordOverScale = 1;
    std::int32_t showStringNames = 0;
    std::int32_t showBackgroundImage = 0;
    std::int32_t fretboardColour = 3;
    std::int32_t fretboardBackgroundColour = 0;
    std::int32_t checkedNotesColour = 3;
    std::int32_t markedNotesColour = 5;
    std::int32_t stringNamesColour = 4;
    QString backgroundImagePath = QStringLiteral("No image file loaded");

    // Every field zero and the path empty: what a short file leaves.
    static FretboardSettings zeroed();
    // The colours brought into 0..7 and the instrument into 0..127, as
    // every reader of the block does.
    FretboardSettings inRange() const;

    bool operator==(const FretboardSettings &) const = default;
};
