#include "PenMarker.h"

#include <QPainter>
#include <QPainterPath>

PenMarker::PenMarker(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("钢笔"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(14, 14);
}

void PenMarker::paintEvent(QPaintEvent *)
{
    // A nib pointing up-left towards the pointer tip: light body with a dark outline, so it shows
    // on light and dark pictures alike.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath nib;
    nib.moveTo(1, 1);
    nib.lineTo(6, 12);
    nib.lineTo(12, 12);
    nib.lineTo(12, 6);
    nib.closeSubpath();
    painter.setPen(QPen(QColor(20, 20, 20), 1.4));
    painter.setBrush(QColor(255, 214, 64));
    painter.drawPath(nib);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawEllipse(QPointF(4.2, 4.2), 1.2, 1.2);
}
