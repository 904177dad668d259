// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/app/lockkeys.h"

#include <QGuiApplication>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(SCRIVET_HAVE_X11)
#include <X11/XKBlib.h>
#endif

#if defined(SCRIVET_HAVE_X11) && !defined(Q_OS_WIN)
namespace {

// The state of the keyboard indicator of that name, as XKB reports it.
std::optional<bool> Indicator(Display *display, const char *name)
{
    // Passing True looks the name up without creating it, so a name the X server has never
    // interned gives None and the indicator counts as unknown.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return std::nullopt;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on == True;
}

} // namespace
#endif

std::optional<LockKeyState> QueryLockKeys()
{
#if defined(Q_OS_WIN)
    // The low bit of GetKeyState is the toggle, on or off; the high bit would tell whether the key
    // is held down.
    return LockKeyState{(GetKeyState(VK_CAPITAL) & 1) != 0, (GetKeyState(VK_NUMLOCK) & 1) != 0};
#elif defined(SCRIVET_HAVE_X11)
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                              : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    const std::optional<bool> caps = Indicator(display, "Caps Lock");
    const std::optional<bool> num = Indicator(display, "Num Lock");
    // One known indicator is enough for an answer: Caps Lock on with Num Lock unknown gives {true,
    // false}.
    if (!caps && !num)
        return std::nullopt;
    return LockKeyState{caps.value_or(false), num.value_or(false)};
#else
    return std::nullopt;
#endif
}
