// Shared by the fuzz targets: quiet Qt warnings, fail loudly on a broken
// invariant.
#pragma once

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

// Qt's image reader warns about every damaged file; the fuzzer needs no log.
inline void silenceQt() {
    static const bool done = [] {
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
        return true;
    }();
    (void)done;
}

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)
