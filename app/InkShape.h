// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface/InkRegion.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRegion>

class Document;
class WindowShape;

// The shape of a window that follows the ink of a see-through document: sent whole once, then
// only for the tiles that changed, so that a pen motion sends its own few rectangles and not the
// thousands all the ink is made of.
class InkShape
{
public:
    // Starts from all of the document's ink, to be sent whole.
    void reset(const Document &document);
    // The window's shape was set otherwise meanwhile: the next send is whole.
    void sendWholeNext() { m_sentWhole = false; }
    // Read from the document at the next send.
    void inkChanged(const QRect &area) { m_inkChanged += area; }
    // Brings `shape` up to date: the ink with its origin at `at` in the window, and `extras`
    // (what shows over the ink, in the window's coordinates).
    void send(WindowShape &shape, const Document &document, QPoint at, const QRegion &extras);

private:
    void sendChangedTiles(WindowShape &shape, QPoint at, const QRegion &extras);

    InkRegion m_ink;
    QRegion m_inkChanged; // since the last send
    QList<QRect> m_changedTiles; // of the ink, since the last send
    QRegion m_extras; // as sent last
    bool m_sentWhole = false; // since the last reset or sendWholeNext
    QRegion m_wholeShape; // as it was sent then
    QHash<QPair<int, int>, QRegion> m_sentParts; // each tile's part sent since
};
