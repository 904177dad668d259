// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_RES_APPICON_H
#define SCRIVET_RES_APPICON_H

#include <QIcon>
#include <QPixmap>

// The editor's picture: a script page with coloured lines, drawn at any
// size, so that no image file has to travel with the program.
QPixmap ScrivetPicture(int size);
QIcon ScrivetIcon();

#endif
