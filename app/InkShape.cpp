// SPDX-License-Identifier: GPL-3.0-or-later
#include "InkShape.h"

#include "platform/WindowShape.h"
#include "surface/Document.h"

#include <QSet>
#include <utility>

// Keeps a window's shape in step with a document's ink. reset() works out all the ink and forgets
// what was gathered, so the next send() hands over one whole shape. Later sends turn the gathered
// areas into tiles and pass on only each tile's difference from what the window last got.
void InkShape::reset(const Document &document)
{
    m_ink.recompute(document);
    m_changedTiles.clear();
    m_inkChanged = QRegion();
    m_sentWhole = false;
}

void InkShape::send(WindowShape &shape, const Document &document, QPoint at, const QRegion &extras)
{
    // Done before either branch, since the whole shape needs the current ink too. The areas are
    // emptied as they are read.
    for (const QRect &area : std::exchange(m_inkChanged, QRegion()))
        m_changedTiles += m_ink.update(document, area);
    // A layer as large as the screen came or went (the spotlight): a whole shape is fewer
    // requests than every tile of it.
    if (m_sentWhole && extras != m_extras) {
        qint64 changedArea = 0;
        for (const QRect &area : m_extras.xored(extras))
            changedArea += qint64(area.width()) * area.height();
        constexpr qint64 manyTiles = 16LL * InkRegion::tileSize * InkRegion::tileSize;
        if (changedArea > manyTiles)
            m_sentWhole = false;
    }
    if (!m_sentWhole) {
        m_wholeShape = m_ink.region().translated(at) + extras;
        shape.showOnly(m_wholeShape);
        // Older parts would be taken for the window's present state in place of the new whole
        // shape.
        m_sentParts.clear();
        m_sentWhole = true;
    } else {
        sendChangedTiles(shape, at, extras);
    }
    // Kept only now: sendChangedTiles() compares the new extras with the old.
    m_extras = extras;
    m_changedTiles.clear();
}

void InkShape::sendChangedTiles(WindowShape &shape, QPoint at, const QRegion &extras)
{
    QList<QRect> tiles = m_changedTiles;
    if (extras != m_extras) {
        // Old and new extras both count, so vacated places are cleared. With `at` (10, 20), extras
        // at (110, 70) touch the ink's tile at (100, 50).
        for (const QRect &area : m_extras + extras)
            tiles += InkRegion::tilesOf(area.translated(-at));
    }
    QSet<QPair<int, int>> done;
    for (const QRect &tile : std::as_const(tiles)) {
        if (done.contains({ tile.x(), tile.y() }))
            continue;
        done.insert({ tile.x(), tile.y() });
        const QRect inWindow = tile.translated(at);
        const QRegion part = m_ink.partIn(tile).translated(at) + (extras & inWindow);
        const auto sent = m_sentParts.find({ tile.x(), tile.y() });
        // A tile not sent since the whole shape is compared with its piece of that shape.
        const QRegion before = sent != m_sentParts.end() ? *sent : m_wholeShape & inWindow;
        // Only what changed: what is shaped in anew is painted anew too.
        shape.change(before - part, part - before);
        m_sentParts.insert({ tile.x(), tile.y() }, part);
    }
    shape.flush();
}
