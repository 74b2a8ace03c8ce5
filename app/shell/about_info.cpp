/*
 * Turns the system's memory and disk figures into text in whole kilobytes. Reading and formatting
 * are separate overloads, so the wording can be produced from given numbers without asking the
 * system.
 */
#include "about_info.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <sys/sysinfo.h>

QString physicalMemoryText(unsigned long long totalBytes) {
    // Integer division drops the remainder: 1535 bytes give "1 KB".
    return QString::asprintf("%lu KB", static_cast<unsigned long>(totalBytes / 1024));
}

QString physicalMemoryText() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return physicalMemoryText(0);
    // totalram counts blocks of mem_unit bytes; widening it before the multiplication keeps the
    // product from wrapping where unsigned long has 32 bits.
    return physicalMemoryText(static_cast<unsigned long long>(info.totalram) * info.mem_unit);
}

QString diskSpaceText(unsigned long long availableBytes, const QString &mountPoint) {
    return QString::asprintf("%lu KB Free on ", static_cast<unsigned long>(availableBytes / 1024)) +
           mountPoint;
}

QString diskSpaceUnavailableText() {
    return QStringLiteral("Unavailable");
}

DiskFigures diskFiguresOf(const QString &directory) {
    // QStorageInfo falls back to the root file system for a path that does
    // not exist; that would report some other disk's space.
    if (!QFileInfo(directory).isDir())
        return {};
    const QStorageInfo storage(directory);
    // A negative byte count must be refused here, because the cast below would turn -1 into an
    // enormous free space.
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0 || storage.rootPath().isEmpty())
        return {};
    return {true, static_cast<unsigned long long>(storage.bytesAvailable()), storage.rootPath()};
}

QString diskSpaceText(const DiskFigures &figures) {
    return figures.valid ? diskSpaceText(figures.availableBytes, figures.mountPoint) : diskSpaceUnavailableText();
}

QString diskSpaceText(const QString &directory) {
    return diskSpaceText(diskFiguresOf(directory));
}
