// Internal to ZV_CHORD: the chord-type catalogue and its name lookup.
#pragma once

namespace zvchord {

inline constexpr int kTypeCount = 46;

// Catalogue name of index 0..45.
const char *typeNameAt(int index);

// Type number of a name: 1 "Major", 2 "Minor (m)", index + 1 for the
// others, 0 when the name is not in the catalogue (letter case ignored,
// nothing trimmed). A null name gives 0.
int typeNumberOf(const char *name);

// Degree formula of type number 1..46; nullptr for any other number.
const char *alchemyOf(int typeNumber);

// Copies src with its terminator; the library never allocates.
void copyText(char *dst, const char *src);

} // namespace zvchord
