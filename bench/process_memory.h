// What the benchmarks read of a process's memory: fields of
// /proc/self/status in KiB, and forgetting the high-water mark.
#pragma once

#include <QByteArray>
#include <QFile>

#include <cstring>

// A field such as "VmHWM:" or "VmRSS:" in KiB, -1 when it cannot be read.
inline long statusKiB(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Forgets the high-water mark, so that VmHWM counts from now; the resident
// size now.
inline long resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return statusKiB("VmRSS:");
}
