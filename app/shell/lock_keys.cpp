#include "lock_keys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

std::optional<LockKeys> readLockKeys() {
    auto *x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 == nullptr || x11->display() == nullptr)
        return std::nullopt;
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &indicators) != Success)
        return std::nullopt;
    // The core keyboard's first three indicators: Caps Lock, Num Lock, Scroll Lock.
    return LockKeys{(indicators & 1u) != 0, (indicators & 2u) != 0, (indicators & 4u) != 0};
}
