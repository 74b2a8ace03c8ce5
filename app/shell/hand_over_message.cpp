/*
 * Packs file names into size-limited messages and unpacks them again. Writing goes through
 * QDataStream, while reading walks the bytes by hand, so that each length is checked against what
 * is left before memory is reserved for it. Both directions must agree on the byte layout.
 */
#include "hand_over_message.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

QByteArray handOverMessage(const QStringList &files) {
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << files;
    return message;
}

std::optional<QStringList> parseHandOverMessage(QByteArrayView message) {
    if (message.size() > kMaxHandOverMessageBytes)
        return std::nullopt;
    const char *at = message.data();
    qsizetype left = message.size();
    // Advances the shared position and remainder together, and leaves both untouched when fewer
    // than four bytes remain.
    const auto take32 = [&at, &left](quint32 &value) {
        if (left < 4)
            return false;
        value = qFromBigEndian<quint32>(at);
        at += 4;
        left -= 4;
        return true;
    };
    quint32 count = 0;
    // Every text takes at least its 4-byte length, so a count larger than
    // that is a lie (0xFFFFFFFE, the mark of a 64-bit count, included).
    if (!take32(count) || count > static_cast<quint32>(left / 4))
        return std::nullopt;
    QStringList files;
    files.reserve(static_cast<qsizetype>(count));
    for (quint32 i = 0; i < count; ++i) {
        quint32 bytes = 0;
        if (!take32(bytes))
            return std::nullopt;
        // This length marks a null string and has no text bytes after it, so it must be caught
        // before the length checks below.
        if (bytes == 0xFFFFFFFFu) { // a null text
            files << QString();
            continue;
        }
        if (bytes == 0) { // empty, not null
            files << QStringLiteral("");
            continue;
        }
        if (bytes % 2 != 0 || bytes > static_cast<quint32>(left))
            return std::nullopt;
        QString text(static_cast<qsizetype>(bytes / 2), Qt::Uninitialized);
        qFromBigEndian<char16_t>(at, text.size(), text.data());
        at += bytes;
        left -= bytes;
        files << text;
    }
    if (left != 0)
        return std::nullopt;
    return files;
}

QList<QByteArray> handOverParts(const QStringList &files) {
    QList<QByteArray> parts;
    QStringList part;
    // Starts at 4 for the count that opens each message. A three-letter name adds 4 + 6 bytes,
    // making 14 in all.
    qsizetype bytes = 4;
    for (const QString &f : files) {
        const qsizetype size = 4 + 2 * f.size();
        // A name longer than a whole message cannot be handed over.
        if (4 + size > kMaxHandOverMessageBytes)
            continue;
        // The part cannot be empty here: a name that passed the check above fits into a fresh
        // message.
        if (bytes + size > kMaxHandOverMessageBytes) {
            parts << handOverMessage(part);
            part.clear();
            bytes = 4;
        }
        part << f;
        bytes += size;
    }
    // Sends the remainder, or one empty message when no name was kept, so the result has at least
    // one entry.
    if (!part.isEmpty() || parts.isEmpty())
        parts << handOverMessage(part);
    return parts;
}
