// SPDX-License-Identifier: GPL-3.0-or-later
#ifndef SCRIVET_RES_SHIPPEDICONS_H
#define SCRIVET_RES_SHIPPEDICONS_H

#include <QIcon>
#include <QString>

// The editor's own picture for a theme icon name ("edit-cut", "edit-copy",
// "edit-paste", "edit-undo"), for desktops whose icon theme lacks it; null
// for any other name.
QIcon ShippedIcon(const QString &name);

// The theme's icon of that name, or the editor's own where the theme has none.
QIcon ThemeOrShippedIcon(const QString &name);

#endif
