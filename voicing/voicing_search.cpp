#include "voicing_search.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chord_formula.h"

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
    int completeness; // chord tones sounding
    int rootInBass;
    int fingerCount;
    int muted;
    int handFret; // lowest pressed fret, 0 with none pressed
};

bool better(const Candidate &a, const Candidate &b) {
    if (a.completeness != b.completeness)
        return a.completeness > b.completeness;
    if (a.rootInBass != b.rootInBass)
        return a.rootInBass > b.rootInBass;
    // A finger and a muted string weigh the same: x x 0 2 3 2 and 0 0 0 2 3 2
    // compare by where the hand is.
    if (a.fingerCount + a.muted != b.fingerCount + b.muted)
        return a.fingerCount + a.muted < b.fingerCount + b.muted;
    if (a.muted != b.muted)
        return a.muted < b.muted;
    if (a.handFret != b.handFret)
        return a.handFret < b.handFret;
    return a.frets < b.frets;
}

int fingerCountOf(const std::array<std::uint8_t, 6> &fingers) {
    unsigned used = 0;
    for (std::uint8_t f : fingers) {
        if (f != kNoFinger)
            used |= 1u << f;
    }
    return std::popcount(used);
}

// One search over the frets base..base+3 (and the open strings), keeping the
// fingerings whose lowest pressed fret is base.
class WindowSearch {
public:
    WindowSearch(const ChordFormula &f, int root, const Tuning &t, int base, std::vector<Candidate> &out)
        : m_formula(f), m_root(root), m_tuning(t), m_base(base), m_out(out) {
        const int top = std::min(base + kHandSpan - 1, kHighestFret);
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
                if (fret > m_base && ++next.aboveBase > 3)
                    continue; // finger 1 holds the lowest fret, three are left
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
        if (!assignFingers(c.frets, c.fingers))
            return;
        c.completeness = std::popcount(st.tones);
        c.rootInBass = st.lowestTone == 0 ? 1 : 0;
        c.fingerCount = fingerCountOf(c.fingers);
        c.muted = static_cast<int>(std::count(c.frets.begin(), c.frets.end(), kMuted));
        c.handFret = st.atBase ? m_base : 0;
        m_out.push_back(c);
    }

    const ChordFormula &m_formula;
    int m_root;
    const Tuning &m_tuning;
    int m_base;
    std::vector<Candidate> &m_out;
    std::array<Options, kStrings> m_options{};
    std::array<std::uint8_t, kStrings> m_frets{};
};

} // namespace

bool assignFingers(const std::array<std::uint8_t, 6> &frets, std::array<std::uint8_t, 6> &fingers) {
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

std::vector<Candidate> rankedCandidates(int root, const char *typeName, const Tuning &tuning) {
    std::vector<Candidate> found;
    const ChordFormula *formula = formulaOf(typeName);
    if (formula == nullptr || root < 0 || root > 11)
        return found;
    found.reserve(512);
    for (int base = 1; base + kHandSpan - 1 <= kHighestFret; ++base)
        WindowSearch(*formula, root, tuning, base, found).run();
    std::sort(found.begin(), found.end(), better);
    return found;
}

} // namespace

std::vector<ChordPosition> allVoicings(int root, const char *typeName, const Tuning &tuning) {
    std::vector<ChordPosition> out;
    for (const Candidate &c : rankedCandidates(root, typeName, tuning)) {
        ChordPosition p{};
        std::copy(c.frets.begin(), c.frets.end(), p.frets);
        std::copy(c.fingers.begin(), c.fingers.end(), p.fingers);
        p.valid = 1;
        out.push_back(p);
    }
    return out;
}

int findVoicings(int root, const char *typeName, const Tuning &tuning, ChordVoicing *block) {
    // Cleared as GetChord clears: the moveable flag of an empty record stays.
    for (ChordPosition &p : block->positions) {
        std::memset(p.frets, 0, sizeof p.frets);
        std::memset(p.fingers, 0, sizeof p.fingers);
        p.valid = 0;
    }
    const std::vector<Candidate> found = rankedCandidates(root, typeName, tuning);

    // The best of each stretch of the neck first; then a second of each
    // stretch, and so on, while fewer than eight are picked.
    std::vector<const Candidate *> picked;
    std::vector<bool> taken(found.size(), false);
    for (int perStretch = 1; perStretch <= ZV_POSITIONS && picked.size() < ZV_POSITIONS; ++perStretch) {
        for (std::size_t i = 0; i < found.size() && picked.size() < ZV_POSITIONS; ++i) {
            if (taken[i])
                continue;
            const auto near = std::count_if(picked.begin(), picked.end(), [&](const Candidate *p) {
                return std::abs(p->handFret - found[i].handFret) < kHandSpan;
            });
            if (near < perStretch) {
                picked.push_back(&found[i]);
                taken[i] = true;
            }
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
        p.moveable = std::none_of(c->frets.begin(), c->frets.end(), [](std::uint8_t f) { return f == 0; }) ? 1 : 0;
    }
    return count;
}

} // namespace voicing
