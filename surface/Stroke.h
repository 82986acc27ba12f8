// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Item.h"

#include <QVector>

// A free-hand stroke through the pointer samples: a dot where it starts, then smooth curves that
// pass through the midpoints between samples (each sample the control point of one quadratic
// piece), so that the corners of a fast stroke stay round. Each piece is known as soon as its
// sample arrives, except the last stretch up to the final sample, drawn when the stroke ends.
// Pieces are drawn one by one, so that a stroke painted as the pointer moves and the same stroke
// painted again after an undo and redo are the same pixels.
class Stroke : public Item
{
public:
    enum class Look {
        Ink, // opaque, in the stroke's colour
        Highlight, // translucent; where it crosses itself it is no darker
        Eraser, // takes drawn pixels away, down to the picture
    };

    Stroke(const QColor &colour, qreal width, Look look = Look::Ink);

    // Adds a sample drawn at this width; returns the index of the piece that it completes.
    int add(const QPointF &point, qreal width);
    int add(const QPointF &point) { return add(point, m_width); }
    // Ends the stroke; returns the index of its last piece, or -1 when it has none to add.
    int finish();
    int pieceCount() const;
    const QVector<QPointF> &points() const { return m_points; }
    QColor colour() const { return m_colour; }
    qreal width() const { return m_width; }
    Look look() const { return m_look; }

    void paintPiece(QPainter &painter, int index) const;
    QRectF pieceBounds(int index) const;
    void paint(QPainter &painter) const override;
    QRectF bounds() const override { return m_bounds; }
    QRectF outline() const override;
    bool selectable() const override { return m_look != Look::Eraser; }
    std::shared_ptr<const Item> placed(const QTransform &transform) const override;
    std::shared_ptr<const Item> recoloured(const QColor &colour) const override;
    std::shared_ptr<const Item> withPenWidth(int penWidth) const override;
    // The width a stroke of this look has at a pen width, and its colour for a pen colour.
    static qreal widthFor(Look look, int penWidth);
    static QColor colourFor(Look look, const QColor &penColour);
    size_t bytes() const override
    {
        return 128 + size_t(m_points.capacity()) * sizeof(QPointF)
            + size_t(m_widths.capacity()) * sizeof(qreal);
    }

private:
    struct Piece
    {
        QPointF start;
        QPointF control; // equals start for a straight piece
        QPointF end;
        qreal width;
        bool curved;
    };
    Piece piece(int index) const;
    void drawPiece(QPainter &painter, const Piece &shape, const QColor &colour) const;
    void paintHighlight(QPainter &painter) const;
    // The same samples, each mapped and its width scaled, in another colour.
    std::shared_ptr<const Item> copy(
        const QTransform &transform, qreal widthScale, const QColor &colour) const;

    QColor m_colour;
    qreal m_width;
    Look m_look;
    QVector<QPointF> m_points;
    QVector<qreal> m_widths;
    bool m_finished = false;
    QRectF m_bounds;
};
