// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_EDITOR_CHARFORMAT_H
#define SCRIVET_EDITOR_CHARFORMAT_H

#include "scrivet/editor/tokenformat.h"

#include <QColor>
#include <QFont>
#include <QTextCharFormat>

// A token format as Qt draws it. A face that is not installed falls back to
// the system's fixed-pitch face; a height too small or too large to draw is
// drawn at the nearest drawable size (the format itself keeps its value).
QFont FontOf(const TokenFormat &format);
QColor ColourOf(const TokenFormat &format);
QTextCharFormat CharFormatOf(const TokenFormat &format);

#endif
