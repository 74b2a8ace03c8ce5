#include "settings/app_state.h"

#include "fingering_source.h"

#include <QStringList>

#include "zv_chord.h"

FretboardSettings FretboardSettings::zeroed() {
    FretboardSettings s;
    s.notePlayerInstrument = 0;
    s.playOnlyCheckedNotes = 0;
    s.playStaccatoNotes = 0;
    s.markRootNote = 0;
    s.markChordOverScale = 0;
    s.showStringNames = 0;
    s.showBackgroundImage = 0;
    s.fretboardColour = 0;
    s.fretboardBackgroundColour = 0;
    s.checkedNotesColour = 0;
    s.markedNotesColour = 0;
    s.stringNamesColour = 0;
    s.backgroundImagePath.clear();
    return s;
}

const QStringList &CurrentChord::sortedTypeNames() {
    static const QStringList names = [] {
        QStringList list;
        const int count = GetKnownChordTypes();
        for (int i = 0; i < count; ++i) {
            char name[50] = {};
            GetTypeName(i, name);
            list.append(QString::fromLatin1(name));
        }
        list.sort(Qt::CaseInsensitive);
        return list;
    }();
    return names;
}

QString CurrentChord::startTypeName() {
    const QStringList &names = sortedTypeNames();
    return names.size() > 1 ? names.at(1) : QString();
}

const ChordVoicing &CurrentChord::block(const voicing::Tuning &tuning, int capo) const {
    BlockCache &c = m_blockCache;
    if (c.root != root || c.typeName != typeName || !(c.tuning == tuning) || c.capo != capo) {
        voicing::fingeringsFor(root, typeName.toLatin1().constData(), tuning, capo, &c.block);
        c.root = root;
        c.typeName = typeName;
        c.tuning = tuning;
        c.capo = capo;
    }
    return m_blockCache.block;
}
