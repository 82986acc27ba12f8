// SPDX-License-Identifier: GPL-3.0-or-later
#include "PenMarker.h"

#include "ToolIcons.h"

#include <QPainter>

// Shows the current tool as a small badge, drawn into an image once and then copied to the widget
// on each paint. A change of tool only drops the image; the next paint draws it again.
PenMarker::PenMarker(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("钢笔"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(side, side);
}

void PenMarker::showTool(ToolKind kind)
{
    if (kind == m_tool)
        return;
    m_tool = kind;
    m_badge = QImage();
    update();
}

void PenMarker::paintEvent(QPaintEvent *)
{
    // The badge is also stale when the pixel ratio differs, as after a move to a screen of another
    // scale; the old image would look blurred there.
    if (m_badge.isNull() || !qFuzzyCompare(m_badge.devicePixelRatio(), devicePixelRatioF()))
        m_badge = drawBadge(m_tool, devicePixelRatioF());
    QPainter(this).drawImage(0, 0, m_badge);
}

// The image has side times the ratio in pixels, 27 for 18 at 1.5, while the painter still works in
// the 18 logical units.
QImage PenMarker::drawBadge(ToolKind kind, qreal devicePixelRatio)
{
    // The glyph on a light round badge with a dark rim: it shows on light and dark pictures alike.
    QImage badge(QSize(side, side) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    badge.setDevicePixelRatio(devicePixelRatio);
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 20, 20, 200), 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    // The half-unit inset lets the rim, 1 wide and centred on the edge, fill 0 to 1 and 17 to 18
    // without being cut off.
    painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), 4, 4);
    painter.translate(1, 1);
    ToolIcons::paintGlyph(painter, kind);
    return badge;
}
