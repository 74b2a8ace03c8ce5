// The user profile, QSettings("ZVZ", "Quor"): the recent-file list, the
// print preview page count, the tip of the day's values, the left-handed
// view, printing on white paper, the fret markers, the zoom, the tuning and
// the capo. This class is the one place that names each key and its default.
#pragma once

#include <QSettings>
#include <QString>

#include <array>
#include <QStringList>

namespace ProfileKeys {
inline constexpr char kOrganization[] = "ZVZ";
inline constexpr char kApplication[] = "Quor";
inline constexpr char kRecentFileSection[] = "Recent File List";
inline constexpr char kRecentFileEntry[] = "File%1"; // %1 = 1 .. kRecentFileCount
inline constexpr int kRecentFileCount = 4;
inline constexpr char kPreviewPages[] = "Settings/PreviewPages";
inline constexpr int kPreviewPagesDefault = 1;
inline constexpr char kTipStartUp[] = "Tip/StartUp"; // 1 = the user switched start-up tips off
inline constexpr int kTipStartUpDefault = 0;
inline constexpr char kTipFilePos[] = "Tip/FilePos"; // byte offset where the next tip search starts
inline constexpr qint64 kTipFilePosDefault = 0;
inline constexpr char kTipTimeStamp[] = "Tip/TimeStamp"; // tips file time stamp at the last reset
// 1 = the neck and the diagrams drawn mirrored for a left-handed player.
inline constexpr char kLeftHanded[] = "Settings/LeftHanded";
inline constexpr int kLeftHandedDefault = 0;
// 1 = sequences print and export as black lines and texts on white paper.
inline constexpr char kPrintOnWhite[] = "Settings/PrintOnWhite";
inline constexpr int kPrintOnWhiteDefault = 0;
// 1 = the diagrams, the fretboard and the sequences in the desktop's colours.
inline constexpr char kDesktopColours[] = "Settings/DesktopColours";
inline constexpr int kDesktopColoursDefault = 0;
// Under each thumbnail: 0 nothing, 1 Roman numerals, 2 Nashville numbers.
inline constexpr char kChordFunctions[] = "Settings/ChordFunctions";
inline constexpr int kChordFunctionsDefault = 0;
// 1 = fret numbers and inlay dots drawn on the neck.
inline constexpr char kFretMarkers[] = "Settings/FretMarkers";
inline constexpr int kFretMarkersDefault = 1;
// 1 = the fretboard's lit cells labelled with their degrees.
inline constexpr char kFretDegrees[] = "Settings/FretDegrees";
inline constexpr int kFretDegreesDefault = 0;
// The zoom in percent, one of 100, 125, 150, 200; taken at start-up.
inline constexpr char kZoom[] = "Settings/Zoom";
inline constexpr int kZoomDefault = 100;
// The open notes low string first ("D2 A2 D3 G3 B3 E4") and the capo fret 0..12.
inline constexpr char kTuning[] = "Settings/Tuning";
inline constexpr char kTuningDefault[] = "E2 A2 D3 G3 B3 E4";
inline constexpr char kCapo[] = "Settings/Capo";
inline constexpr int kCapoDefault = 0;
} // namespace ProfileKeys

// The zooms the View menu offers, in percent.
inline constexpr std::array<int, 4> kZoomPercents = {100, 125, 150, 200};
// percent when it is one of kZoomPercents, else 100.
int validZoomPercent(int percent);
// The zoom steps away from percent (a valid zoom) among kZoomPercents,
// held at the smallest and the largest.
int steppedZoomPercent(int percent, int steps);

class Profile {
public:
    // The user's profile. Tests point QSettings::setPath at a scratch folder
    // first, so they never touch the real one.
    Profile();
    Profile(const Profile &) = delete;
    Profile &operator=(const Profile &) = delete;

    // The recent sequence files, most recent first, at most four, no empty
    // entries.
    QStringList recentFiles() const;
    void setRecentFiles(const QStringList &files);
    // Puts path first, dropping an older entry of the same file and the
    // oldest entry beyond four.
    void addRecentFile(const QString &path);
    void removeRecentFile(const QString &path);

    // Print preview pages, 1 or 2.
    int previewPages() const;
    void setPreviewPages(int pages);

    // The tip of the day's three values. A value the profile lacks reads as
    // its default.
    int tipStartUp() const;
    void setTipStartUp(int value);
    qint64 tipFilePos() const;
    void setTipFilePos(qint64 position);
    bool hasTipTimeStamp() const;
    QString tipTimeStamp() const;
    void setTipTimeStamp(const QString &stamp);

    // The left-handed view: on or off.
    bool leftHanded() const;
    void setLeftHanded(bool on);

    // Printing on white paper: on or off.
    bool printOnWhite() const;
    void setPrintOnWhite(bool on);

    // The desktop's colours: on or off.
    bool desktopColours() const;
    void setDesktopColours(bool on);
    // What the thumbnails show under them: 0, 1 or 2 as kChordFunctions
    // says; another stored value reads as 0.
    int chordFunctions() const;
    void setChordFunctions(int labels);

    // The fret markers on the neck: on or off.
    bool fretMarkers() const;
    void setFretMarkers(bool on);

    // The fretboard's degree labels: on or off.
    bool fretDegrees() const;
    void setFretDegrees(bool on);

    // The zoom in percent; a value that is not one of the four reads as 100.
    int zoomPercent() const;
    void setZoomPercent(int percent);

    // The tuning's open notes as text, and the capo. A value the profile
    // lacks reads as standard tuning and no capo; reading a bad one is the
    // caller's to mend.
    QString tuningNotes() const;
    int capo() const;
    void setTuning(const QString &notes, int capo);

    // Writes pending changes to storage.
    void sync();

    QSettings &settings() { return m_settings; }

private:
    QSettings m_settings;
};
