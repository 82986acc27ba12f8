// SPDX-License-Identifier: GPL-3.0-or-later
#include "Spotlight.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

// Darkens the surface with a child widget filled by a radial gradient that is clear round its
// centre. follow and changeRadius keep the centre and radius up to date even while it is hidden,
// but repaint and emit changed only while it is visible. Both take the circle's area before and
// after the change, so the old circle darkens again as the new one clears.
Spotlight::Spotlight(QWidget *surface) : QWidget(surface)
{
    setObjectName(QStringLiteral("聚光灯"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(surface->rect());
    surface->installEventFilter(this);
    hide();
}

void Spotlight::follow(const QPointF &at)
{
    if (at == m_centre)
        return;
    const QRect was = circleArea();
    m_centre = at;
    if (isVisible()) {
        update(was.united(circleArea()));
        emit changed();
    }
}

void Spotlight::changeRadius(int steps)
{
    const QRect was = circleArea();
    m_radius = radiusAfter(m_radius, steps);
    if (isVisible()) {
        update(was.united(circleArea()));
        emit changed();
    }
}

int Spotlight::radiusAfter(int radius, int steps)
{
    // From 120, three steps give 180; from 590, one step stops at 600.
    return qBound(smallest, radius + steps * radiusStep, largest);
}

bool Spotlight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only watched: returning false lets the surface handle its own resize.
    return false;
}

void Spotlight::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Bright in the middle, a soft edge over the outer fifth, dark beyond.
    QRadialGradient light(m_centre, m_radius);
    light.setColorAt(0, Qt::transparent);
    light.setColorAt(0.8, Qt::transparent);
    light.setColorAt(1, QColor(0, 0, 0, darkness));
    // Past the radius the last colour carries on, which is what darkens the rest of the widget.
    light.setSpread(QGradient::PadSpread);
    painter.fillRect(event->rect(), light);
}

QRegion Spotlight::shapedRegion() const
{
    // Within the soft edge: past it the dark is nearly whole anyway.
    const qreal inner = m_radius * 0.9;
    const QRect circle
        = QRectF(m_centre - QPointF(inner, inner), QSizeF(2 * inner, 2 * inner)).toAlignedRect();
    return QRegion(rect()) - QRegion(circle, QRegion::Ellipse);
}

QRect Spotlight::circleArea() const
{
    return QRectF(m_centre - QPointF(m_radius, m_radius), QSizeF(2 * m_radius, 2 * m_radius))
        .toAlignedRect()
        .adjusted(-2, -2, 2, 2);
}
