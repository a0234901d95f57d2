#pragma once
// The state of the caps lock and num lock keys, as the status bar shows it.

#include <optional>

struct SLockKeys {
    bool capsLock = false;
    bool numLock = false;
};

/// The lock keys as the display server holds them; nothing where that
/// cannot be asked (Wayland, the offscreen platform). User-interface thread.
std::optional<SLockKeys> ReadLockKeys();
