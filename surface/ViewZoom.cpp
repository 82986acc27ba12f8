// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewZoom.h"

#include <QtGlobal>

// Keeps the zoom within its limits: a new size also goes through zoomAround, with the same factor,
// so that the origin is bounded again.
void ViewZoom::setViewSize(const QSizeF &size)
{
    m_size = size;
    zoomAround(m_factor, QPointF());
}

void ViewZoom::zoomAround(qreal factor, const QPointF &viewPoint)
{
    const QPointF anchor = toDocument(viewPoint);
    m_factor = qBound<qreal>(1, factor, maximum);
    const QPointF origin = anchor - viewPoint / m_factor;
    // The view never shows beyond the document's edges.
    const QSizeF shown = m_size / m_factor;
    m_origin = QPointF(qBound<qreal>(0, origin.x(), m_size.width() - shown.width()),
        qBound<qreal>(0, origin.y(), m_size.height() - shown.height()));
}

QRectF ViewZoom::toDocument(const QRectF &viewArea) const
{
    return QRectF(toDocument(viewArea.topLeft()), viewArea.size() / m_factor);
}

QRectF ViewZoom::toView(const QRectF &documentArea) const
{
    return QRectF(toView(documentArea.topLeft()), documentArea.size() * m_factor);
}
