// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>

// Where a figure lies for a drag from `from` to `to`. With Shift held (`constrained`), a line
// keeps to the nearest multiple of 45 degrees with the drag's length along it, and a rectangle or
// ellipse becomes a square or circle whose side is the drag's larger extent, grown from the press
// point towards the pointer.
namespace ShapeGeometry {

QLineF line(const QPointF &from, const QPointF &to, bool constrained);
QRectF box(const QPointF &from, const QPointF &to, bool constrained);

struct Arrow
{
    QLineF shaft; // ends where the head begins, so the shaft's cap never pokes through the tip
    QPolygonF head; // a filled triangle with its tip at the line's end
};
// The head grows with the pen width, and is never longer than the line.
Arrow arrow(const QLineF &line, qreal penWidth);

} // namespace ShapeGeometry
