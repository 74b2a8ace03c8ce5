// Where everything of a song sheet stands on a page of a given width: the
// header from the directives, section labels, comments, the lyrics with each
// chord above its syllable (a line too long for the width continues below),
// tabs and grids as they stand. The song sheet window paints the items and
// finds the chord under a click; printing lays out at the paper's width.
// No widgets.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace chordpro {
class Song;
}

struct SongSheetFonts {
    QFont title;
    QFont subtitle;
    QFont lyrics;
    QFont chords;
    QFont comment;
    QFont label;
    QFont verbatim;

    // The sheet's own sizes at a zoom in percent.
    static SongSheetFonts atZoom(int percent);
};

struct SongSheetItem {
    enum class Kind { Title, Subtitle, Meta, SectionLabel, Comment, Lyrics, Chord, Verbatim };
    Kind kind = Kind::Lyrics;
    QRectF box;
    QString text;
    // Chords: the song's line and the index of the chord in it.
    int line = -1;
    int chord = -1;
    // A chord name that cannot be read as a chord: drawn as written, marked.
    bool unreadable = false;
    // Inside a chorus: drawn with a bar beside it.
    bool chorus = false;
};

struct SongSheetLayout {
    std::vector<SongSheetItem> items;
    qreal height = 0;
    // Where the chord diagrams go, under the header.
    qreal diagramsTop = 0;

    // The chord item at a point, or null.
    const SongSheetItem *chordAt(QPointF point) const;
};

// Lays the song out at width. displayName gives the name each chord is
// shown by (transposed, spelled); readable says whether a chord name reads
// as a chord. diagramsHeight is left free under the header.
SongSheetLayout layoutSongSheet(const chordpro::Song &song, const SongSheetFonts &fonts, qreal width,
                                qreal diagramsHeight, const std::function<QString(const QString &)> &displayName,
                                const std::function<bool(const QString &)> &readable);
