#pragma once

#include <QRectF>
#include <QRegion>

class Document;

// Where a see-through document shows something (ink, a page): the shape a window takes when no
// compositing manager blends it over the desktop. Kept up to date area by area as the document
// changes, so that a pen motion costs only its own few pixels.
class InkRegion
{
public:
    // Pixels at least this opaque belong to the shape; fainter edges are left to the desktop.
    static constexpr int opaqueEnough = 128;

    void recompute(const Document &document);
    void update(const Document &document, const QRectF &area);
    const QRegion &region() const { return m_region; }

private:
    QRegion m_region;
};
