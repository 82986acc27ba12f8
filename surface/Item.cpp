// SPDX-License-Identifier: GPL-3.0-or-later
#include "Item.h"

#include <QPainter>
#include <cmath>

// The item painted into a small square around the point: whatever it covers there counts,
// however thin, translucent or curved.
bool Item::touches(const QPointF &at, qreal reach) const
{
    const QRectF around(at - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach));
    if (!bounds().intersects(around))
        return false;
    const int side = qMax(1, int(std::ceil(2 * reach)));
    QImage probe(side, side, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        QPainter painter(&probe);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-around.topLeft());
        paint(painter);
    }
    for (int y = 0; y < side; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(probe.constScanLine(y));
        for (int x = 0; x < side; ++x) {
            if (qAlpha(row[x]) != 0)
                return true;
        }
    }
    return false;
}
