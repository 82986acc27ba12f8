// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// How the drawing surface looks at its document: magnified by a factor from 1 to 8, with the
// document point `origin` at the view's top-left corner. Zooming around a point of the view keeps
// the document point under it in place, as far as the document's edges allow.
class ViewZoom
{
public:
    static constexpr qreal maximum = 8;

    void setViewSize(const QSizeF &size);
    qreal factor() const { return m_factor; }
    QPointF origin() const { return m_origin; }
    bool isZoomed() const { return m_factor > 1; }

    void zoomAround(qreal factor, const QPointF &viewPoint);

    QPointF toDocument(const QPointF &viewPoint) const { return m_origin + viewPoint / m_factor; }
    QPointF toView(const QPointF &documentPoint) const
    {
        return (documentPoint - m_origin) * m_factor;
    }
    QRectF toDocument(const QRectF &viewArea) const;
    QRectF toView(const QRectF &documentArea) const;

private:
    QSizeF m_size;
    qreal m_factor = 1;
    QPointF m_origin;
};
