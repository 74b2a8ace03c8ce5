// The order in which the program's sorted lists (fretboard modes, scales,
// chord matches) show their entries: alphabetical without regard to letter
// case; equal entries keep the order they were added in.
#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

inline bool listEntryLess(const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

inline void sortListEntries(QStringList &entries) {
    std::stable_sort(entries.begin(), entries.end(), listEntryLess);
}

// The first entry equal to text ignoring letter case, or -1.
inline int findListEntry(const QStringList &entries, const QString &text) {
    for (int i = 0; i < entries.size(); ++i) {
        if (QString::compare(entries.at(i), text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}
