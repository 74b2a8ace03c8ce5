/*
 * Reads and writes the user's stored preferences through one QSettings object, with no cached
 * copies, so each getter looks its key up again. Getters supply the default for a missing key, and
 * several also correct a stored value that is out of range, since the storage can be edited by
 * hand. The recent-file methods work on the whole list: read it, change it, write all the slots
 * back. The zoom helpers at the end keep percentages on the offered steps.
 */
#include "settings/profile.h"

#include <algorithm>


namespace {

// Slots count from 0 in the code but from 1 in the storage: index 0 gives "Recent File
// List/File1".
QString recentKey(int index) {
    return QString::fromLatin1(ProfileKeys::kRecentFileSection) + QLatin1Char('/') +
           QString::fromLatin1(ProfileKeys::kRecentFileEntry).arg(index + 1);
}

} // namespace

Profile::Profile() : m_settings(ProfileKeys::kOrganization, ProfileKeys::kApplication) {}

QStringList Profile::recentFiles() const {
    QStringList files;
    for (int i = 0; i < ProfileKeys::kRecentFileCount; ++i) {
        const QString file = m_settings.value(recentKey(i)).toString();
        // An empty or missing slot is skipped rather than ending the list, so a gap between
        // entries closes up.
        if (!file.isEmpty())
            files.push_back(file);
    }
    return files;
}

void Profile::setRecentFiles(const QStringList &files) {
    for (int i = 0; i < ProfileKeys::kRecentFileCount; ++i) {
        // Slots beyond the list are removed, so a list that got shorter leaves no old entries
        // behind. Entries past the fourth are not stored.
        if (i < files.size() && !files[i].isEmpty())
            m_settings.setValue(recentKey(i), files[i]);
        else
            m_settings.remove(recentKey(i));
    }
}

void Profile::addRecentFile(const QString &path) {
    QStringList files = recentFiles();
    // Removing the path first makes reopening a file move it to the front instead of listing it
    // twice. The comparison is of exact text, case included.
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > ProfileKeys::kRecentFileCount)
        files.removeLast();
    setRecentFiles(files);
}

void Profile::removeRecentFile(const QString &path) {
    QStringList files = recentFiles();
    files.removeAll(path);
    setRecentFiles(files);
}

int Profile::previewPages() const {
    const int pages = m_settings.value(ProfileKeys::kPreviewPages, ProfileKeys::kPreviewPagesDefault).toInt();
    // Text that is not a number converts to 0 and so reads as 1 page.
    return std::clamp(pages, 1, 2);
}

void Profile::setPreviewPages(int pages) {
    m_settings.setValue(ProfileKeys::kPreviewPages, std::clamp(pages, 1, 2));
}

int Profile::tipStartUp() const {
    return m_settings.value(ProfileKeys::kTipStartUp, ProfileKeys::kTipStartUpDefault).toInt();
}

void Profile::setTipStartUp(int value) {
    m_settings.setValue(ProfileKeys::kTipStartUp, value);
}

qint64 Profile::tipFilePos() const {
    return m_settings.value(ProfileKeys::kTipFilePos, ProfileKeys::kTipFilePosDefault).toLongLong();
}

void Profile::setTipFilePos(qint64 position) {
    m_settings.setValue(ProfileKeys::kTipFilePos, position);
}

// Tells a missing stamp from an empty one; tipTimeStamp() returns an empty string for both.
bool Profile::hasTipTimeStamp() const {
    return m_settings.contains(ProfileKeys::kTipTimeStamp);
}

QString Profile::tipTimeStamp() const {
    return m_settings.value(ProfileKeys::kTipTimeStamp).toString();
}

void Profile::setTipTimeStamp(const QString &stamp) {
    m_settings.setValue(ProfileKeys::kTipTimeStamp, stamp);
}

bool Profile::leftHanded() const {
    return m_settings.value(ProfileKeys::kLeftHanded, ProfileKeys::kLeftHandedDefault).toInt() != 0;
}

void Profile::setLeftHanded(bool on) {
    m_settings.setValue(ProfileKeys::kLeftHanded, on ? 1 : 0);
}

bool Profile::desktopColours() const {
    return m_settings.value(ProfileKeys::kDesktopColours, ProfileKeys::kDesktopColoursDefault).toBool();
}

void Profile::setDesktopColours(bool on) {
    m_settings.setValue(ProfileKeys::kDesktopColours, on ? 1 : 0);
}

bool Profile::fretMarkers() const {
    // toBool: a hand-edited "true" counts as on, as 1 does.
    return m_settings.value(ProfileKeys::kFretMarkers, ProfileKeys::kFretMarkersDefault).toBool();
}

void Profile::setFretMarkers(bool on) {
    m_settings.setValue(ProfileKeys::kFretMarkers, on ? 1 : 0);
}

bool Profile::fretDegrees() const {
    // Only a stored 1 turns the labels on; another number, such as 2, reads as off.
    return m_settings.value(ProfileKeys::kFretDegrees, ProfileKeys::kFretDegreesDefault).toInt() == 1;
}

void Profile::setFretDegrees(bool on) {
    m_settings.setValue(ProfileKeys::kFretDegrees, on ? 1 : 0);
}

int Profile::zoomPercent() const {
    return validZoomPercent(m_settings.value(ProfileKeys::kZoom, ProfileKeys::kZoomDefault).toInt());
}

void Profile::setZoomPercent(int percent) {
    m_settings.setValue(ProfileKeys::kZoom, validZoomPercent(percent));
}

QString Profile::tuningNotes() const {
    return m_settings.value(ProfileKeys::kTuning, QString::fromLatin1(ProfileKeys::kTuningDefault)).toString();
}

int Profile::capo() const {
    bool ok = false;
    const int value = m_settings.value(ProfileKeys::kCapo, ProfileKeys::kCapoDefault).toInt(&ok);
    // A value that does not convert to a number gives the default; a number is returned as stored,
    // without a range check.
    return ok ? value : ProfileKeys::kCapoDefault;
}

void Profile::setTuning(const QString &notes, int capo) {
    // Standard tuning leaves no trace in the profile.
    if (notes == QLatin1String(ProfileKeys::kTuningDefault) && capo == 0) {
        m_settings.remove(ProfileKeys::kTuning);
        m_settings.remove(ProfileKeys::kCapo);
        return;
    }
    m_settings.setValue(ProfileKeys::kTuning, notes);
    m_settings.setValue(ProfileKeys::kCapo, capo);
}

void Profile::sync() {
    // QSettings also picks up changes other processes made to the same storage here.
    m_settings.sync();
}

bool Profile::printOnWhite() const {
    return m_settings.value(ProfileKeys::kPrintOnWhite, ProfileKeys::kPrintOnWhiteDefault).toInt() != 0;
}

void Profile::setPrintOnWhite(bool on) {
    m_settings.setValue(ProfileKeys::kPrintOnWhite, on ? 1 : 0);
}

int Profile::chordFunctions() const {
    const int labels = m_settings.value(ProfileKeys::kChordFunctions, ProfileKeys::kChordFunctionsDefault).toInt();
    // Out-of-range numbers are dealt with on reading, as the setter stores what it is given.
    return labels >= 0 && labels <= 2 ? labels : ProfileKeys::kChordFunctionsDefault;
}

void Profile::setChordFunctions(int labels) {
    m_settings.setValue(ProfileKeys::kChordFunctions, labels);
}

int validZoomPercent(int percent) {
    return std::find(kZoomPercents.begin(), kZoomPercents.end(), percent) != kZoomPercents.end() ? percent
                                                                                                : 100;
}

int steppedZoomPercent(int percent, int steps) {
    // The percentage is made valid first, so the search always finds an entry and the index below
    // is real.
    const auto at = std::find(kZoomPercents.begin(), kZoomPercents.end(), validZoomPercent(percent));
    // From 125, one step up goes from index 1 to 2, which is 150; from 200 it is held at index 3
    // and stays 200. The signed type lets a step below the first entry go negative before
    // clamping.
    const long index = std::clamp<long>((at - kZoomPercents.begin()) + steps, 0, kZoomPercents.size() - 1);
    return kZoomPercents[static_cast<size_t>(index)];
}
