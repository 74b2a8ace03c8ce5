// How everything is drawn: the left-handed mirror, the fret markers, the
// zoom in force, printing on white paper, the chords' functions and the
// desktop's colours. The profile keeps them; this
// store is what the views read and follow.
#pragma once

#include <QObject>

// What a sequence shows under each thumbnail: nothing, the chord's Roman
// numeral in the sequence's key, or its Nashville number.
enum class ChordFunctionLabels { None, RomanNumerals, NashvilleNumbers };

class ViewFlagsStore : public QObject {
    Q_OBJECT
public:
    explicit ViewFlagsStore(QObject *parent = nullptr) : QObject(parent) {}

    // Diagrams, the fretboard and the thumbnails drawn mirrored.
    bool leftHanded() const { return m_leftHanded; }
    // Fret numbers and inlay dots on the neck.
    bool fretMarkers() const { return m_fretMarkers; }
    // The zoom in force, in percent: the panels and the sequences follow it at once.
    int zoomPercent() const { return m_zoomPercent; }
    // Sequences print and export as black lines and texts on white paper.
    bool whitePaper() const { return m_whitePaper; }
    // The diagrams, the fretboard and the sequences in the desktop's
    // palette, light or dark, instead of the program's own black look.
    bool desktopColours() const { return m_desktopColours; }
    ChordFunctionLabels chordFunctions() const { return m_chordFunctions; }

    void setLeftHanded(bool on);
    void setFretMarkers(bool on);
    // One of 100, 125, 150, 200; another value is ignored.
    void setZoomPercent(int percent);
    void setWhitePaper(bool on);
    void setDesktopColours(bool on);
    void setChordFunctions(ChordFunctionLabels labels);

signals:
    void changed();

private:
    bool m_leftHanded = false;
    bool m_fretMarkers = true;
    int m_zoomPercent = 100;
    bool m_whitePaper = false;
    bool m_desktopColours = false;
    ChordFunctionLabels m_chordFunctions = ChordFunctionLabels::None;
};
