// The tip of the day's file and profile values: one tip per line of
// "tips.txt", lines starting with a blank, a tab or ";" and empty lines
// skipped, the search position kept in the profile and reset to the start
// when the file's time stamp changes.
#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

class Profile;

class TipsFile {
public:
    // Longest piece of a line that counts as one line; longer lines are
    // read in pieces of this many bytes.
    static constexpr int kMaxLineBytes = 999;

    // Reads the profile values, opens the file, resets the position when
    // the file's time stamp differs from the one stored, moves to the
    // position and reads the first tip. A missing file leaves the tip text
    // at missingFileText(); a position that cannot be reached is reported
    // in a message box and leaves the tip empty.
    explicit TipsFile(Profile &profile, const QString &path = QStringLiteral("tips.txt"));
    // Stores the position after the last tip read, when the file is open,
    // so the next use goes on with the following tip.
    ~TipsFile();
    TipsFile(const TipsFile &) = delete;
    TipsFile &operator=(const TipsFile &) = delete;

    bool isOpen() const { return m_file.isOpen(); }

    // The tip as read, its line end included; empty when the file holds no
    // tip line at all.
    const QString &tipText() const { return m_tip; }
    // Reads the next tip, going back to the first after the last one. One
    // full pass without a tip ends the search with an empty tip.
    void readNextTip();

    bool showAtStartup() const { return m_showAtStartup; }
    void setShowAtStartup(bool show) { m_showAtStartup = show; }
    // Writes the start-up choice to the profile (the dialog's Close).
    void storeShowAtStartup();

    static QString missingFileText();
    static QString troubleText();
    // The C library's time-to-text form ("Wed Jun 30 21:49:08 1993") of a
    // local time, without the line end.
    static QString timeStampText(const QDateTime &time);

private:
    Profile &m_profile;
    QFile m_file;
    QString m_tip;
    bool m_showAtStartup;
};
