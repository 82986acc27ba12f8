// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBitArray>
#include <QImage>
#include <QRectF>
#include <functional>
#include <unordered_map>

class QPainter;

// What lay under an item in the layer before it was painted: each tile it touched, kept as pixels
// or known to have been empty. Restoring it takes the item away again, so an undo costs the size
// of the item, not of the history. Tiles that were empty, the usual case, cost nothing.
class UnderRecord
{
public:
    size_t bytes() const;

private:
    friend class RasterLayer;
    std::unordered_map<quint32, QImage> m_tiles; // a null image: the tile was empty
};

// The drawn items' pixels at device resolution, transparent where nothing is drawn. Memory is
// taken on the first paint and given back when the layer is emptied.
class RasterLayer
{
public:
    static constexpr int tileSize = 16;

    void setSize(const QSize &logical, qreal devicePixelRatio);
    // A smaller size keeps the pixels beyond it while any are held: a monitor unplugged and
    // plugged in again shows what was drawn on it.
    // At a fractional scale the logical size is a rounded one, and its device size may be a pixel
    // more than the screen has: the screen's own device size, when known, is taken instead.
    void setSize(const QSize &logical, qreal devicePixelRatio, const QSize &deviceSize);
    static QSize deviceSizeOf(const QSize &logical, qreal devicePixelRatio);
    qreal devicePixelRatio() const { return m_ratio; }
    QSize deviceSize() const { return m_deviceSize; }
    bool isEmpty() const { return m_image.isNull(); }
    const QImage &image() const { return m_image; }
    // Where pixels may be held (device pixels): outside it the layer is wholly transparent.
    QRect touchedArea() const { return m_touchedArea; }
    // The device pixels that a logical area touches, within the layer.
    QRect toDevice(const QRectF &logical) const;

    // Runs the painting function with a painter in logical coordinates; `reach` bounds what it
    // paints. With a record, what lay under is kept in it first, once per tile.
    void paint(
        const QRectF &reach, UnderRecord *record, const std::function<void(QPainter &)> &painting);
    // Paints the device area anew: what the layer held there goes, and the painting function
    // draws it again, clipped to the area, so that everything else stays as it is.
    void repaint(const QRect &area, const std::function<void(QPainter &)> &painting);
    void restore(const UnderRecord &record);
    // Restores only the record's tiles that meet the area; returns the logical area they cover.
    QRectF restore(const UnderRecord &record, const QRectF &area);
    // Hands over all pixels and leaves the layer empty.
    QImage take();

private:
    void allocate();
    // Marks the area's tiles as holding pixels, keeping what they held in the record first.
    void touch(const QRect &area, UnderRecord *record);
    void paintWithin(const QRect &area, const std::function<void(QPainter &)> &painting);
    void restoreTile(quint32 key, const QImage &pixels);
    quint32 keyOf(int column, int row) const { return quint32(column) << 16 | quint32(row); }
    QRect tileRect(quint32 key) const;
    int tileIndex(int column, int row) const { return row * m_columns + column; }

    // What the layer covers: the size it was given, or more while it holds pixels drawn where a
    // larger desktop was.
    QSize m_deviceSize;
    QSize m_wantedSize;
    qreal m_ratio = 1;
    QImage m_image;
    int m_columns = 0;
    QBitArray m_touched; // tiles that may hold pixels
    QRect m_touchedArea; // their bounds
};
