/*
 * Finds the chord fingerings whose notes all lie in a scale and words them as list entries. The
 * search walks types, roots and positions, applies the filters, and collects plain indices into a
 * text table built once and shared by later searches. The indices are sorted by the table's
 * lower-case keys and only then turned into texts. parseChordMatchEntry takes such a text apart
 * again, so the two must agree on the entry format.
 */
#include "chord_matches.h"

#include "fingering_source.h"

#include <algorithm>
#include <string>
#include <vector>

#include "fretboard/scale_manager.h"

namespace {

// The texts of every entry the search can list, made once: the catalogue
// does not change while the program runs. Each entry also has its sort key,
// the text in lower case, which orders the entries as the list shows them
// (the names are plain ASCII) without folding case on every comparison.
class EntryTexts {
public:
    // The nesting of type, root and position fixes the order of m_texts and m_keys, and index()
    // relies on it. Change them together.
    EntryTexts() {
        const int count = GetKnownChordTypes();
        m_types.reserve(static_cast<std::size_t>(count));
        for (int t = 0; t < count; ++t) {
            char name[40] = {};
            GetTypeName(t, name);
            m_types.emplace_back(name);
            for (int root = 0; root < 12; ++root) {
                for (int p = 1; p <= ZV_POSITIONS; ++p) {
                    const QString text = noteName(root) + QLatin1Char(' ') + QString::fromLatin1(name) +
                                         QStringLiteral(" pos ") + QString::number(p);
                    m_texts.append(text);
                    m_keys.push_back(text.toLower().toStdString());
                }
            }
        }
    }

    int typeCount() const { return static_cast<int>(m_types.size()); }
    const QByteArray &typeName(int type) const { return m_types[static_cast<std::size_t>(type)]; }
    // Position is 0-based here but 1-based in the text. With 8 positions, type 1, root 2, position
    // 3 gives (12 + 2) * 8 + 3 = 115, the entry ending in "pos 4".
    static int index(int type, int root, int position) {
        return (type * 12 + root) * ZV_POSITIONS + position;
    }
    const QString &text(int i) const { return m_texts[i]; }
    const std::string &key(int i) const { return m_keys[static_cast<std::size_t>(i)]; }

private:
    std::vector<QByteArray> m_types;
    QStringList m_texts;
    std::vector<std::string> m_keys;
};

const EntryTexts &entryTexts() {
    // Built on the first search; C++ guarantees a single initialisation even if threads race to
    // it.
    static const EntryTexts texts;
    return texts;
}

bool hasThird(const ChordPosition &position, int root, int semitones) {
    int intervals[6] = {};
    GetHalftoneIntervals(position, intervals, root);
    for (int v : intervals) {
        // Negative intervals are skipped. The modulo folds octaves, so 16 semitones counts as a
        // major third.
        if (v >= 0 && v % 12 == semitones) {
            return true;
        }
    }
    return false;
}

// A third above a root the position sounds, in the tuning with the capo.
bool hasThirdIn(const ChordPosition &position, int root, int semitones, const voicing::Tuning &tuning, int capo) {
    // Standard tuning without a capo uses the interval test; other setups compare pitch classes
    // only, so there the third may lie below the root.
    if (tuning.isStandard() && capo == 0)
        return hasThird(position, root, semitones);
    unsigned char pitch[6] = {};
    voicing::soundingPitches(position, tuning, capo, pitch);
    bool rootSounds = false, thirdSounds = false;
    for (unsigned char p : pitch) {
        rootSounds = rootSounds || (p != 0 && p % 12 == root);
        // The sum wraps past the octave: root 9 with 4 semitones looks for pitch class 1. A pitch
        // of 0 is passed over as no note.
        thirdSounds = thirdSounds || (p != 0 && p % 12 == (root + semitones) % 12);
    }
    return rootSounds && thirdSounds;
}

bool soundsInScale(const ChordPosition &position, unsigned scaleNotes, const voicing::Tuning &tuning, int capo) {
    unsigned char pitch[6] = {};
    voicing::soundingPitches(position, tuning, capo, pitch);
    for (unsigned char p : pitch) {
        // Bit n of scaleNotes stands for pitch class n, so pitch 64 tests bit 4. One note outside
        // the scale rejects the position, while a position with no pitches at all passes.
        if (p != 0 && !((scaleNotes >> (p % 12)) & 1u)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool hasMajorThird(const ChordPosition &position, int root) {
    return hasThird(position, root, 4);
}

bool hasMinorThird(const ChordPosition &position, int root) {
    return hasThird(position, root, 3);
}

QStringList searchChordMatches(int key, const ScaleMask &mask, const ChordMatchFilters &filters,
                               const voicing::Tuning &tuning, int capo) {
    const EntryTexts &texts = entryTexts();
    const unsigned scaleNotes = scaleNoteSet(key, mask);
    std::vector<int> found;
    for (int type = 0; type < texts.typeCount(); ++type) {
        for (int root = 0; root < 12; ++root) {
            // With both key filters set, every root is skipped and the result is empty.
            if ((filters.hideOtherKeys && root != key) || (filters.hideCurrentKey && root == key)) {
                continue;
            }
            ChordVoicing block;
            voicing::fingeringsFor(root, texts.typeName(type).constData(), tuning, capo, &block);
            for (int p = 0; p < ZV_POSITIONS; ++p) {
                const ChordPosition &position = block.positions[p];
                if (!position.valid) {
                    continue;
                }
                if ((filters.hideMajor && hasThirdIn(position, root, 4, tuning, capo)) ||
                    (filters.hideMinor && hasThirdIn(position, root, 3, tuning, capo))) {
                    continue;
                }
                if (soundsInScale(position, scaleNotes, tuning, capo)) {
                    found.push_back(EntryTexts::index(type, root, p));
                }
                // Invalid positions and those dropped by the third filters never get here, so the
                // search moves on past them. A position outside the scale does get here and ends
                // the search for this root and type without a match.
                if (filters.hideHigherPositions) {
                    break;
                }
            }
        }
    }
    // Entries with equal keys keep the type, root and position order in which they were found.
    std::stable_sort(found.begin(), found.end(),
                     [&texts](int a, int b) { return texts.key(a) < texts.key(b); });
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(found.size()));
    for (int i : found) {
        entries.append(texts.text(i));
    }
    return entries;
}

QString chordMatchesHeading(int key, const QString &scaleName) {
    return QStringLiteral("Chord matches for the ") + noteName(key) + QLatin1Char(' ') + scaleName +
           QStringLiteral(" scale");
}

QString chordMatchesCount(qsizetype count) {
    return QStringLiteral("Found ") + QString::number(count) + QStringLiteral(" matches");
}

std::optional<ChordMatchEntry> parseChordMatchEntry(const QString &entry) {
    const qsizetype blank = entry.indexOf(QLatin1Char(' '));
    const qsizetype pos = entry.indexOf(QStringLiteral(" pos"));
    // A missing " pos" gives -1 and fails the second test. The emptiness test must come before
    // entry.back() below, which needs a character.
    if (blank <= 0 || pos < blank || entry.isEmpty()) {
        return std::nullopt;
    }
    // Only the last character is read, which is enough while positions have one digit. A character
    // that is not a digit gives -1 and is refused.
    const int digit = entry.back().digitValue();
    if (digit < 1 || digit > ZV_POSITIONS) {
        return std::nullopt;
    }
    // "C# m7 pos 3" has its first blank at 2 and " pos" at 5, giving "C#", "m7" and position 2.
    return ChordMatchEntry{entry.left(blank), entry.mid(blank + 1, pos - blank - 1), digit - 1};
}
