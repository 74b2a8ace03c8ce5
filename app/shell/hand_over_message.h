// The message a second start sends to the running program: the list of
// files to open, in QDataStream's encoding of a QStringList (a 32-bit
// count, then each text as a 32-bit byte length and UTF-16 big-endian).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <optional>

// The largest message either side accepts.
constexpr qsizetype kMaxHandOverMessageBytes = 1 << 20;

QByteArray handOverMessage(const QStringList &files);

// The files in messages of at most kMaxHandOverMessageBytes each, in their
// order (one empty message for no files). A name too long for any message
// is left out.
QList<QByteArray> handOverParts(const QStringList &files);

// The files of a whole message, or nothing when it is not one: a count or a
// length larger than the bytes left, an odd length, bytes after the last
// text, or more than kMaxHandOverMessageBytes. Nothing is allocated before
// the bytes for it are known to be there.
std::optional<QStringList> parseHandOverMessage(QByteArrayView message);
