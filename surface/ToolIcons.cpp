// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolIcons.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace ToolIcons {

namespace {

// Draws icons as vector shapes on a grid of 16 by 16 units. paintGlyph sets the pen and an empty
// brush, picks the shape for a kind and puts the painter's state back; the icon functions pass
// their drawing to drawnIcon, which scales the grid to each pixmap. The shape helpers rely on the
// pen set before them for their lines, so one that needs another pen saves and restores the
// painter around it.
const QColor light(255, 214, 64);

// The colour of the lines, as the painter's pen has it.
QColor ink(const QPainter &painter)
{
    // This is the line colour only while the caller's pen is in place, not after a helper has set
    // its own.
    return painter.pen().color();
}

void nib(QPainter &painter)
{
    QPainterPath outline;
    outline.moveTo(2, 2);
    outline.lineTo(7, 14);
    outline.lineTo(14, 14);
    outline.lineTo(14, 7);
    outline.closeSubpath();
    painter.setBrush(light);
    painter.drawPath(outline);
    painter.setBrush(ink(painter));
    painter.drawEllipse(QPointF(5.5, 5.5), 1.2, 1.2);
}

void arrow(QPainter &painter)
{
    // The shaft ends at (10, 6), just past the middle of the head's base at (9.25, 6.75), so the
    // filled head covers its end and no gap shows.
    painter.drawLine(QPointF(2.5, 13.5), QPointF(10, 6));
    painter.setBrush(ink(painter));
    painter.drawPolygon(QPolygonF({ QPointF(14, 2), QPointF(7, 4.5), QPointF(11.5, 9) }));
}

void letter(QPainter &painter)
{
    painter.setBrush(ink(painter));
    painter.drawRect(QRectF(3, 2.5, 10, 2));
    painter.drawRect(QRectF(7, 2.5, 2, 11));
}

void highlighter(QPainter &painter)
{
    painter.save();
    // The flat cap keeps the band within x 1 to 15; a round one would add 3 units at both ends and
    // leave the grid.
    painter.setPen(QPen(QColor(250, 210, 0, 200), 6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(1, 11), QPointF(15, 11));
    painter.restore();
    painter.setBrush(light);
    painter.drawPolygon(
        QPolygonF({ QPointF(5, 9), QPointF(11, 2), QPointF(14, 5), QPointF(8, 11) }));
}

void eraser(QPainter &painter)
{
    painter.setBrush(QColor(240, 240, 240));
    painter.drawPolygon(
        QPolygonF({ QPointF(2, 10), QPointF(9, 3), QPointF(14, 8), QPointF(7, 15) }));
    // The coloured half shares two corners with the body, and its other two are midpoints of the
    // long sides: (5.5, 6.5) lies halfway between (2, 10) and (9, 3).
    painter.setBrush(QColor(230, 90, 110));
    painter.drawPolygon(
        QPolygonF({ QPointF(2, 10), QPointF(5.5, 6.5), QPointF(10.5, 11.5), QPointF(7, 15) }));
}

void slantedNib(QPainter &painter)
{
    painter.setBrush(ink(painter));
    painter.drawPolygon(
        QPolygonF({ QPointF(1, 10), QPointF(5, 14), QPointF(15, 6), QPointF(11, 2) }));
}

void laser(QPainter &painter)
{
    painter.save();
    painter.setPen(QPen(QColor(230, 40, 40, 90), 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(2.5, 13.5), QPointF(9.5, 6.5));
    painter.restore();
    painter.drawLine(QPointF(2.5, 13.5), QPointF(9.5, 6.5));
    painter.setBrush(QColor(230, 40, 40));
    // The beam ends about 2.8 units from this centre, just inside the radius of 3, so the disc,
    // drawn last, covers its tip.
    painter.drawEllipse(QPointF(11.5, 4.5), 3, 3);
}

// A numbered disc: a red one with a white 1.
void badge(QPainter &painter)
{
    painter.setBrush(QColor(215, 35, 35));
    painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    painter.save();
    painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({ QPointF(6.5, 6), QPointF(8.5, 4.5), QPointF(8.5, 11.5) }));
    painter.restore();
}

// Blocks of a mosaic in two tones, framed.
void mosaic(QPainter &painter)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    const QColor tones[] = { QColor(70, 110, 200), QColor(150, 185, 235) };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // Neighbours differ in tone: row 1, column 2 gives 3 % 2 = 1, the lighter one.
            painter.setBrush(tones[(row + column) % 2]);
            painter.drawRect(QRectF(2 + column * 4, 2 + row * 4, 4, 4));
        }
    // This brings back the brush as well as the pen. With the last block's brush still set, the
    // frame would be filled and hide the mosaic.
    painter.restore();
    painter.drawRect(QRectF(2, 2, 12, 12));
}

// The pointer over a dashed frame: picking up what was drawn.
void pointer(QPainter &painter)
{
    painter.save();
    QPen dashed = painter.pen();
    dashed.setWidthF(1.2);
    // Dashes count in pen widths: 2 * 1.2 = 2.4 units drawn, then 1.92 left open, which the round
    // caps narrow further.
    dashed.setDashPattern({ 2, 1.6 });
    painter.setPen(dashed);
    painter.drawRect(QRectF(1.5, 1.5, 9, 9));
    painter.restore();
    painter.setBrush(light);
    painter.drawPolygon(
        QPolygonF({ QPointF(6, 6), QPointF(14.5, 9.5), QPointF(10.5, 10.5), QPointF(9.5, 14.5) }));
}

} // namespace

void paintGlyph(QPainter &painter, ToolKind kind, const QColor &lines)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(lines, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Plain shapes such as the rectangle and ellipse stay hollow, whatever brush the caller had
    // set.
    painter.setBrush(Qt::NoBrush);
    // There is no default: a kind without a case of its own draws nothing.
    switch (kind) {
    case ToolKind::Pen:
        nib(painter);
        break;
    case ToolKind::Line:
        painter.drawLine(QPointF(2.5, 13.5), QPointF(13.5, 2.5));
        break;
    case ToolKind::Arrow:
        arrow(painter);
        break;
    case ToolKind::Rectangle:
        painter.drawRect(QRectF(2.5, 3.5, 11, 9));
        break;
    case ToolKind::Ellipse:
        painter.drawEllipse(QRectF(1.5, 3.5, 13, 9));
        break;
    case ToolKind::Text:
        letter(painter);
        break;
    case ToolKind::Highlighter:
        highlighter(painter);
        break;
    case ToolKind::Eraser:
        eraser(painter);
        break;
    case ToolKind::Nib:
        slantedNib(painter);
        break;
    case ToolKind::Laser:
        laser(painter);
        break;
    case ToolKind::Badge:
        badge(painter);
        break;
    case ToolKind::Pixelate:
        mosaic(painter);
        break;
    case ToolKind::Select:
        pointer(painter);
        break;
    }
    painter.restore();
}

namespace {

QIcon drawnIcon(const QColor &lines, const std::function<void(QPainter &)> &glyph)
{
    QIcon made;
    // Both sizes are drawn from the shapes, not stretched from one picture: at 32 the scale is 2
    // and a 1.6 pen comes out 3.2 pixels wide.
    for (const int size : { 16, 32 }) {
        QPixmap pixmap(size, size);
        // A new pixmap's contents are undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.scale(size / 16.0, size / 16.0);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(lines, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        glyph(painter);
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        made.addPixmap(pixmap);
    }
    return made;
}

} // namespace

QIcon icon(ToolKind kind, const QColor &lines)
{
    return drawnIcon(lines, [kind, lines](QPainter &painter) { paintGlyph(painter, kind, lines); });
}

QIcon liveIcon(const QColor &lines)
{
    // A screen with a moving picture on it.
    return drawnIcon(lines, [](QPainter &painter) {
        painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 9), 1.5, 1.5);
        painter.drawLine(QPointF(5.5, 14.5), QPointF(10.5, 14.5));
        painter.setBrush(QColor(40, 170, 80));
        painter.drawPolygon(QPolygonF({ QPointF(6.5, 4.5), QPointF(10.5, 7), QPointF(6.5, 9.5) }));
    });
}

QIcon clickThroughIcon(const QColor &lines)
{
    // A pointer going through a pane.
    return drawnIcon(lines, [](QPainter &painter) {
        painter.save();
        painter.setPen(QPen(QColor(120, 120, 120), 1.2, Qt::DashLine));
        painter.drawLine(QPointF(1.5, 8.5), QPointF(14.5, 8.5));
        // The pointer's outline needs the line pen again, not the pane's grey dashes.
        painter.restore();
        painter.setBrush(Qt::white);
        painter.drawPolygon(QPolygonF({ QPointF(5, 1.5), QPointF(5, 14), QPointF(8, 11),
            QPointF(10.5, 15), QPointF(12, 14), QPointF(9.5, 10.5), QPointF(13, 10) }));
    });
}

QIcon spotlightIcon(const QColor &lines)
{
    // A bright disc on a dark pane.
    return drawnIcon(lines, [](QPainter &painter) {
        painter.setBrush(QColor(40, 40, 40));
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
        painter.setBrush(QColor(255, 236, 150));
        // No restore is needed: the disc is the last shape and this painter ends after it.
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(8, 8), 4.2, 4.2);
    });
}

QIcon fadingIcon(const QColor &lines)
{
    // A stroke that fades along its way.
    return drawnIcon(lines, [lines](QPainter &painter) {
        for (int part = 0; part < 3; ++part) {
            QColor shade = lines;
            // The three parts get alpha 1.0, 0.65 and 0.3, in place of any alpha the line colour
            // had.
            shade.setAlphaF(1.0 - part * 0.35);
            painter.setPen(QPen(shade, 2.2, Qt::SolidLine, Qt::RoundCap));
            // Parts lie about 1.4 units apart, and round caps of radius 1.1 close that gap, so
            // they read as one stroke.
            painter.drawLine(QPointF(2.5 + part * 4, 12 - part * 3.5),
                QPointF(5.5 + part * 4, 9.5 - part * 3.5));
        }
    });
}

} // namespace ToolIcons
