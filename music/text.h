// The small text rules the readers of note names, chord symbols, keys,
// tunings and chord formulas share: blanks around a word do not count, and
// letter case does not either.
#pragma once

#include <cctype>
#include <cstddef>
#include <string_view>

namespace music {

// text without the white space around it.
inline std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Whether text starts with prefix, ignoring the case of ASCII letters.
inline bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Whether a and b are the same, ignoring the case of ASCII letters.
inline bool sameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

} // namespace music
