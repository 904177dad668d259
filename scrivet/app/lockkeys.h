// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_APP_LOCKKEYS_H
#define SCRIVET_APP_LOCKKEYS_H

#include <optional>

// Whether Caps Lock and Num Lock are on.
struct LockKeyState
{
    bool capsLock = false;
    bool numLock = false;
};

// The lock keys' state where the platform tells it (X11 through XKB when
// the editor was built with the X11 library, Windows); nothing elsewhere.
std::optional<LockKeyState> QueryLockKeys();

#endif
