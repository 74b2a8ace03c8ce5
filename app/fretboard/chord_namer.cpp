/*
 * Turns a fingering into chord names by comparing 12-bit note sets. The constructor parses each
 * formula into masks counted from the chord's root; name() folds the sounding pitches into one
 * mask, rotates each formula to each sounding root, keeps the pairs that fit and sorts them.
 * Formula masks are relative to the root while those in a Reading are absolute notes, and rotate()
 * leads from one to the other. A Reading holds only an index into the formula list, so the text
 * methods must be called on a namer with the same list.
 */
#include "fretboard/chord_namer.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <tuple>

#include "text.h"

namespace chordnamer {
namespace {

// Played frets of the fingering table; 199..210 mark a muted string.
constexpr int kFirstMutedFret = 30;
// More than the widest fret distance, so a string's sounding at all counts first.
constexpr int kMutedMismatchCost = kBoardFrets;

// Moves a root-relative mask to absolute notes, wrapping at the octave. A major triad has bits 0,
// 4 and 7; with root 7 they become 7, 11 and 14, and the shift by 12 brings 14 down to 2, giving
// G, B and D. The sum is done in unsigned because a root of 11 pushes bits past the sixteenth.
std::uint16_t rotate(std::uint16_t intervals, int root) {
    const unsigned wide = static_cast<unsigned>(intervals) << root;
    return static_cast<std::uint16_t>((wide | (wide >> 12)) & 0xfffu);
}

using music::degreeNumber;
using music::trimmed;

// One unknown degree rejects the whole formula, and add() then drops it. For "1, 3, 5, 7b" the
// result has intervals 0, 4, 7 and 10, third 4, optional 7 and inversionBass 4, 7 and 10, so the
// required tones are 0, 4 and 10.
std::optional<Formula> parseFormula(int typeIndex, const char *name, std::string_view alchemy) {
    Formula f;
    f.typeIndex = typeIndex;
    f.name = name;
    while (!alchemy.empty()) {
        const std::size_t comma = alchemy.find(',');
        const std::string_view token = trimmed(alchemy.substr(0, comma));
        alchemy = comma == std::string_view::npos ? std::string_view() : alchemy.substr(comma + 1);
        const std::optional<int> semitones = degreeSemitones(token);
        if (!semitones)
            return std::nullopt;
        f.degrees.push_back({std::string(token), *semitones});
        // Degrees are folded into one octave: a 9th lies 14 semitones up and 14 % 12 = 2, so it
        // shares its bit with a 2nd. Only the degree list still tells them apart.
        f.intervals = static_cast<std::uint16_t>(f.intervals | (1u << (*semitones % 12)));
        if (token == "5")
            f.perfectFifth = true;
        if (token.substr(0, 1) == "3" && (token.size() == 1 || token[1] == 'b'))
            f.third = static_cast<std::uint16_t>(f.third | (1u << (*semitones % 12)));
    }
    // A formula must hold its root.
    if (f.degrees.empty() || (f.intervals & 1u) == 0)
        return std::nullopt;
    // Found in a pass of their own, because whether a 9th may be left out depends on degrees that
    // can come later in the formula. In "1, 3, 5, 7b, 9, 11, 13" the 5, 9 and 11 become optional.
    // Only a plain "11" counts as the eleventh here, while the thirteenth goes by its number.
    bool thirteenth = false, eleventh = false;
    for (const Degree &d : f.degrees) {
        thirteenth = thirteenth || degreeNumber(d.text) == 13;
        eleventh = eleventh || d.text == "11";
    }
    for (const Degree &d : f.degrees) {
        const auto bit = static_cast<std::uint16_t>(1u << (d.semitones % 12));
        const int number = degreeNumber(d.text);
        // Without a third the fifth is what is left of the chord's sound.
        const bool leftOut = (d.text == "5" && f.third != 0) || (d.text == "9" && (eleventh || thirteenth)) ||
                             (d.text == "11" && thirteenth);
        if (leftOut)
            f.optional = static_cast<std::uint16_t>(f.optional | bit);
        if (d.text == "11" && thirteenth)
            f.unmissed = static_cast<std::uint16_t>(f.unmissed | bit);
        if (number == 3 || number == 5 || number == 7)
            f.inversionBass = static_cast<std::uint16_t>(f.inversionBass | bit);
    }
    return f;
}

std::string joinNotes(std::uint16_t notes, const std::array<std::string, 12> &names) {
    std::string text;
    for (int n = 0; n < 12; ++n) {
        if ((notes & (1u << n)) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += names[static_cast<std::size_t>(n)];
    }
    return text;
}

// Two characters at most keep the value under 100, so the arithmetic cannot overflow; 25 and up
// are then refused. A leading zero is accepted, so "07" is fret 7.
std::optional<int> parseFret(std::string_view value) {
    if (value == "x" || value == "X")
        return kMuted;
    if (value.empty() || value.size() > 2)
        return std::nullopt;
    int fret = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        fret = fret * 10 + (c - '0');
    }
    if (fret >= kBoardFrets)
        return std::nullopt;
    return fret;
}

} // namespace

Shape shapeOfCheckedCells(const CheckedCells &checked) {
    Shape shape;
    for (int s = 0; s < kStrings; ++s) {
        const auto &frets = checked[static_cast<std::size_t>(s)];
        // Searches from the bridge end. The distance from the hit to rend() is its index plus one:
        // with frets 0 and 3 checked the hit is fret 3, the distance 4 and the result 3.
        const auto highest =
            std::find_if(frets.rbegin(), frets.rend(), [](std::int32_t v) { return v != 0; });
        shape[static_cast<std::size_t>(s)] =
            highest == frets.rend() ? kMuted : static_cast<int>(frets.rend() - highest) - 1;
    }
    return shape;
}

std::optional<Shape> parseShape(std::string_view text) {
    text = trimmed(text);
    std::vector<std::string_view> values;
    // Without a separator every character is a value of its own, so "x32010" gives six. A single
    // comma or blank anywhere switches to splitting, the only way to write a two-digit fret.
    if (text.find_first_of(", ") == std::string_view::npos) {
        for (std::size_t i = 0; i < text.size(); ++i)
            values.push_back(text.substr(i, 1));
    } else {
        while (!text.empty()) {
            const std::size_t split = text.find_first_of(", ");
            values.push_back(text.substr(0, split));
            if (split == std::string_view::npos)
                break;
            text.remove_prefix(split + 1);
            // Blanks around a comma, or several blanks, split once.
            while (!text.empty() && text.front() == ' ')
                text.remove_prefix(1);
        }
    }
    if (values.size() != kStrings)
        return std::nullopt;
    Shape shape;
    for (std::size_t s = 0; s < kStrings; ++s) {
        const std::optional<int> fret = parseFret(values[s]);
        if (!fret)
            return std::nullopt;
        shape[s] = *fret;
    }
    return shape;
}

std::string shapeText(const Shape &shape) {
    std::string text;
    for (int fret : shape) {
        if (!text.empty())
            text += ' ';
        text += fret == kMuted ? std::string("x") : std::to_string(fret);
    }
    return text;
}

// The catalogue goes in before the wider vocabulary because add() keeps the first formula of each
// note set, so a catalogue name wins over an outside one. The position in m_formulas also decides
// late ties in name().
ChordNamer::ChordNamer() {
    const int count = GetKnownChordTypes();
    for (int t = 0; t < count; ++t) {
        char name[50] = {};
        char alchemy[50] = {};
        // A skipped type leaves no gap in m_formulas, so a formula's typeIndex and its position in
        // the vector can differ.
        if (GetTypeName(t, name) == 0)
            continue;
        GetAlchemy(name, alchemy);
        add(parseFormula(t, name, alchemy));
    }
    for (const VocabularyEntry &entry : widerVocabulary())
        add(parseFormula(-1, entry.symbol, entry.degrees));
}

// Compares note sets and not spellings: "1, 2, 3, 5" and "1, 3, 5, 9" have the same four bits, so
// whichever comes second is dropped.
void ChordNamer::add(std::optional<Formula> f) {
    if (!f)
        return;
    const bool repeats = std::any_of(m_formulas.begin(), m_formulas.end(), [&](const Formula &earlier) {
        return earlier.intervals == f->intervals;
    });
    if (!repeats)
        m_formulas.push_back(std::move(*f));
}

std::vector<Reading> ChordNamer::name(const Shape &shape, const std::array<int, kStrings> &openNotes) const {
    std::vector<Reading> readings;
    std::uint16_t played = 0;
    int lowestPitch = 0;
    // A silent string comes back as pitch 0, which the loop skips; that also lets lowestPitch use
    // 0 for "none yet".
    const std::array<int, kStrings> pitches = shapePitches(shape, openNotes);
    for (int pitch : pitches) {
        if (pitch == 0)
            continue;
        played = static_cast<std::uint16_t>(played | (1u << (pitch % 12)));
        if (lowestPitch == 0 || pitch < lowestPitch)
            lowestPitch = pitch;
    }
    // Counts different notes, so the same note in two octaves is one and gives no reading.
    if (std::popcount(played) < 2)
        return readings;
    const int bass = lowestPitch % 12;
    const auto bassBit = static_cast<std::uint16_t>(1u << bass);
    // Removes the bass note in every octave, including where a higher string doubles it.
    const auto upper = static_cast<std::uint16_t>(played & ~bassBit);
    // Whether a triad over a foreign bass spells the shape: then a chord
    // without a third from the same bass gives way to it.
    bool triadOverBass = false;

    for (int root = 0; root < 12; ++root) {
        // Only sounding notes are tried as roots, so a root never appears among the missing tones.
        if ((played & (1u << root)) == 0)
            continue;
        for (std::size_t i = 0; i < m_formulas.size(); ++i) {
            const Formula &f = m_formulas[i];
            const std::uint16_t chord = rotate(f.intervals, root);
            const std::uint16_t required = rotate(f.required(), root);
            const auto missing = static_cast<std::uint16_t>(chord & ~played);
            const auto extra = static_cast<std::uint16_t>(played & ~chord);
            const bool complete = (missing & required) == 0;
            Reading r{root, static_cast<int>(i), bass, ReadingKind::Exact, ReadingRank::RootInBass, missing,
                      extra};
            if (extra == 0 && complete) {
                // NoFifth needs the fifth to be the only tone missing; a chord that lacks its
                // fifth and its 9th is Omitted.
                r.kind = missing == 0                                         ? ReadingKind::Exact
                         : f.perfectFifth && missing == rotate(1u << 7, root) ? ReadingKind::NoFifth
                                                                              : ReadingKind::Omitted;
                // C Major with E lowest is an Inversion, since the rotated inversionBass holds E.
                // A 6th or 9th in the bass is in the chord but not in that mask, and gives
                // OtherBass.
                r.rank = root == bass                                     ? ReadingRank::RootInBass
                         : (rotate(f.inversionBass, root) & bassBit) != 0 ? ReadingRank::Inversion
                                                                          : ReadingRank::OtherBass;
            } else if (extra == 0) {
                r.kind = ReadingKind::Partial;
                r.rank = ReadingRank::Partial;
            } else if (extra == bassBit && chord == upper && f.third != 0 && std::popcount(chord) >= 3) {
                // With C, E and G over a low F, the notes above the bass are exactly C Major and F
                // is the one extra note. Clearing extra keeps F out of the extra column and out of
                // the tone count in the sort, as the name already carries it.
                r.kind = ReadingKind::OverBass;
                r.rank = ReadingRank::OverBass;
                r.extra = 0;
                // Set for three-note chords only; a seventh chord over a foreign bass does not
                // make chords without a third give way.
                triadOverBass = triadOverBass || std::popcount(chord) == 3;
            } else if (complete && std::popcount(chord) >= 3 &&
                       std::popcount(static_cast<unsigned>(chord & played)) >= 3 &&
                       std::popcount(static_cast<unsigned>(chord & played)) > std::popcount(extra)) {
                // The chord tones heard must outnumber the extras: C, E and G with two foreign
                // notes pass as 3 against 2, while a third foreign note makes it 3 against 3 and
                // the reading is dropped.
                r.kind = ReadingKind::WithExtras;
                r.rank = ReadingRank::WithExtras;
            } else {
                continue;
            }
            readings.push_back(r);
        }
    }
    // A reading that lacks one of its own tones yields to a whole reading
    // of the same notes: to one in root position or an inversion always, to
    // a chord over a foreign bass when its own root is not the bass either.
    const auto lacks = [&](const Reading &r) {
        const Formula &f = m_formulas[static_cast<std::size_t>(r.formula)];
        return (r.missing & ~rotate(f.unmissed, r.root)) != 0;
    };
    const auto isNoThirdGivingWay = [&](const Reading &r) {
        // Valid only after the loop above has finished, because triadOverBass may be set by a
        // later root than that of the reading in question.
        return triadOverBass && m_formulas[static_cast<std::size_t>(r.formula)].third == 0 &&
               (r.rank == ReadingRank::RootInBass || r.rank == ReadingRank::Inversion);
    };
    // Both flags cover the whole set of readings and must be settled before placed() is called,
    // which depends on them.
    bool wholeOnChordTone = false;
    bool wholeOverBass = false;
    for (const Reading &r : readings) {
        if (lacks(r) || r.extra != 0)
            continue;
        if (r.rank == ReadingRank::OverBass)
            wholeOverBass = true;
        else if ((r.rank == ReadingRank::RootInBass || r.rank == ReadingRank::Inversion) &&
                 !isNoThirdGivingWay(r))
            wholeOnChordTone = true;
    }
    // The rank a reading takes in the order, and whether it comes after the
    // others of that rank.
    const auto placed = [&](const Reading &r) {
        if (isNoThirdGivingWay(r))
            return std::make_pair(ReadingRank::OverBass, true);
        const bool rootOrInversion = r.rank == ReadingRank::RootInBass || r.rank == ReadingRank::Inversion;
        // With C, E and A sounding and C lowest, a "1, 3, 5, 6" chord on C has its root in the
        // bass but lacks G. A Minor / C is whole, so the chord on C is moved to the end of the
        // inversions.
        if (rootOrInversion && lacks(r)) {
            if (wholeOverBass && r.root != r.bass)
                return std::make_pair(ReadingRank::OverBass, true);
            if (wholeOnChordTone)
                return std::make_pair(ReadingRank::Inversion, true);
        }
        return std::make_pair(r.rank, false);
    };
    // The tuple is compared from left to right and false sorts before true. Each pair of formula
    // and root gives at most one reading, so the last two members leave no ties and the order is
    // the same on every run.
    const auto key = [&](const Reading &r) {
        const Formula &f = m_formulas[static_cast<std::size_t>(r.formula)];
        const std::uint16_t third = rotate(f.third, r.root);
        const auto [rank, yields] = placed(r);
        return std::make_tuple(static_cast<int>(rank), yields, static_cast<int>(r.rank),
                               std::popcount(r.missing) + std::popcount(r.extra), (r.missing & third) != 0,
                               r.root != r.bass, !f.inCatalogue(), r.formula, r.root);
    };
    std::sort(readings.begin(), readings.end(),
              [&](const Reading &a, const Reading &b) { return key(a) < key(b); });
    // The ranks are those of the order; computed first, as placed() reads them.
    std::vector<ReadingRank> ranks;
    ranks.reserve(readings.size());
    for (const Reading &r : readings)
        ranks.push_back(placed(r).first);
    // From here rank says where a reading was placed, which may not match its bass: the chord on C
    // above now carries Inversion with its root lowest. Its kind is unchanged.
    for (std::size_t i = 0; i < readings.size(); ++i)
        readings[i].rank = ranks[i];
    return readings;
}

std::string ChordNamer::readingName(const Reading &r, const std::array<std::string, 12> &names) const {
    const Formula &f = m_formulas[static_cast<std::size_t>(r.formula)];
    // "C Major" as the chord panel lists it, "Cmaj9" as players write the others.
    std::string text = names[static_cast<std::size_t>(r.root)] + (f.inCatalogue() ? " " : "") + f.name;
    if (r.bass != r.root)
        text += " / " + names[static_cast<std::size_t>(r.bass)];
    return text;
}

std::string ChordNamer::missingText(const Reading &r, const std::array<std::string, 12> &names) const {
    std::string text;
    // Walks the degrees instead of the bits, so the text follows the formula's own order and
    // spelling. The sum is taken modulo 12 to meet the folded mask: root A (9) plus a 3rd (4) is
    // 13, note 1, C#.
    for (const Degree &d : m_formulas[static_cast<std::size_t>(r.formula)].degrees) {
        const int note = (r.root + d.semitones) % 12;
        if ((r.missing & (1u << note)) == 0)
            continue;
        if (!text.empty())
            text += ", ";
        text += d.text + " (" + names[static_cast<std::size_t>(note)] + ")";
    }
    return text;
}

std::string ChordNamer::extraText(const Reading &r, const std::array<std::string, 12> &names) const {
    return joinNotes(r.extra, names);
}

std::string ChordNamer::readingLine(const Reading &r, const std::array<std::string, 12> &names) const {
    std::string line = readingName(r, names);
    if (r.missing != 0)
        line += "  missing " + missingText(r, names);
    if (r.extra != 0)
        line += "  extra " + extraText(r, names);
    if (const std::string note = listNote(r); !note.empty())
        line += "  " + note;
    return line;
}

std::string ChordNamer::listNote(const Reading &r) const {
    return m_formulas[static_cast<std::size_t>(r.formula)].inCatalogue()
               ? std::string()
               : std::string("not in the chord panel's list");
}

const std::array<std::string, 12> &sharpNoteNames() {
    static const std::array<std::string, 12> names = [] {
        std::array<std::string, 12> n;
        for (int pc = 0; pc < music::kPitchClasses; ++pc)
            n[static_cast<std::size_t>(pc)] = music::sharpName(pc);
        return n;
    }();
    return names;
}

// Strings that are muted or hold a fret outside 0..24 keep the initial 0, which name() takes as
// silence.
std::array<int, kStrings> shapePitches(const Shape &shape, const std::array<int, kStrings> &openNotes) {
    std::array<int, kStrings> pitches{};
    for (std::size_t s = 0; s < kStrings; ++s) {
        if (shape[s] >= 0 && shape[s] < kBoardFrets)
            pitches[s] = openNotes[s] + shape[s];
    }
    return pitches;
}

// Against x32010 a position fretted x32013 costs 3, while one that mutes the last string costs 25,
// so the first wins. A string silent in both costs nothing. The result alone does not tell a valid
// position 0 from a block without valid positions.
int closestPosition(const ChordVoicing &block, const Shape &shape, int fretOffset) {
    int best = 0;
    int bestCost = -1;
    for (int p = 0; p < ZV_POSITIONS; ++p) {
        const ChordPosition &position = block.positions[p];
        if (position.valid == 0)
            continue;
        int cost = 0;
        for (std::size_t s = 0; s < kStrings; ++s) {
            const bool played = position.frets[s] < kFirstMutedFret;
            const bool sounds = shape[s] != kMuted;
            if (played && sounds)
                cost += std::abs(position.frets[s] + fretOffset - shape[s]);
            else if (played != sounds)
                cost += kMutedMismatchCost;
        }
        // A negative bestCost means no valid position has been seen yet. The strict comparison
        // leaves a tie with the earlier one.
        if (bestCost < 0 || cost < bestCost) {
            best = p;
            bestCost = cost;
        }
    }
    return best;
}

} // namespace chordnamer
