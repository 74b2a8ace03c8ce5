/*
 * Routes the log output of FluidSynth and ALSA through handlers that print only on request. Both
 * handlers also look for busy reports and mark the current BusyWatch of the thread they run on. A
 * report made on another thread does not reach that watch.
 */
#include "sound_libraries.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

thread_local BusyWatch *currentWatch = nullptr;

void noteBusy() {
    if (currentWatch != nullptr)
        currentWatch->markBusy();
}

bool verbose() {
    static const bool on = std::getenv("QUOR_SOUND_LOG") != nullptr;
    return on;
}

void fluidLog(int level, const char *message, void *) {
    // Lower levels are more severe, so this takes in errors and panics but no warnings.
    if (level <= FLUID_ERR && message != nullptr && strcasestr(message, "busy") != nullptr)
        noteBusy();
    if (verbose())
        std::fprintf(stderr, "fluidsynth: %s\n", message);
}

void alsaLog(const char *file, int line, const char *function, int err, const char *fmt, ...) {
    // The code is accepted with either sign.
    if (err == EBUSY || err == -EBUSY)
        noteBusy();
    if (!verbose())
        return;
    std::fprintf(stderr, "alsa: %s:%d %s: ", file, line, function);
    va_list args;
    va_start(args, fmt);
    std::vfprintf(stderr, fmt, args);
    va_end(args);
    std::fputc('\n', stderr);
}

} // namespace

void quietSoundLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, fluidLog, nullptr);
        snd_lib_error_set_handler(alsaLog);
    });
}

// Watches nest like a stack: only the innermost is marked, and they must end in reverse order on
// the thread that made them.
BusyWatch::BusyWatch() : m_outer(currentWatch) {
    currentWatch = this;
}

BusyWatch::~BusyWatch() {
    currentWatch = m_outer;
}
