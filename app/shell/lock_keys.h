// The keyboard's lock keys, for the status bar's CAP, NUM and SCRL panes.
#pragma once

#include <optional>

struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

// The lock keys' state from the X server's keyboard indicators; nothing on
// a platform that cannot tell (offscreen, Wayland without XWayland).
std::optional<LockKeys> readLockKeys();
