// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Item.h"

#include <QVector>

// A calligraphic stroke of a slanted nib: the nib is the line from (x, y) to (x + s, y + s) at the
// pointer, and the stroke is the ribbon it sweeps, filled between successive positions so that
// fast motion leaves no gaps, with edges 3 pixels wide so that motion along the nib still shows.
class NibStroke : public Item
{
public:
    static constexpr qreal edgeWidth = 3;

    NibStroke(const QColor &colour, qreal slant);

    // Adds a nib position; returns the index of the piece that ends there.
    int add(const QPointF &point);
    void paintPiece(QPainter &painter, int index) const;
    QRectF pieceBounds(int index) const;
    void paint(QPainter &painter) const override;
    QRectF bounds() const override { return m_bounds; }
    QRectF outline() const override;
    std::shared_ptr<const Item> placed(const QTransform &transform) const override;
    std::shared_ptr<const Item> recoloured(const QColor &colour) const override;
    std::shared_ptr<const Item> withPenWidth(int penWidth) const override;
    size_t bytes() const override { return 128 + size_t(m_points.capacity()) * sizeof(QPointF); }

private:
    QPolygonF sweep(int index) const;
    std::shared_ptr<const Item> copy(
        const QTransform &transform, qreal slant, const QColor &colour) const;

    QColor m_colour;
    QPointF m_slant;
    QVector<QPointF> m_points;
    QRectF m_bounds;
};
