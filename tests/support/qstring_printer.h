// Readable texts in failure messages. gtest finds a printer by the type's
// own namespace, the global one for QString, so every test program has
// this one definition.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}
