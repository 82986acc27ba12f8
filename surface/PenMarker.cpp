#include "PenMarker.h"

#include <QPainter>
#include <QPainterPath>

PenMarker::PenMarker(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("钢笔"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(14, 14);
}

void PenMarker::paintEvent(QPaintEvent *)
{
    if (m_nib.isNull() || !qFuzzyCompare(m_nib.devicePixelRatio(), devicePixelRatioF()))
        m_nib = drawNib(devicePixelRatioF());
    QPainter(this).drawImage(0, 0, m_nib);
}

QImage PenMarker::drawNib(qreal devicePixelRatio)
{
    // A nib pointing up-left towards the pointer tip: light body with a dark outline, so it shows
    // on light and dark pictures alike.
    QImage nib(QSize(14, 14) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    nib.setDevicePixelRatio(devicePixelRatio);
    nib.fill(Qt::transparent);
    QPainter painter(&nib);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.moveTo(1, 1);
    outline.lineTo(6, 12);
    outline.lineTo(12, 12);
    outline.lineTo(12, 6);
    outline.closeSubpath();
    painter.setPen(QPen(QColor(20, 20, 20), 1.4));
    painter.setBrush(QColor(255, 214, 64));
    painter.drawPath(outline);
    painter.setBrush(QColor(20, 20, 20));
    painter.drawEllipse(QPointF(4.2, 4.2), 1.2, 1.2);
    return nib;
}
