// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/res/shippedicons.h"

#include <QFile>

// The pictures are compiled into the library, which registers them only when
// asked; this must stand outside any namespace.
static void RegisterShippedIcons()
{
    Q_INIT_RESOURCE(icons);
}

QIcon ShippedIcon(const QString &name)
{
    [[maybe_unused]] static const bool registered = [] {
        RegisterShippedIcons();
        return true;
    }();
    QIcon icon;
    for (int size : {16, 24, 32}) {
        const QString file = QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

QIcon ThemeOrShippedIcon(const QString &name)
{
    return QIcon::fromTheme(name, ShippedIcon(name));
}
