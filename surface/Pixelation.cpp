// SPDX-License-Identifier: GPL-3.0-or-later
#include "Pixelation.h"

#include <QPainter>
#include <QTransform>
#include <cmath>

// Holds a tiny image with one pixel per block and stretches it over its area when painted.
// blocksOf makes that image from the pixels under the area; the item itself keeps no others.
Pixelation::Pixelation(const QRectF &area, QImage blocks)
    : m_area(area), m_blocks(std::move(blocks))
{ }

void Pixelation::paint(QPainter &painter) const
{
    painter.save();
    // Each block a square of one colour: no smoothing between them.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(m_area, m_blocks);
    painter.restore();
}

bool Pixelation::touches(const QPointF &at, qreal reach) const
{
    return m_area.adjusted(-reach, -reach, reach, reach).contains(at);
}

// The mapped area is the upright bounding rectangle, so a rotation enlarges the area instead of
// tilting the blocks.
std::shared_ptr<const Item> Pixelation::placed(const QTransform &transform) const
{
    return std::make_shared<Pixelation>(transform.mapRect(m_area), m_blocks);
}

QImage Pixelation::blocksOf(const QImage &under, const QSizeF &logicalSize)
{
    // The count is rounded up, so a block covers at most 12 units a side: an area of 30 by 5 gives
    // 3 by 1 blocks, each 10 by 5. The minimum of 1 keeps an empty size from giving an empty
    // image.
    const QSize blocks(qMax(1, int(std::ceil(logicalSize.width() / blockSize))),
        qMax(1, int(std::ceil(logicalSize.height() / blockSize))));
    // A smooth reduction averages every pixel a block covers.
    QImage reduced = under.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                         .scaled(blocks, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Scaling can carry over the source's ratio; here one image pixel is one block, whatever the
    // screen's scale.
    reduced.setDevicePixelRatio(1);
    return reduced;
}
