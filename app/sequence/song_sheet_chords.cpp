/*
 * Turns the chords of a song into fingerings, for the diagrams of a song sheet and for a new
 * sequence. Both sheetDiagrams() and songToSequence() ask fingeringOf(), which takes the song's
 * own define first and a computed voicing otherwise, so the two agree on the frets.
 * sheetDiagramsHeight() finds the height of the grid with the same arithmetic that sheetDiagrams()
 * places it with, so a change to one has to be made in the other.
 */
#include "sequence/song_sheet_chords.h"

#include <algorithm>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "fingering_source.h"
#include "sequence/chordpro_song.h"
#include "settings/app_state.h"
#include "settings/current_chord_store.h"
#include "settings/sequence_defaults_store.h"
#include "settings/tuning_store.h"
#include "settings/view_flags_store.h"
#include "voicing_list.h"

namespace {

constexpr qreal kDiagramGap = 10;
constexpr qreal kNameHeight = 16;

// Frets as they sound: every muted value (the table uses a few) is one.
bool sameFrets(const ChordPosition &a, const ChordPosition &b) {
    // A fret above 24 counts as muted, so two muted strings match whatever their values are; the
    // fingers are not compared.
    for (std::size_t s = 0; s < 6; ++s) {
        const bool mutedA = a.frets[s] > 24;
        const bool mutedB = b.frets[s] > 24;
        if (mutedA != mutedB || (!mutedA && a.frets[s] != b.frets[s]))
            return false;
    }
    return true;
}

ChordPosition positionOfDefine(const chordpro::ChordDefine &define) {
    ChordPosition p{};
    for (std::size_t s = 0; s < 6; ++s) {
        // A negative fret is a muted string; a finger of 0 or less, or a define without fingers,
        // becomes ZV_NO_FINGER.
        p.frets[s] = define.frets[s] < 0 ? std::uint8_t{ZV_MUTED} : static_cast<std::uint8_t>(define.frets[s]);
        p.fingers[s] = define.hasFingers && define.fingers[s] > 0 ? static_cast<std::uint8_t>(define.fingers[s]) : std::uint8_t{ZV_NO_FINGER};
    }
    // The searches through a block skip positions whose valid is 0.
    p.valid = 1;
    return p;
}

// The song's define of name, else the first voicing of the chord it reads as.
std::optional<ChordPosition> fingeringOf(const chordpro::Song &song, const QString &name, const AppState &state,
                                         const SheetChordReader &read) {
    // A define wins even when read() can make nothing of the name.
    if (const chordpro::ChordDefine *define = song.defineOf(name))
        return positionOfDefine(*define);
    const std::optional<SheetChord> chord = read(name);
    if (!chord)
        return std::nullopt;
    ChordVoicing block{};
    voicing::fingeringsFor(chord->root, chord->typeName.toLatin1().constData(), state.tuning().tuning(),
                           state.tuning().capo(), &block);
    for (const ChordPosition &p : block.positions) {
        if (p.valid == 0)
            continue;
        // A slash chord takes the first voicing with its bass lowest.
        if (chord->bass >= 0 && chord->bass != chord->root &&
            voicing::bassOf(p, state.tuning().tuning(), state.tuning().capo()) != chord->bass)
            continue;
        return p;
    }
    if (chord->bass >= 0 && chord->bass != chord->root) {
        // No position of the block has the bass lowest: the most playable voicing that has it.
        voicing::VoicingFilter filter;
        filter.bass = chord->bass;
        const std::vector<ChordPosition> withBass = voicing::listVoicings(
            chord->root, chord->typeName.toLatin1().constData(), state.tuning().tuning(), state.tuning().capo(), filter);
        if (!withBass.empty())
            return withBass.front();
    }
    // For a slash chord this is the last resort, when no voicing has the bass lowest: the block's
    // first position, without that bass. A block with no valid first position gives nothing.
    return block.positions[0].valid != 0 ? std::optional<ChordPosition>(block.positions[0]) : std::nullopt;
}

} // namespace

qreal sheetDiagramsHeight(const chordpro::Song &song, const SheetChordReader &, qreal width, qreal scale) {
    // Chords without a fingering count too, as sheetDiagrams() gives them a box as well.
    const std::size_t count = song.chordsInOrder().size();
    if (count == 0)
        return 0;
    const qreal cell = kChordDiagramSize.width() * scale + kDiagramGap;
    // At least one column, so that a quotient below 1 does not lead to a division by zero.
    const auto perRow = std::max<std::size_t>(1, static_cast<std::size_t>((width - 2 * kDiagramGap) / cell));
    // Rounded up: 7 chords at 3 in a row make (7 + 2) / 3 = 3 rows.
    const std::size_t rows = (count + perRow - 1) / perRow;
    return static_cast<qreal>(rows) * (kChordDiagramSize.height() * scale + kNameHeight + kDiagramGap);
}

std::vector<SheetDiagram> sheetDiagrams(const chordpro::Song &song, const AppState &state, const SheetChordReader &read,
                                        qreal width, qreal top, qreal scale) {
    std::vector<SheetDiagram> out;
    const qreal w = kChordDiagramSize.width() * scale;
    const qreal h = kChordDiagramSize.height() * scale;
    const qreal cell = w + kDiagramGap;
    const auto perRow = std::max<std::size_t>(1, static_cast<std::size_t>((width - 2 * kDiagramGap) / cell));
    std::size_t i = 0;
    for (const QString &name : song.chordsInOrder()) {
        SheetDiagram d;
        d.name = name;
        // With 3 in a row, i = 4 lands in column 4 % 3 = 1 and row 4 / 3 = 1, both counted from 0.
        const qreal x = 16 + static_cast<qreal>(i % perRow) * cell;
        const qreal y = top + static_cast<qreal>(i / perRow) * (h + kNameHeight + kDiagramGap);
        d.box = QRectF(x, y, w, h + kNameHeight);
        // Without a fingering the entry keeps its name and box but has no diagram.
        if (const std::optional<ChordPosition> p = fingeringOf(song, name, state, read)) {
            ChordDiagramInput input;
            input.position = *p;
            input.mirrored = state.view().leftHanded();
            d.diagram = input;
        }
        out.push_back(d);
        ++i;
    }
    return out;
}

std::unique_ptr<CQuorDoc> songToSequence(const chordpro::Song &song, const AppState &state, const SheetChordReader &read,
                                         std::vector<QString> *unread) {
    auto doc = std::make_unique<CQuorDoc>(state.sequenceDefaults().values());
    doc->OnNewDocument();
    // An empty entry leaves the text the new document already has.
    if (const QString title = song.metadata(QStringLiteral("title")); !title.isEmpty())
        doc->title = title;
    if (const QString subtitle = song.metadata(QStringLiteral("subtitle")); !subtitle.isEmpty())
        doc->subtitle = subtitle;
    if (const QString artist = song.metadata(QStringLiteral("artist")); !artist.isEmpty())
        doc->author = artist;
    for (const chordpro::Line &line : song.lines()) {
        // Each mark that can be read becomes a record, so a chord that returns in the song is
        // repeated in the sequence.
        for (const chordpro::ChordMark &mark : line.chords) {
            const std::optional<SheetChord> chord = read(mark.name);
            if (!chord) {
                // An unread name is listed once, at its first appearance. A define does not help
                // here, since the record needs the root and type that read() gives.
                if (unread != nullptr && std::find(unread->begin(), unread->end(), mark.name) == unread->end())
                    unread->push_back(mark.name);
                continue;
            }
            auto record = std::make_unique<CChord>();
            voicing::fingeringsFor(chord->root, chord->typeName.toLatin1().constData(), state.tuning().tuning(),
                                   state.tuning().capo(), &record->voicing);
            record->rootName = chord->rootName;
            record->typeName = chord->typeName;
            record->pattern = state.persisted.strumPatternGrid;
            record->patternLength = state.persisted.strumPatternLength;
            if (const std::optional<ChordPosition> p = fingeringOf(song, mark.name, state, read)) {
                // The song's own fingering is the record's position, in the block.
                const auto same = std::find_if(std::begin(record->voicing.positions), std::end(record->voicing.positions),
                                               [&](const ChordPosition &q) { return q.valid != 0 && sameFrets(q, *p); });
                // The block already has these frets, so the record only points at that position
                // and keeps the block's fingers.
                if (same != std::end(record->voicing.positions)) {
                    record->position = static_cast<std::int32_t>(same - std::begin(record->voicing.positions));
                } else {
                    // With 3 valid positions the shape goes into the last slot, free stops at 3
                    // and the swap brings it there, sending the unused slot to the end. With a
                    // full block free stops at the last slot, the swap changes nothing and the
                    // shape has replaced the last voicing.
                    record->voicing.positions[ZV_POSITIONS - 1] = *p;
                    // Valid positions form a leading run: the define takes the first free one.
                    int free = 0;
                    while (free < ZV_POSITIONS - 1 && record->voicing.positions[free].valid != 0)
                        ++free;
                    std::swap(record->voicing.positions[free], record->voicing.positions[ZV_POSITIONS - 1]);
                    record->position = free;
                }
            }
            doc->chords.push_back(std::move(record));
        }
    }
    return doc;
}
