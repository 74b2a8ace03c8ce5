// The two system lines of the About box.
#pragma once

#include <QString>

// Total physical memory as "%lu KB" (bytes / 1024, rounded down). Always a
// value: "0 KB" if the system cannot tell.
QString physicalMemoryText();
QString physicalMemoryText(unsigned long long totalBytes);

// What the system tells of the file system holding a folder. In a chroot
// or a container the mount table may not name the folder: then invalid.
struct DiskFigures {
    bool valid = false;
    unsigned long long availableBytes = 0;
    QString mountPoint;
};
DiskFigures diskFiguresOf(const QString &directory);

// Free space of the file system holding directory, as "%lu KB Free on "
// followed by its mount point, or "Unavailable" when it cannot be read.
QString diskSpaceText(const QString &directory);
QString diskSpaceText(const DiskFigures &figures);
QString diskSpaceText(unsigned long long availableBytes, const QString &mountPoint);
QString diskSpaceUnavailableText();
