#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QPainter;

// Something drawn on the picture. Items paint themselves in the surface's logical coordinates;
// the painter they are given decides the resolution.
class Item
{
public:
    virtual ~Item() = default;
    virtual void paint(QPainter &painter) const = 0;
    // Everything paint() may touch, antialiased edges included.
    virtual QRectF bounds() const = 0;
};

// A free-hand stroke: a dot where it starts, then one straight segment per pointer sample, in one
// colour and width with round ends. Drawn segment by segment, so that a stroke painted while the
// pointer moves and the same stroke painted again after an undo and redo are the same pixels.
class Stroke : public Item
{
public:
    Stroke(const QColor &colour, qreal width);

    // Adds a sample; returns the index of the segment that ends there.
    int add(const QPointF &point);
    int segmentCount() const { return int(m_points.size()); }
    const QVector<QPointF> &points() const { return m_points; }
    QColor colour() const { return m_colour; }
    qreal width() const { return m_width; }

    void paintSegment(QPainter &painter, int index) const;
    QRectF segmentBounds(int index) const;
    void paint(QPainter &painter) const override;
    QRectF bounds() const override { return m_bounds; }

private:
    QPointF segmentStart(int index) const;

    QColor m_colour;
    qreal m_width;
    QVector<QPointF> m_points;
    QRectF m_bounds;
};

// Pixels put down as they are, replacing what was there (a copy from a surface).
class Patch : public Item
{
public:
    // The image's device pixel ratio says how large it is on the surface.
    Patch(const QPointF &at, const QImage &pixels);
    void paint(QPainter &painter) const override;
    QRectF bounds() const override;

private:
    QPointF m_at;
    QImage m_pixels;
};

// A rectangle wiped back to the picture underneath.
class Erase : public Item
{
public:
    explicit Erase(const QRectF &area);
    void paint(QPainter &painter) const override;
    QRectF bounds() const override { return m_area; }

private:
    QRectF m_area;
};
