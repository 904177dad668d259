// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_WIDGETS_IDLEWORK_H
#define SCRIVET_WIDGETS_IDLEWORK_H

#include <QObject>

#include <functional>

// Work that can wait until the user has the window: job runs on the
// interface thread once a window has been painted (or when none is shown)
// and no key, mouse button, wheel or text input has come for
// IdleWorkQuietMilliseconds; each such input puts it off again. Jobs run in
// the order given; a job whose context is destroyed before then is dropped.
// What the user asks for at once (a completion, a command) is not put off:
// that is the caller's to do.
void RunWhenIdle(QObject *context, std::function<void()> job);

inline constexpr int IdleWorkQuietMilliseconds = 500;

#endif
