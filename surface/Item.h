#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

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
    // About what the item takes in memory.
    virtual size_t bytes() const { return 128; }
};

// Pixels put down as they are, replacing what was there (a copy from a surface).
class Patch : public Item
{
public:
    // The image's device pixel ratio says how large it is on the surface.
    Patch(const QPointF &at, const QImage &pixels);
    void paint(QPainter &painter) const override;
    QRectF bounds() const override;
    size_t bytes() const override { return 128 + size_t(m_pixels.sizeInBytes()); }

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
