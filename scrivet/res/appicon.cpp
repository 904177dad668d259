// SPDX-License-Identifier: GPL-3.0-or-later
#include "scrivet/res/appicon.h"

#include <QPainter>
#include <QPainterPath>

// Draws the page on a grid of 32 units scaled to the size asked for, and gathers four sizes of it
// into one icon.
QPixmap ScrivetPicture(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are grid units: at size 64 each covers two pixels.
    painter.scale(size / 32.0, size / 32.0);

    QPainterPath page;
    page.moveTo(6, 2);
    page.lineTo(21, 2);
    page.lineTo(27, 8);
    page.lineTo(27, 30);
    page.lineTo(6, 30);
    page.closeSubpath();
    painter.setPen(QPen(QColor(60, 60, 60), 1.2));
    painter.setBrush(Qt::white);
    painter.drawPath(page);
    painter.setBrush(QColor(200, 200, 200));
    painter.drawPolygon(QPolygonF({QPointF(21, 2), QPointF(21, 8), QPointF(27, 8)}));

    const QColor lines[] = {QColor(0, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255),
                            QColor(128, 128, 128)};
    qreal y = 12;
    for (const QColor &colour : lines) {
        painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap));
        // y takes the values 12, 16.5, 21 and 25.5, so the first two lines are long and the last
        // two short.
        painter.drawLine(QPointF(9, y), QPointF(y < 20 ? 24 : 19, y));
        y += 4.5;
    }
    return picture;
}

QIcon ScrivetIcon()
{
    QIcon icon;
    // Each size is drawn afresh, not scaled from another.
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(ScrivetPicture(size));
    return icon;
}
