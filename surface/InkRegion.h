// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QRegion>

class Document;

// Where a see-through document shows something (ink, a page): the shape a window takes when no
// compositing manager blends it over the desktop. Kept in square tiles and brought up to date
// tile by tile as the document changes, so that a pen motion costs its own few pixels, not the
// thousands of rectangles all the ink is made of.
class InkRegion
{
public:
    // Pixels at least this opaque belong to the shape; fainter edges are left to the desktop.
    static constexpr int opaqueEnough = 128;
    static constexpr int tileSize = 128;

    void recompute(const Document &document);
    // Returns the tiles (their areas) whose part changed.
    QList<QRect> update(const Document &document, const QRectF &area);
    // All of the shape, or its part in one tile.
    QRegion region() const;
    QRegion partIn(const QRect &tile) const;
    // The tiles an area touches.
    static QList<QRect> tilesOf(const QRect &area);

private:
    static quint64 keyOf(const QRect &tile);
    QHash<quint64, QRegion> m_tiles;
};
