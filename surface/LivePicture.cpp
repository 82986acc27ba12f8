#include "LivePicture.h"

#include <QPainter>

QImage inkOverDesktop(const QImage &desktop, const QImage &shown)
{
    QImage picture(shown.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        QImage under = desktop;
        under.setDevicePixelRatio(1);
        painter.drawImage(QPoint(0, 0), under);
        QImage over = shown;
        over.setDevicePixelRatio(1);
        painter.drawImage(QPoint(0, 0), over);
    }
    picture.setDevicePixelRatio(shown.devicePixelRatio());
    return picture;
}
