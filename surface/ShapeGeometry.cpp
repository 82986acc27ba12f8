// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShapeGeometry.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace ShapeGeometry {

// Turns the two points of a drag into a line, an upright box, or the shaft and head of an arrow.
// The functions share no state. A drag of no length has no direction, so line hands it back
// unchanged and arrow returns it with an empty head.
QLineF line(const QPointF &from, const QPointF &to, bool constrained)
{
    QLineF drawn(from, to);
    if (!constrained || drawn.length() == 0)
        return drawn;
    // 30 degrees goes to 45 and 350 to 360, which is the same as 0. Setting the angle keeps the
    // start point and the length.
    const qreal snapped = std::round(drawn.angle() / 45) * 45;
    drawn.setAngle(snapped);
    // The angle is set through sine and cosine: the axes come back exact.
    const QPointF end = drawn.p2();
    const auto exact = [](qreal value, qreal reference) {
        return std::abs(value - reference) < 1e-6 ? reference : value;
    };
    drawn.setP2(QPointF(exact(end.x(), from.x()), exact(end.y(), from.y())));
    return drawn;
}

QRectF box(const QPointF &from, const QPointF &to, bool constrained)
{
    QPointF corner = to;
    if (constrained) {
        const QPointF drag = to - from;
        const qreal side = std::max(std::abs(drag.x()), std::abs(drag.y()));
        // The side goes the way of the drag on each axis: -30 across and 10 down gives -30 and 30.
        corner = from + QPointF(drag.x() < 0 ? -side : side, drag.y() < 0 ? -side : side);
    }
    return QRectF(from, corner).normalized();
}

Arrow arrow(const QLineF &line, qreal penWidth)
{
    // Width 2 gives a head 12 long, width 5 one of 20; on a line only 7 long it is cut to 7 and
    // the shaft shrinks to a point.
    const qreal length = std::min(line.length(), std::max<qreal>(12, penWidth * 4));
    const qreal halfWidth = std::max<qreal>(5, penWidth * 1.6);
    Arrow shape;
    if (line.length() == 0) {
        shape.shaft = line;
        return shape;
    }
    // A unit vector; the division relies on the return above for a line of no length.
    const QPointF along = (line.p2() - line.p1()) / line.length();
    const QPointF across(-along.y(), along.x());
    const QPointF base = line.p2() - along * length;
    shape.shaft = QLineF(line.p1(), base);
    shape.head << line.p2() << base + across * halfWidth << base - across * halfWidth;
    return shape;
}

} // namespace ShapeGeometry
