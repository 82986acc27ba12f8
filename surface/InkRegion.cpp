// SPDX-License-Identifier: GPL-3.0-or-later
#include "InkRegion.h"

#include "Document.h"

#include <QImage>
#include <cmath>
#include <vector>

namespace {

// The runs of opaque enough pixels, row by row, in logical coordinates from the image's corner.
QRegion opaquePart(const QImage &shown)
{
    const qreal ratio = shown.devicePixelRatio();
    // Without an alpha channel every pixel is opaque, so one rectangle does and no row is scanned.
    if (!shown.hasAlphaChannel())
        return QRect(QPoint(0, 0), (QSizeF(shown.size()) / ratio).toSize());
    std::vector<QRect> runs;
    for (int y = 0; y < shown.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
        int x = 0;
        while (x < shown.width()) {
            while (x < shown.width() && qAlpha(row[x]) < InkRegion::opaqueEnough)
                ++x;
            const int start = x;
            while (x < shown.width() && qAlpha(row[x]) >= InkRegion::opaqueEnough)
                ++x;
            if (x > start)
                runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion region;
    // setRects() needs rectangles sorted by row, then column, that neither overlap nor touch side
    // by side. The scan yields just that, but only while a pixel is a logical unit.
    if (ratio == 1) {
        region.setRects(runs.data(), int(runs.size()));
        return region;
    }
    for (const QRect &run : runs) {
        // Rounded outwards, so that a run never vanishes: at ratio 2, pixels 3 to 6 of row 5
        // become columns 1 to 3 of row 2. Such rectangles can overlap, hence the union one by one.
        const QPoint from(int(std::floor(run.left() / ratio)), int(std::floor(run.top() / ratio)));
        const QPoint to(
            int(std::ceil((run.right() + 1) / ratio)), int(std::ceil((run.bottom() + 1) / ratio)));
        region += QRect(from, to - QPoint(1, 1));
    }
    return region;
}

int tileFloor(int coordinate)
{
    // Rounds down below zero too: -5 gives -128, where an integer division would give 0.
    return int(std::floor(coordinate / double(InkRegion::tileSize))) * InkRegion::tileSize;
}

} // namespace

quint64 InkRegion::keyOf(const QRect &tile)
{
    // The inner cast keeps a negative y from spreading its sign bits over the half that holds x.
    return quint64(quint32(tile.x())) << 32 | quint32(tile.y());
}

QList<QRect> InkRegion::tilesOf(const QRect &area)
{
    QList<QRect> tiles;
    if (area.isEmpty())
        return tiles;
    for (int y = tileFloor(area.top()); y <= area.bottom(); y += tileSize)
        for (int x = tileFloor(area.left()); x <= area.right(); x += tileSize)
            tiles.append(QRect(x, y, tileSize, tileSize));
    return tiles;
}

void InkRegion::recompute(const Document &document)
{
    m_tiles.clear();
    update(document, document.drawnArea());
}

QList<QRect> InkRegion::update(const Document &document, const QRectF &area)
{
    const QRect bounds(QPoint(0, 0), document.size());
    const QRect changed = area.toAlignedRect();
    const QList<QRect> tiles = tilesOf(changed);
    for (const QRect &tile : tiles) {
        const quint64 key = keyOf(tile);
        // What the tile held outside the changed area stays; inside, it is cut out first, so that
        // ink taken away leaves the shape.
        QRegion part = m_tiles.value(key) - changed;
        const QRect within = changed & tile & bounds;
        // The rendered picture starts at the corner of `within`, so its region is moved back
        // there. Cutting by the tile drops what the outward rounding added beyond it.
        if (!within.isEmpty())
            part += opaquePart(document.render(within)).translated(within.topLeft()) & tile;
        if (part.isEmpty())
            m_tiles.remove(key);
        else
            m_tiles.insert(key, part);
    }
    // Includes touched tiles whose part came out the same.
    return tiles;
}

QRegion InkRegion::region() const
{
    QRegion all;
    for (const QRegion &part : m_tiles)
        all += part;
    return all;
}

QRegion InkRegion::partIn(const QRect &tile) const
{
    // The key is the tile's corner, so only rectangles as tilesOf() makes them find their part; a
    // tile without ink gives an empty region.
    return m_tiles.value(keyOf(tile));
}
