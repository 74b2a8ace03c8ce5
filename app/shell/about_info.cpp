#include "about_info.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <sys/sysinfo.h>

QString physicalMemoryText(unsigned long long totalBytes) {
    return QString::asprintf("%lu KB", static_cast<unsigned long>(totalBytes / 1024));
}

QString physicalMemoryText() {
    struct sysinfo info {};
    if (sysinfo(&info) != 0)
        return physicalMemoryText(0);
    return physicalMemoryText(static_cast<unsigned long long>(info.totalram) * info.mem_unit);
}

QString diskSpaceText(unsigned long long availableBytes, const QString &mountPoint) {
    return QString::asprintf("%lu KB Free on ", static_cast<unsigned long>(availableBytes / 1024)) +
           mountPoint;
}

QString diskSpaceUnavailableText() {
    return QStringLiteral("Unavailable");
}

QString diskSpaceText(const QString &directory) {
    // QStorageInfo falls back to the root file system for a path that does
    // not exist; that would report some other disk's space.
    if (!QFileInfo(directory).isDir())
        return diskSpaceUnavailableText();
    const QStorageInfo storage(directory);
    if (!storage.isValid() || !storage.isReady() || storage.bytesAvailable() < 0)
        return diskSpaceUnavailableText();
    return diskSpaceText(static_cast<unsigned long long>(storage.bytesAvailable()), storage.rootPath());
}
