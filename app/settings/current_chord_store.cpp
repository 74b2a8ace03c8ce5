/*
 * Keeps the chord panel's current chord together with its block of fingerings and the position
 * chosen in it. refresh() recomputes the block from the stored root and type and the tuning
 * store's tuning and capo, so the setters store those fields before calling it. It only reports
 * whether something differs; its callers emit changed(). A fingering put in by useFingering()
 * lives in the block alone and is lost when the next refresh replaces the block.
 */
#include "settings/current_chord_store.h"

#include <algorithm>
#include <cstring>

#include "fingering_source.h"
#include "notes.h"
#include "settings/tuning_store.h"

const QStringList &CurrentChordStore::sortedTypeNames() {
    static const QStringList names = [] {
        QStringList list;
        const int count = GetKnownChordTypes();
        for (int i = 0; i < count; ++i) {
            char name[50] = {};
            GetTypeName(i, name);
            list.append(QString::fromLatin1(name));
        }
        // After sorting, an index into this list is no longer the number GetTypeName takes.
        list.sort(Qt::CaseInsensitive);
        return list;
    }();
    return names;
}

// setChordByNames() uses an index into this list as the root number, so the order of the entries
// matters.
const QStringList &CurrentChordStore::rootNames() {
    static const QStringList names = [] {
        QStringList n;
        for (std::string_view name : music::storedNoteNames())
            n.append(QString::fromLatin1(name));
        return n;
    }();
    return names;
}

// The first match wins, so the list's order decides between entries sharing a prefix; an empty
// prefix matches the first entry.
int CurrentChordStore::firstStartingWith(const QStringList &names, const QString &prefix) {
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

QString CurrentChordStore::startTypeName() {
    const QStringList &names = sortedTypeNames();
    return names.size() > 1 ? names.at(1) : QString();
}

CurrentChordStore::CurrentChordStore(const TuningStore &tuning, QObject *parent)
    : QObject(parent), m_tuning(tuning), m_typeName(startTypeName()) {
    // No listener can be connected yet, so the result is dropped.
    refresh(m_position);
    // The tuning store is held by reference and must outlive this object; AppState declares it
    // first for that reason.
    connect(&m_tuning, &TuningStore::changed, this, [this] {
        if (refresh(m_position))
            emit changed();
    });
}

const ChordPosition &CurrentChordStore::fingering() const {
    return m_block.positions[static_cast<std::size_t>(m_position)];
}

namespace {

// Falls back to 0 even when record 0 is not valid, so with an empty block the current fingering
// can be an invalid record.
std::int32_t positionIn(const ChordVoicing &block, std::int32_t position) {
    if (position < 0 || position >= ZV_POSITIONS || block.positions[static_cast<std::size_t>(position)].valid == 0)
        return 0;
    return position;
}

} // namespace

bool CurrentChordStore::refresh(std::int32_t position) {
    // Zeroed because the whole block is compared byte by byte below; stray bytes in unused records
    // would look like a change.
    ChordVoicing block{};
    voicing::fingeringsFor(m_root, m_typeName.toLatin1().constData(), m_tuning.tuning(), m_tuning.capo(), &block);
    position = positionIn(block, position);
    // Must be worked out before the two members are overwritten.
    const bool same = position == m_position && std::memcmp(&block, &m_block, sizeof block) == 0;
    m_block = block;
    m_position = position;
    return !same;
}

void CurrentChordStore::setChord(std::int32_t root, const QString &rootName, const QString &typeName) {
    setChord(root, rootName, typeName, m_position);
}

void CurrentChordStore::setChord(std::int32_t root, const QString &rootName, const QString &typeName,
                                 std::int32_t position) {
    const bool named = root != m_root || rootName != m_rootName || typeName != m_typeName;
    m_root = root;
    m_rootName = rootName;
    m_typeName = typeName;
    // refresh() stands first because || would skip it when named is true, leaving the old chord's
    // block in place.
    if (refresh(position) || named)
        emit changed();
}

void CurrentChordStore::setChordByNames(const QString &rootName, const QString &typeName, std::int32_t position) {
    const int root = firstStartingWith(rootNames(), rootName);
    // A root name not in the list keeps the previous root number, though the text is stored as
    // given.
    setChord(root >= 0 ? root : m_root, rootName, typeName, position);
}

void CurrentChordStore::setPosition(std::int32_t position) {
    position = positionIn(m_block, position);
    if (position == m_position)
        return;
    m_position = position;
    emit changed();
}

void CurrentChordStore::useFingering(const ChordPosition &fingering) {
    if (fingering.valid == 0)
        return;
    int slot = -1;
    for (int i = 0; i < ZV_POSITIONS && slot < 0; ++i) {
        const ChordPosition &p = m_block.positions[i];
        // Only the frets are compared: on a match the block's own record is chosen and keeps its
        // fingers.
        if (p.valid != 0 && std::memcmp(p.frets, fingering.frets, sizeof p.frets) == 0)
            slot = i;
    }
    if (slot < 0) {
        // In a full block the last record is replaced.
        slot = std::min(GetAvailablePositions(&m_block), ZV_POSITIONS - 1);
        m_block.positions[slot] = fingering;
    }
    m_position = slot;
    emit changed();
}

void CurrentChordStore::setOctaveShift(bool on) {
    const std::int32_t value = on ? 1 : 0;
    if (value == m_octaveShift)
        return;
    m_octaveShift = value;
    emit changed();
}
