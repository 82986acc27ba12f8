// SPDX-License-Identifier: GPL-3.0-or-later
#include "Badge.h"

#include <QLineF>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

// Draws a numbered disc and answers questions about its place, all from one centre and radius, so
// that painting, hit tests and bounds agree. The methods that edit it leave this object as it is
// and build another badge with the same number. Recolouring and a new pen width give null when
// nothing would change; placing always gives a new badge.
Badge::Badge(const QPointF &centre, qreal radius, const QColor &fill, int number)
    : m_centre(centre), m_radius(radius), m_fill(fill), m_number(number)
{ }

void Badge::paint(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(m_centre, m_radius, m_radius);
    // The digits scale with the disc: at radius 20 a single digit is 24 pixels high and a longer
    // number 19, never under 6.
    QFont font = painter.font();
    font.setBold(true);
    // Two digits fit the disc as well as one.
    font.setPixelSize(qMax(6, qRound(m_radius * (m_number < 10 ? 1.2 : 0.95))));
    painter.setFont(font);
    painter.setPen(numberColour(m_fill));
    const QRectF disc(m_centre - QPointF(m_radius, m_radius), QSizeF(2 * m_radius, 2 * m_radius));
    painter.drawText(disc, Qt::AlignCenter, QString::number(m_number));
    painter.restore();
}

bool Badge::touches(const QPointF &at, qreal reach) const
{
    return QLineF(at, m_centre).length() <= m_radius + reach;
}

std::shared_ptr<const Item> Badge::placed(const QTransform &transform) const
{
    // Absolute values, so that a mirroring transform gives no negative radius. Scales of 2 and 0.5
    // turn a radius of 14 into 7; below 4 the disc stops shrinking.
    const qreal scale = std::min(std::abs(transform.m11()), std::abs(transform.m22()));
    return std::make_shared<Badge>(
        transform.map(m_centre), qMax(4.0, m_radius * scale), m_fill, m_number);
}

std::shared_ptr<const Item> Badge::recoloured(const QColor &colour) const
{
    if (colour == m_fill)
        return nullptr;
    return std::make_shared<Badge>(m_centre, m_radius, colour, m_number);
}

std::shared_ptr<const Item> Badge::withPenWidth(int penWidth) const
{
    // The radius is compared, not a pen width: a badge that placed() has scaled goes back to the
    // pen's size even for the width it was made with.
    if (radiusFor(penWidth) == m_radius)
        return nullptr;
    return std::make_shared<Badge>(m_centre, radiusFor(penWidth), m_fill, m_number);
}

QRectF Badge::outline() const
{
    return QRectF(m_centre - QPointF(m_radius, m_radius), QSizeF(2 * m_radius, 2 * m_radius));
}

QRectF Badge::bounds() const
{
    // Room for the soft edge. The document paints and repaints an item within these bounds, so ink
    // outside them could be cut off or left behind.
    return outline().adjusted(-2, -2, 2, 2);
}

qreal Badge::radiusFor(int penWidth)
{
    return 10 + qBound(1, penWidth, 30);
}

int Badge::nextNumber(const std::vector<std::shared_ptr<const Item>> &items)
{
    // Gaps are not filled: badges 1 and 3 give 4, and no badges give 1.
    int highest = 0;
    for (const auto &item : items) {
        if (const auto *badge = dynamic_cast<const Badge *>(item.get()))
            highest = std::max(highest, badge->number());
    }
    return highest + 1;
}

QColor Badge::numberColour(const QColor &fill)
{
    // Perceived lightness: a light fill takes black digits, a dark one white.
    const double light = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    // Pure yellow comes to about 0.89 and takes black, pure red to about 0.30 and takes white. The
    // fill's alpha does not count.
    return light > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
}
