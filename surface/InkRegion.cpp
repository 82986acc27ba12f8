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
    if (ratio == 1) {
        region.setRects(runs.data(), int(runs.size()));
        return region;
    }
    for (const QRect &run : runs) {
        const QPoint from(int(std::floor(run.left() / ratio)), int(std::floor(run.top() / ratio)));
        const QPoint to(
            int(std::ceil((run.right() + 1) / ratio)), int(std::ceil((run.bottom() + 1) / ratio)));
        region += QRect(from, to - QPoint(1, 1));
    }
    return region;
}

} // namespace

void InkRegion::recompute(const Document &document)
{
    m_region = QRegion();
    update(document, QRectF(QPointF(0, 0), QSizeF(document.size())));
}

void InkRegion::update(const Document &document, const QRectF &area)
{
    const QRect within = area.toAlignedRect() & QRect(QPoint(0, 0), document.size());
    m_region -= area.toAlignedRect();
    if (within.isEmpty())
        return;
    m_region += opaquePart(document.render(within)).translated(within.topLeft());
}
