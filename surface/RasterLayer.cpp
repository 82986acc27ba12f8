// SPDX-License-Identifier: GPL-3.0-or-later
#include "RasterLayer.h"

#include <QPainter>
#include <cmath>
#include <cstring>

// Keeps the drawn pixels in one image, divided into 16-pixel tiles so that what lay under an item
// can be recorded and put back. Painting first runs touch, which allocates the image if needed,
// copies tiles into the record and marks them, and then paintWithin; a copy made after the
// painting would hold the new item too. Restoring leaves the marks set, so a marked tile may well
// be transparent.
size_t UnderRecord::bytes() const
{
    // A full tile that held pixels counts 16 * 16 * 4 + 200 = 1224 bytes, an empty one 200.
    size_t total = 0;
    for (const auto &tile : m_tiles)
        // The image's own header and the map's node beside the pixels.
        total += size_t(tile.second.sizeInBytes()) + 200;
    return total;
}

// Rounded up so that the last partial pixel is covered: 1367 by 769 at 1.25 gives 1709 by 962.
QSize RasterLayer::deviceSizeOf(const QSize &logical, qreal devicePixelRatio)
{
    return QSize(int(std::ceil(logical.width() * devicePixelRatio)),
        int(std::ceil(logical.height() * devicePixelRatio)));
}

void RasterLayer::setSize(const QSize &logical, qreal devicePixelRatio)
{
    setSize(logical, devicePixelRatio, deviceSizeOf(logical, devicePixelRatio));
}

void RasterLayer::setSize(const QSize &, qreal devicePixelRatio, const QSize &wanted)
{
    m_wantedSize = wanted;
    // While pixels are held at the same ratio, each side can only grow: 1920 by 1080 asked to
    // become 1280 by 1440 turns into 1920 by 1440. With no pixels, or at a new ratio, the wanted
    // size is taken as it is.
    const QSize device = m_image.isNull() || devicePixelRatio != m_ratio
        ? wanted
        : wanted.expandedTo(m_deviceSize);
    if (device == m_deviceSize && devicePixelRatio == m_ratio)
        return;
    const QImage old = m_image;
    m_deviceSize = device;
    m_ratio = devicePixelRatio;
    // An empty layer stops here with just the new size noted; the memory waits for the first
    // paint.
    m_image = QImage();
    if (!old.isNull()) {
        // What is drawn keeps its place.
        allocate();
        // allocate cleared the marks, and the old picture may put pixels in any tile. A tile left
        // unmarked would be recorded as empty and lose its pixels at an undo.
        m_touched.fill(true);
        m_touchedArea = QRect(QPoint(0, 0), m_deviceSize);
        QPainter painter(&m_image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, old);
    }
}

void RasterLayer::allocate()
{
    m_image = QImage(m_deviceSize, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(m_ratio);
    m_image.fill(Qt::transparent);
    // Rounded up so that a partial tile at the edge counts: a width of 1709 gives 107 columns, the
    // last one 13 pixels wide.
    m_columns = (m_deviceSize.width() + tileSize - 1) / tileSize;
    const int rows = (m_deviceSize.height() + tileSize - 1) / tileSize;
    m_touched = QBitArray(m_columns * rows);
    m_touchedArea = QRect();
}

// Rounds outward, so partly covered pixels are included: at ratio 1.5, logical 10 to 15 is 15 to
// 22.5, which takes pixels 15 to 22.
QRect RasterLayer::toDevice(const QRectF &logical) const
{
    const QRectF scaled(logical.topLeft() * m_ratio, logical.size() * m_ratio);
    return scaled.toAlignedRect() & QRect(QPoint(0, 0), m_deviceSize);
}

// The column is in the upper 16 bits and the row in the lower: column 3, row 2 gives the tile at
// (48, 32). Tiles at the right and bottom edges are cut to the layer.
QRect RasterLayer::tileRect(quint32 key) const
{
    const QRect tile(int(key >> 16) * tileSize, int(key & 0xffff) * tileSize, tileSize, tileSize);
    return tile & QRect(QPoint(0, 0), m_deviceSize);
}

void RasterLayer::paint(
    const QRectF &reach, UnderRecord *record, const std::function<void(QPainter &)> &painting)
{
    const QRect area = toDevice(reach);
    if (area.isEmpty())
        return;
    touch(area, record);
    paintWithin(area, painting);
}

void RasterLayer::repaint(const QRect &wanted, const std::function<void(QPainter &)> &painting)
{
    const QRect area = wanted & QRect(QPoint(0, 0), m_deviceSize);
    if (area.isEmpty() || m_image.isNull())
        return;
    touch(area, nullptr);
    // Zero bytes are transparent pixels in this format. Without the clearing, translucent items
    // and smoothed edges would be blended over their old selves and grow darker.
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::memset(m_image.scanLine(y) + area.left() * 4, 0, size_t(area.width()) * 4);
    paintWithin(area, painting);
}

void RasterLayer::touch(const QRect &area, UnderRecord *record)
{
    if (m_image.isNull())
        allocate();
    for (int row = area.top() / tileSize; row <= area.bottom() / tileSize; ++row) {
        for (int column = area.left() / tileSize; column <= area.right() / tileSize; ++column) {
            const int index = tileIndex(column, row);
            const quint32 key = keyOf(column, row);
            // A tile already in the record keeps its first copy, so an item painted in several
            // steps still records what was there before all of them. This test must come before
            // the mark is set.
            if (record && record->m_tiles.find(key) == record->m_tiles.end())
                record->m_tiles.emplace(
                    key, m_touched.testBit(index) ? m_image.copy(tileRect(key)) : QImage());
            m_touched.setBit(index);
        }
    }
    // Widens the bounds to whole tiles: pixels 20 to 40 take in 16 to 47, cut to the layer.
    const int top = area.top() / tileSize * tileSize, left = area.left() / tileSize * tileSize;
    m_touchedArea |= QRect(QPoint(left, top),
                         QPoint((area.right() / tileSize + 1) * tileSize - 1,
                             (area.bottom() / tileSize + 1) * tileSize - 1))
        & QRect(QPoint(0, 0), m_deviceSize);
}

void RasterLayer::paintWithin(const QRect &area, const std::function<void(QPainter &)> &painting)
{
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image carries the device ratio, so its painter works in logical units and the clip is
    // divided back to them.
    painter.setClipRect(QRectF(QPointF(area.topLeft()) / m_ratio, QSizeF(area.size()) / m_ratio));
    painting(painter);
}

// Copies row by row, since a line of the layer is longer than a line of the tile. A null image
// clears the tile.
void RasterLayer::restoreTile(quint32 key, const QImage &pixels)
{
    const QRect tile = tileRect(key);
    for (int y = 0; y < tile.height(); ++y) {
        auto *row = m_image.scanLine(tile.top() + y) + tile.left() * 4;
        if (pixels.isNull())
            std::memset(row, 0, size_t(tile.width()) * 4);
        else
            std::memcpy(row, pixels.constScanLine(y), size_t(tile.width()) * 4);
    }
}

void RasterLayer::restore(const UnderRecord &record)
{
    if (m_image.isNull())
        return;
    for (const auto &[key, pixels] : record.m_tiles)
        restoreTile(key, pixels);
}

QRectF RasterLayer::restore(const UnderRecord &record, const QRectF &area)
{
    const QRect device = toDevice(area);
    if (m_image.isNull() || device.isEmpty())
        return QRectF();
    // Tiles are put back whole, so the result can reach beyond the area asked for. It is the
    // bounding rectangle of the restored tiles, and empty when the record has none there.
    QRect restored;
    for (int row = device.top() / tileSize; row <= device.bottom() / tileSize; ++row) {
        for (int column = device.left() / tileSize; column <= device.right() / tileSize; ++column) {
            const auto found = record.m_tiles.find(keyOf(column, row));
            if (found == record.m_tiles.end())
                continue;
            restoreTile(found->first, found->second);
            restored |= tileRect(found->first);
        }
    }
    return QRectF(QPointF(restored.topLeft()) / m_ratio, QSizeF(restored.size()) / m_ratio);
}

QImage RasterLayer::take()
{
    QImage pixels = m_image;
    m_image = QImage();
    m_touched = QBitArray();
    m_touchedArea = QRect();
    // A larger size was held only for the pixels now handed over.
    m_deviceSize = m_wantedSize;
    return pixels;
}
