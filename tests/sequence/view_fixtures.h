// What the sequence view tests share: one QApplication, chord records with
// a recognisable root name, and documents made of them.
#pragma once

#include <QApplication>
#include <QStringList>

#include <memory>

#include "data/chord.h"
#include "data/quor_doc.h"
#include "qt_test_app.h"
#include "settings/app_state.h"
#include "zv_chord.h"

inline QApplication &viewTestApp() {
    return testApp();
}

// C major from the chord library, tagged by its root name.
inline std::unique_ptr<CChord> makeChord(const QString &tag, int position = 0, int octaveShift = 0) {
    auto chord = std::make_unique<CChord>();
    GetChord(0, "Major", &chord->voicing);
    chord->patternLength = 4;
    chord->pattern.setCell(0, 0, 1);
    chord->typeName = QStringLiteral("Major");
    chord->rootName = tag;
    chord->octaveShift = octaveShift;
    chord->position = position;
    return chord;
}

// A sequence of chords tagged "0", "1", ... or with the given tags.
inline void fillDoc(CQuorDoc &doc, int count) {
    doc.OnNewDocument();
    for (int i = 0; i < count; ++i)
        doc.chords.push_back(makeChord(QString::number(i)));
}

inline void fillDoc(CQuorDoc &doc, const QStringList &tags) {
    doc.OnNewDocument();
    for (const QString &tag : tags)
        doc.chords.push_back(makeChord(tag));
}

// The same with tags a file can keep: the root names C, C#\Db, ... in turn.
inline void fillStorableDoc(CQuorDoc &doc, int count) {
    doc.OnNewDocument();
    for (int i = 0; i < count; ++i)
        doc.chords.push_back(makeChord(rootNameOfNumber(i % 12)));
}

inline QStringList tagsOf(const CQuorDoc &doc) {
    QStringList tags;
    for (const auto &chord : doc.chords)
        tags << chord->rootName;
    return tags;
}
