#include "sound_engine.h"

#include <mutex>

#include <dlfcn.h>

namespace {

struct LoadedEngine {
    const SoundEngine *engine = nullptr;
    QString error;
};

LoadedEngine loadEngine() {
    // dlopen searches the run path of the library that calls it, this one's:
    // the folder of the program's libraries, in the build tree and installed.
    void *library = dlopen(kSoundEngineLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return {nullptr, QStringLiteral("The sound engine could not be loaded: %1")
                             .arg(QString::fromLocal8Bit(dlerror()))};
    using Entry = const SoundEngine *(*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(library, kSoundEngineEntry));
    if (entry == nullptr)
        return {nullptr,
                QStringLiteral("The sound engine %1 is damaged.").arg(QLatin1String(kSoundEngineLibrary))};
    // Never unloaded: its threads and the synths it made may outlive any caller.
    return {entry(), {}};
}

} // namespace

const SoundEngine *soundEngine(QString *error) {
    static std::once_flag once;
    static LoadedEngine loaded;
    std::call_once(once, [] { loaded = loadEngine(); });
    if (loaded.engine == nullptr && error != nullptr)
        *error = loaded.error;
    return loaded.engine;
}
