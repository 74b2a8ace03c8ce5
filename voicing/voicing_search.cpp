#include "voicing_search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chord_formula.h"
#include "playability.h"

namespace voicing {

namespace {

constexpr std::uint8_t kMuted = ZV_MUTED;
constexpr std::uint8_t kNoFinger = ZV_NO_FINGER;

bool pressed(std::uint8_t fret) {
    return fret >= 1 && fret <= 24;
}

struct Candidate {
    std::array<std::uint8_t, 6> frets;
    std::array<std::uint8_t, 6> fingers;
    int cost; // playability: lower is what players reach for first
    int handFret; // lowest pressed fret, 0 with none pressed
    bool withOpenStrings;
};

bool better(const Candidate &a, const Candidate &b) {
    if (a.cost != b.cost)
        return a.cost < b.cost;
    if (a.handFret != b.handFret)
        return a.handFret < b.handFret;
    return a.frets < b.frets;
}

// One search over the frets base..base+3 (and the open strings), keeping the
// fingerings whose lowest pressed fret is base.
class WindowSearch {
public:
    WindowSearch(const ChordFormula &f, int root, const Tuning &t, int base, int highestFret, Reach reach,
                 std::vector<Candidate> &out)
        : m_formula(f), m_root(root), m_tuning(t), m_base(base), m_reach(reach), m_out(out) {
        const int span = reach == Reach::Stretched ? kWideHandSpan : kHandSpan;
        const int top = std::min(base + span - 1, highestFret);
        for (int s = 0; s < kStrings; ++s) {
            Options &o = m_options[static_cast<std::size_t>(s)];
            o.count = 0;
            o.fret[o.count++] = kMuted;
            if (allowed(s, 0))
                o.fret[o.count++] = 0;
            for (int fret = base; fret <= top; ++fret) {
                if (allowed(s, fret))
                    o.fret[o.count++] = static_cast<std::uint8_t>(fret);
            }
        }
    }

    void run() { visit(0, State{}); }

private:
    struct Options {
        std::uint8_t fret[6];
        int count;
    };

    struct State {
        int sounding = 0;
        int pendingMuted = 0; // muted strings since the last sounding one
        int innerMuted = 0;
        int lowestTone = -1;
        int aboveBase = 0; // pressed above the lowest fret: a finger each
        bool atBase = false;
        ToneSet tones = 0;
    };

    int toneOf(int string, int fret) const {
        return ((m_tuning.pitch(string, fret) - m_root) % 12 + 12) % 12;
    }

    bool allowed(int string, int fret) const { return hasTone(m_formula.allowed, toneOf(string, fret)); }

    void visit(int s, State st) {
        if (s == kStrings) {
            finish(st);
            return;
        }
        // Each string left adds one tone at most.
        if (std::popcount(static_cast<unsigned>(m_formula.required & ~st.tones)) > kStrings - s)
            return;
        const Options &o = m_options[static_cast<std::size_t>(s)];
        for (int i = 0; i < o.count; ++i) {
            const std::uint8_t fret = o.fret[i];
            State next = st;
            if (fret == kMuted) {
                if (st.sounding > 0)
                    ++next.pendingMuted;
            } else {
                if (st.sounding > 0 && st.pendingMuted > 0) {
                    if (m_formula.kind == VoicingKind::Triad)
                        continue; // a triad's strings are adjacent
                    next.innerMuted += st.pendingMuted;
                    if (next.innerMuted > 1)
                        continue;
                }
                next.pendingMuted = 0;
                ++next.sounding;
                if (m_formula.kind == VoicingKind::Triad && next.sounding > 3)
                    continue;
                const int tone = toneOf(s, fret);
                if (st.sounding == 0)
                    next.lowestTone = tone;
                next.tones = static_cast<ToneSet>(next.tones | (1u << tone));
                next.atBase = st.atBase || fret == m_base;
                // Finger 1 holds the lowest fret, three are left (a stretched
                // hand lays them across strings).
                if (fret > m_base && ++next.aboveBase > 3 && m_reach == Reach::Hand)
                    continue;
            }
            m_frets[static_cast<std::size_t>(s)] = fret;
            visit(s + 1, next);
        }
    }

    void finish(const State &st) {
        if ((st.tones & m_formula.required) != m_formula.required)
            return;
        if (!st.atBase) {
            // An all-open fingering belongs to the first window only.
            if (m_base != 1 || std::any_of(m_frets.begin(), m_frets.end(), pressed))
                return;
        }
        switch (m_formula.kind) {
        case VoicingKind::Triad:
            if (st.sounding != 3 || std::popcount(st.tones) != 3 || st.lowestTone != m_formula.bass)
                return;
            break;
        case VoicingKind::Power:
            if (st.lowestTone != 0)
                return;
            break;
        case VoicingKind::Chord:
            break;
        }
        Candidate c{};
        c.frets = m_frets;
        if (!assignFingers(c.frets, c.fingers, m_reach))
            return;
        c.cost = playabilityCost(c.frets, c.fingers, m_formula, m_root, m_tuning);
        c.handFret = st.atBase ? m_base : 0;
        c.withOpenStrings = std::find(c.frets.begin(), c.frets.end(), std::uint8_t{0}) != c.frets.end();
        m_out.push_back(c);
    }

    const ChordFormula &m_formula;
    int m_root;
    const Tuning &m_tuning;
    int m_base;
    Reach m_reach;
    std::vector<Candidate> &m_out;
    std::array<Options, kStrings> m_options{};
    std::array<std::uint8_t, kStrings> m_frets{};
};

} // namespace

namespace {

// One finger across the notes of a fret wherever the strings between them
// are pressed at that fret or above (a barre, on any fret): the stretched
// hand's fingering.
bool stretchedFingers(const std::array<std::uint8_t, 6> &frets, std::array<std::uint8_t, 6> &fingers) {
    struct Unit {
        int fret;
        int strings; // bit per string
    };
    Unit units[6];
    int n = 0;
    int low = 99, high = 0;
    for (int s = 0; s < 6; ++s) {
        const int fret = frets[static_cast<std::size_t>(s)];
        if (!pressed(frets[static_cast<std::size_t>(s)]))
            continue;
        low = std::min(low, fret);
        high = std::max(high, fret);
        // Joins the last unit on this fret when nothing between them is
        // open, muted or lower.
        int join = -1;
        for (int u = n - 1; u >= 0 && join == -1; --u) {
            if (units[u].fret != fret)
                continue;
            const int from = 31 - std::countl_zero(static_cast<unsigned>(units[u].strings));
            bool covered = true;
            for (int between = from + 1; between < s; ++between) {
                const std::uint8_t f = frets[static_cast<std::size_t>(between)];
                covered = covered && pressed(f) && f >= fret;
            }
            join = covered ? u : -2;
        }
        if (join >= 0)
            units[join].strings |= 1 << s;
        else
            units[n++] = {fret, 1 << s};
    }
    if (n == 0 || n > 4 || high - low >= kWideHandSpan)
        return false;
    std::stable_sort(units, units + n, [](const Unit &a, const Unit &b) { return a.fret < b.fret; });
    std::array<std::uint8_t, 6> out;
    out.fill(kNoFinger);
    int nextFinger = 1;
    for (int i = 0; i < n; ++i) {
        const int natural = 1 + units[i].fret - low;
        const int finger = std::max(nextFinger, std::min(natural, 4 - (n - i - 1)));
        for (int s = 0; s < 6; ++s) {
            if (units[i].strings >> s & 1)
                out[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(finger);
        }
        nextFinger = finger + 1;
    }
    fingers = out;
    return true;
}

} // namespace

bool assignFingers(const std::array<std::uint8_t, 6> &frets, std::array<std::uint8_t, 6> &fingers, Reach reach) {
    if (reach == Reach::Stretched)
        return assignFingers(frets, fingers, Reach::Hand) || stretchedFingers(frets, fingers);
    int order[6];
    int n = 0;
    for (int s = 0; s < 6; ++s) {
        if (pressed(frets[static_cast<std::size_t>(s)]))
            order[n++] = s;
    }
    std::array<std::uint8_t, 6> out;
    out.fill(kNoFinger);
    if (n == 0) {
        fingers = out;
        return true;
    }
    std::stable_sort(order, order + n, [&](int a, int b) {
        return frets[static_cast<std::size_t>(a)] < frets[static_cast<std::size_t>(b)];
    });
    const int low = frets[static_cast<std::size_t>(order[0])];
    if (frets[static_cast<std::size_t>(order[n - 1])] - low >= kHandSpan)
        return false;

    int first = 0; // the first note that takes a finger of its own
    int nextFinger = 1;
    if (n > 4) {
        // Finger 1 lies across every string on the lowest fret; the strings
        // between them must be pressed, at that fret or above.
        int atLow = 0;
        while (atLow < n && frets[static_cast<std::size_t>(order[atLow])] == low)
            ++atLow;
        if (atLow < 2 || n - atLow > 3)
            return false;
        int lowString = 6, highString = -1;
        for (int i = 0; i < atLow; ++i) {
            lowString = std::min(lowString, order[i]);
            highString = std::max(highString, order[i]);
        }
        for (int s = lowString; s <= highString; ++s) {
            if (!pressed(frets[static_cast<std::size_t>(s)]))
                return false;
        }
        for (int i = 0; i < atLow; ++i)
            out[static_cast<std::size_t>(order[i])] = 1;
        first = atLow;
        nextFinger = 2;
    }
    // One finger per fret step where enough fingers are left: frets 1 and 3
    // take fingers 1 and 3.
    for (int i = first; i < n; ++i) {
        const int fret = frets[static_cast<std::size_t>(order[i])];
        const int left = n - i - 1;
        const int natural = 1 + fret - low;
        const int finger = std::max(nextFinger, std::min(natural, 4 - left));
        if (finger > 4)
            return false;
        out[static_cast<std::size_t>(order[i])] = static_cast<std::uint8_t>(finger);
        nextFinger = finger + 1;
    }
    fingers = out;
    return true;
}

namespace {

std::vector<Candidate> rankedCandidates(int root, const char *typeName, const Tuning &tuning, int highestFret,
                                        Reach reach) {
    std::vector<Candidate> found;
    const ChordFormula *formula = formulaOf(typeName);
    highestFret = std::min(highestFret, kHighestFret);
    if (formula == nullptr || root < 0 || root > 11 || highestFret < 0)
        return found;
    found.reserve(512);
    // A window starts on every fret a hand can take; near the end of the
    // neck the last ones are shorter.
    for (int base = 1; base <= std::max(1, highestFret) && base + kHandSpan - 1 <= kHighestFret; ++base)
        WindowSearch(*formula, root, tuning, base, highestFret, reach, found).run();
    std::sort(found.begin(), found.end(), better);
    return found;
}

} // namespace

std::vector<ChordPosition> allVoicings(int root, const char *typeName, const Tuning &tuning, int highestFret,
                                       Reach reach) {
    std::vector<ChordPosition> out;
    for (const Candidate &c : rankedCandidates(root, typeName, tuning, highestFret, reach)) {
        ChordPosition p{};
        std::copy(c.frets.begin(), c.frets.end(), p.frets);
        std::copy(c.fingers.begin(), c.fingers.end(), p.fingers);
        p.valid = 1;
        p.moveable = c.withOpenStrings ? 0 : 1;
        out.push_back(p);
    }
    return out;
}

int findVoicings(int root, const char *typeName, const Tuning &tuning, ChordVoicing *block, int highestFret) {
    // Cleared as GetChord clears: the moveable flag of an empty record stays.
    for (ChordPosition &p : block->positions) {
        std::memset(p.frets, 0, sizeof p.frets);
        std::memset(p.fingers, 0, sizeof p.fingers);
        p.valid = 0;
    }
    const std::vector<Candidate> found = rankedCandidates(root, typeName, tuning, highestFret, Reach::Hand);

    // Greedy: the candidate whose cost, with what crowds it among those
    // picked, is lowest.
    std::vector<const Candidate *> picked;
    std::vector<int> crowding(found.size(), 0);
    std::vector<bool> taken(found.size(), false);
    while (picked.size() < ZV_POSITIONS) {
        std::size_t best = found.size();
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (!taken[i] && (best == found.size() || found[i].cost + crowding[i] < found[best].cost + crowding[best]))
                best = i;
        }
        if (best == found.size())
            break;
        taken[best] = true;
        const Candidate &p = found[best];
        picked.push_back(&p);
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (taken[i])
                continue;
            if (p.withOpenStrings == found[i].withOpenStrings && std::abs(p.handFret - found[i].handFret) < kHandSpan)
                crowding[i] += kCrowdedStretchCost;
            int differ = 0;
            for (int s = 0; s < kStrings; ++s)
                differ += p.frets[static_cast<std::size_t>(s)] != found[i].frets[static_cast<std::size_t>(s)] ? 1 : 0;
            if (differ <= 1)
                crowding[i] += kVariantCost;
        }
    }
    std::stable_sort(picked.begin(), picked.end(),
                     [](const Candidate *a, const Candidate *b) { return better(*a, *b); });

    int count = 0;
    for (const Candidate *c : picked) {
        ChordPosition &p = block->positions[count++];
        std::copy(c->frets.begin(), c->frets.end(), p.frets);
        std::copy(c->fingers.begin(), c->fingers.end(), p.fingers);
        p.valid = 1;
        // Without an open string the shape slides along the neck as a
        // table shape does (the octave shift takes it).
        p.moveable = c->withOpenStrings ? 0 : 1;
    }
    return count;
}

} // namespace voicing
