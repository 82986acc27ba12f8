// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidthPreview.h"

#include "surface/PenSettings.h"

#include <QPainter>

WidthPreview::WidthPreview(const PenSettings &pen, QWidget *parent) : QWidget(parent), m_pen(pen)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&pen, &PenSettings::widthChanged, this, qOverload<>(&QWidget::update));
}

void WidthPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, m_pen.width(), Qt::SolidLine, Qt::FlatCap));
    // From far below the strip, so the slightly slanted bar crosses its whole height.
    painter.drawLine(QPointF(40, 330), QPointF(44, -10));
}
