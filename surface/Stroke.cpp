// SPDX-License-Identifier: GPL-3.0-or-later
#include "Stroke.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>

namespace {

// Keeps a freehand line as samples, each with its own width, and draws it as a chain of pieces
// that meet halfway between samples. add and finish return the index of the piece they complete,
// so paintPiece can draw just that one while the stroke grows, and they widen m_bounds to match.
// piece works each piece out from the samples, and drawPiece draws it. Changes of place, colour or
// width go through copy, which replays the samples into a new stroke. A highlight is painted by
// way of a sheet of its own.
QPointF midpoint(const QPointF &a, const QPointF &b)
{
    return (a + b) / 2;
}

} // namespace

Stroke::Stroke(const QColor &colour, qreal width, Look look)
    : m_colour(colour), m_width(width), m_look(look)
{ }

qreal Stroke::widthFor(Look look, int penWidth)
{
    switch (look) {
    case Look::Ink:
        return penWidth;
    case Look::Highlight:
        // Pen width 2 gives 12, the least, and 5 gives 20.
        return std::max(12, penWidth * 4);
    case Look::Eraser:
        return std::max(16, penWidth * 4);
    }
    return penWidth;
}

QColor Stroke::colourFor(Look look, const QColor &penColour)
{
    QColor colour = penColour;
    if (look == Look::Highlight)
        colour.setAlpha(96);
    return colour;
}

std::shared_ptr<const Item> Stroke::copy(
    const QTransform &transform, qreal widthScale, const QColor &colour) const
{
    auto made = std::make_shared<Stroke>(colour, m_width * widthScale, m_look);
    // Going through add works the bounds out anew from the mapped points. The transform does not
    // touch the widths; only widthScale does.
    for (int i = 0; i < m_points.size(); ++i)
        made->add(transform.map(m_points[i]), m_widths[i] * widthScale);
    // A stroke still being drawn gives a copy that is unfinished too.
    if (m_finished)
        made->finish();
    return made;
}

// The pieces' curves stay within their samples' extent.
QRectF Stroke::outline() const
{
    if (m_points.isEmpty())
        return QRectF();
    // Starts from the first sample, so that the origin is not drawn into the extent.
    QPointF least = m_points.front(), most = m_points.front();
    for (const QPointF &point : m_points) {
        least = QPointF(std::min(least.x(), point.x()), std::min(least.y(), point.y()));
        most = QPointF(std::max(most.x(), point.x()), std::max(most.y(), point.y()));
    }
    return QRectF(least, most);
}

std::shared_ptr<const Item> Stroke::placed(const QTransform &transform) const
{
    return copy(transform, 1, m_colour);
}

std::shared_ptr<const Item> Stroke::recoloured(const QColor &colour) const
{
    QColor kept = colour;
    // The opacity comes from the look, not the pen, so a highlight stays translucent. It is put
    // back before the comparison, or the same pen colour would count as a change.
    kept.setAlpha(m_colour.alpha());
    if (kept == m_colour)
        return nullptr;
    return copy(QTransform(), 1, kept);
}

// Pressure made parts thinner than the pen: they keep their share of the new width.
std::shared_ptr<const Item> Stroke::withPenWidth(int penWidth) const
{
    // Widths are compared as the look makes them: a highlight going from pen 2 to 3 is 12 both
    // times, so nothing changes. A width of zero would be divided by below.
    if (m_width <= 0 || widthFor(m_look, penWidth) == m_width)
        return nullptr;
    return copy(QTransform(), widthFor(m_look, penWidth) / m_width, m_colour);
}

int Stroke::add(const QPointF &point, qreal width)
{
    m_points.append(point);
    m_widths.append(width);
    const int index = int(m_points.size()) - 1;
    // Both lists must have the new sample by now, since piece reads them.
    m_bounds |= pieceBounds(index);
    return index;
}

int Stroke::finish()
{
    // -1 means there is no further piece: a single sample is already whole as its dot, and a
    // second call adds nothing.
    if (m_finished || m_points.size() < 2) {
        m_finished = true;
        return -1;
    }
    m_finished = true;
    // One past the last sample, the index by which piece knows the closing stretch.
    const int index = int(m_points.size());
    m_bounds |= pieceBounds(index);
    return index;
}

int Stroke::pieceCount() const
{
    // Three samples make three pieces, and a fourth once finished.
    return int(m_points.size()) + (m_finished && m_points.size() >= 2 ? 1 : 0);
}

Stroke::Piece Stroke::piece(int index) const
{
    const int last = int(m_points.size()) - 1;
    // A line of no length, which the round cap turns into a dot.
    if (index == 0)
        return { m_points[0], m_points[0], m_points[0], m_widths[0], false };
    // Needs two samples at least, or the index below would be negative; finish and pieceCount
    // offer this piece only then.
    if (index > last) {
        // The last stretch: from the last midpoint straight to the final sample.
        const QPointF from = midpoint(m_points[last - 1], m_points[last]);
        return { from, from, m_points[last], m_widths[last], false };
    }
    const QPointF end = midpoint(m_points[index - 1], m_points[index]);
    const qreal width = (m_widths[index - 1] + m_widths[index]) / 2;
    // No midpoint comes before this piece, so it runs straight from the first sample to the first
    // midpoint.
    if (index == 1)
        return { m_points[0], m_points[0], end, width, false };
    // From midpoint to midpoint with the sample between as control: samples at 0, 10 and 20 give a
    // curve from 5 to 15 pulled towards 10. Neighbouring pieces share the midpoint and the
    // direction there, so the joint is smooth.
    const QPointF start = midpoint(m_points[index - 2], m_points[index - 1]);
    return { start, m_points[index - 1], end, width, true };
}

void Stroke::drawPiece(QPainter &painter, const Piece &shape, const QColor &colour) const
{
    painter.setPen(QPen(colour, shape.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    if (!shape.curved) {
        painter.drawLine(shape.start, shape.end);
        return;
    }
    QPainterPath path(shape.start);
    path.quadTo(shape.control, shape.end);
    painter.drawPath(path);
}

void Stroke::paintPiece(QPainter &painter, int index) const
{
    if (m_look == Look::Eraser) {
        painter.save();
        // Clear wipes whatever lies under the piece, so the black is never seen. The painter is
        // restored so that later drawing does not erase as well.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        drawPiece(painter, piece(index), Qt::black);
        painter.restore();
        return;
    }
    drawPiece(painter, piece(index), m_colour);
}

QRectF Stroke::pieceBounds(int index) const
{
    const Piece shape = piece(index);
    // A quadratic piece stays inside the triangle of its points; half the width for the round
    // ends, and two pixels more for antialiasing.
    const qreal margin = shape.width / 2 + 2;
    const qreal left = std::min({ shape.start.x(), shape.control.x(), shape.end.x() });
    const qreal right = std::max({ shape.start.x(), shape.control.x(), shape.end.x() });
    const qreal top = std::min({ shape.start.y(), shape.control.y(), shape.end.y() });
    const qreal bottom = std::max({ shape.start.y(), shape.control.y(), shape.end.y() });
    return QRectF(QPointF(left, top), QPointF(right, bottom))
        .adjusted(-margin, -margin, margin, margin);
}

void Stroke::paint(QPainter &painter) const
{
    if (m_look == Look::Highlight) {
        paintHighlight(painter);
        return;
    }
    for (int i = 0; i < pieceCount(); ++i)
        paintPiece(painter, i);
}

// The pieces go down opaque on a sheet of their own, and the sheet goes on the picture once,
// translucent: where the stroke overlaps itself it is no darker than anywhere else.
void Stroke::paintHighlight(QPainter &painter) const
{
    QRectF area = m_bounds;
    // Within a clip only the part to be repainted gets a sheet, however long the stroke.
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    if (area.isEmpty())
        return;
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Rounded outwards to whole device pixels, with the origin worked back from the result so that
    // the sheet sits on the pixel grid. At ratio 1.5 an area starting at 11 begins at 16.5, the
    // sheet at 16 and the origin at about 10.67.
    const QRect device = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect();
    QImage sheet(device.size(), QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::transparent);
    const QPointF origin = QPointF(device.topLeft()) / ratio;
    {
        // The block ends this painter before the sheet is drawn on the picture.
        QPainter sheetPainter(&sheet);
        sheetPainter.setRenderHint(QPainter::Antialiasing);
        sheetPainter.translate(-origin);
        QColor opaque = m_colour;
        opaque.setAlpha(255);
        const QRectF wanted(origin, QSizeF(device.size()) / ratio);
        for (int i = 0; i < pieceCount(); ++i) {
            // Pieces that miss the sheet are skipped, which keeps small repaints of a long stroke
            // cheap.
            if (pieceBounds(i).intersects(wanted))
                drawPiece(sheetPainter, piece(i), opaque);
        }
    }
    painter.save();
    // The colour's alpha comes in here, once for the whole sheet; 96 is an opacity of about 0.38.
    painter.setOpacity(m_colour.alphaF());
    painter.drawImage(origin, sheet);
    painter.restore();
}
