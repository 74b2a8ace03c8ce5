/*
 * Hands out one tip at a time from a text file and remembers in the profile where it stopped. The
 * constructor settles the starting position and calls readNextTip(); later calls go on from the
 * file's own position, which the destructor stores. The profile is held by reference, so it must
 * outlive the object.
 */
#include "tips_file.h"

#include "core/file_io.h"
#include "core/messages.h"
#include "settings/profile.h"

namespace {

const char *const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void reportTrouble() {
    showMessage(TipsFile::troubleText(), QStringLiteral("Quor"), MessageIcon::Warning);
}

bool isTipLine(char first) {
    return first != ' ' && first != '\t' && first != '\n' && first != '\r' && first != ';';
}

} // namespace

TipsFile::TipsFile(Profile &profile, const QString &path)
    : m_profile(profile), m_file(path), m_showAtStartup(profile.tipStartUp() == 0) {
    qint64 position = m_profile.tipFilePos();
    // A FIFO or a device named "tips.txt" must not hold up the start.
    if (!openRegularFile(m_file, path, -1)) {
        m_tip = missingFileText();
        return;
    }
    const QString stamp = timeStampText(m_file.fileTime(QFileDevice::FileModificationTime).toLocalTime());
    // In a changed file the stored position may fall in the middle of a line, so reading starts
    // again at 0. A profile with no stamp yet is treated the same way.
    if (!m_profile.hasTipTimeStamp() || m_profile.tipTimeStamp() != stamp) {
        position = 0;
        m_profile.setTipTimeStamp(stamp);
    }
    if (position < 0 || !m_file.seek(position)) {
        reportTrouble();
        return;
    }
    readNextTip();
}

TipsFile::~TipsFile() {
    if (m_file.isOpen()) {
        m_profile.setTipFilePos(m_file.pos());
        m_file.close();
    }
}

void TipsFile::readNextTip() {
    if (!m_file.isOpen())
        return;
    char line[kMaxLineBytes + 1];
    int endsReached = 0;
    for (;;) {
        // readLine() keeps one byte for the closing zero. A line of 1500 bytes comes as 999 and
        // then 501, and the second piece is tested as a line of its own.
        const qint64 count = m_file.readLine(line, sizeof line);
        if (count <= 0) {
            // The second end of the file without a tip means there is none:
            // every line has been looked at once.
            if (++endsReached == 2) {
                m_tip.clear();
                return;
            }
            if (!m_file.seek(0))
                reportTrouble();
            continue;
        }
        if (!isTipLine(line[0]))
            continue;
        QByteArray bytes(line, static_cast<int>(count));
        if (bytes.endsWith("\r\n"))
            bytes.replace(bytes.size() - 2, 2, "\n");
        m_tip = QString::fromUtf8(bytes);
        return;
    }
}

void TipsFile::storeShowAtStartup() {
    // The stored value is inverted, 0 for show and 1 for not, to match the test in the
    // constructor.
    m_profile.setTipStartUp(m_showAtStartup ? 0 : 1);
}

QString TipsFile::missingFileText() {
    return QStringLiteral("Tips file does not exist in the prescribed directory");
}

QString TipsFile::troubleText() {
    return QStringLiteral("Trouble reading the tips file");
}

QString TipsFile::timeStampText(const QDateTime &time) {
    const QDate date = time.date();
    const QTime clock = time.time();
    // Qt counts Monday and January as 1, the tables from 0. The fixed names keep the stamp the
    // same in every locale.
    return QString::asprintf("%s %s %2d %02d:%02d:%02d %d", kWeekdays[date.dayOfWeek() - 1],
                             kMonths[date.month() - 1], date.day(), clock.hour(), clock.minute(),
                             clock.second(), date.year());
}
