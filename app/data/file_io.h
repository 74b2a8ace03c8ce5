// Whole-file reads and atomic writes, with the messages the user sees when
// they fail.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Success, or the message that says why an operation failed.
struct FileResult {
    bool ok = true;
    QString message;

    static FileResult success() { return {}; }
    static FileResult failure(QString message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

// Reads the file at path, at most maxBytes of it when maxBytes >= 0.
FileResult readFileBytes(const QString &path, QByteArray &data, qint64 maxBytes = -1);

// Writes data to path through a temporary file that replaces the old one
// only when every byte is written: a failed save leaves the old file whole.
FileResult writeFileBytes(const QString &path, QByteArrayView data);
