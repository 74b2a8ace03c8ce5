// The chord the chord panel shows: root, type, position along the neck and
// the octave shift, with the block of fingerings they give in the tuning
// and capo in force. The block is looked up when the chord or the tuning
// changes, never when someone reads it, so a paint only reads.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "zv_chord.h"

class TuningStore;

class CurrentChordStore : public QObject {
    Q_OBJECT
public:
    // Starts on the root "C" and the start type, position 2, and follows the
    // tuning store from then on.
    explicit CurrentChordStore(const TuningStore &tuning, QObject *parent = nullptr);

    // The type the panel starts on: the second of the catalogue's names
    // sorted without regard to case.
    static QString startTypeName();
    // The catalogue's type names sorted without regard to case: the chord
    // panel's type list, whose second entry is the start type.
    static const QStringList &sortedTypeNames();
    // The twelve root names in note order as the files keep them ("C",
    // "C#\\Db", ...): the chord panel's root list.
    static const QStringList &rootNames();
    // The index of the first entry of names that starts with prefix,
    // ignoring case, or -1.
    static int firstStartingWith(const QStringList &names, const QString &prefix);

    std::int32_t root() const { return m_root; }
    const QString &rootName() const { return m_rootName; }
    const QString &typeName() const { return m_typeName; }
    // 0..7, always one the block has a fingering at (0 when it has none).
    std::int32_t position() const { return m_position; }
    std::int32_t octaveShift() const { return m_octaveShift; }
    // The fingerings of root and type in the tuning and capo in force: the
    // library's own in standard tuning (see voicing::fingeringsFor).
    const ChordVoicing &block() const { return m_block; }
    // The fingering at the position.
    const ChordPosition &fingering() const;

    // A new chord; the position is kept when the new block has a fingering
    // there, else it falls back to the first.
    void setChord(std::int32_t root, const QString &rootName, const QString &typeName);
    // Root, names and position together, as a sequence's chord brings them:
    // the position falls back as above when out of range or empty.
    void setChord(std::int32_t root, const QString &rootName, const QString &typeName, std::int32_t position);
    // Names as a sequence's chord or a dialog brings them: the root is that
    // of the first root name that starts with rootName (kept when none
    // does), the names are kept as given, the position falls back as above.
    void setChordByNames(const QString &rootName, const QString &typeName, std::int32_t position);
    // 0..7; a position without a fingering falls back to the first.
    void setPosition(std::int32_t position);
    // A fingering picked from every voicing of the chord: it becomes the
    // position, in the record that has its frets, else the first free one,
    // else the last. It stays in the block until the block is looked up
    // again (another chord, tuning or capo).
    void useFingering(const ChordPosition &fingering);
    void setOctaveShift(bool on);

signals:
    // Once per change of any value above.
    void changed();

private:
    // Looks the block up again and brings the position into it; true when
    // anything changed.
    bool refresh(std::int32_t position);

    const TuningStore &m_tuning;
    std::int32_t m_root = 0;
    QString m_rootName = QStringLiteral("C");
    QString m_typeName;
    std::int32_t m_position = 1;
    std::int32_t m_octaveShift = 0;
    ChordVoicing m_block{};
};
