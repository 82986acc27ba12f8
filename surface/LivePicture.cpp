// SPDX-License-Identifier: GPL-3.0-or-later
#include "LivePicture.h"

#include <QPainter>

QImage inkOverDesktop(const QImage &desktop, const QImage &shown)
{
    QImage picture(shown.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // Device pixels one to one, whatever ratio each image carries: explicit source and
        // target rectangles, and no copy of either picture.
        QPainter painter(&picture);
        painter.drawImage(QRect(QPoint(0, 0), desktop.size()), desktop, desktop.rect());
        painter.drawImage(QRect(QPoint(0, 0), shown.size()), shown, shown.rect());
    }
    picture.setDevicePixelRatio(shown.devicePixelRatio());
    return picture;
}
