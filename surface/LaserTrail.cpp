// SPDX-License-Identifier: GPL-3.0-or-later
#include "LaserTrail.h"

#include <algorithm>

qreal LaserTrail::opacityAt(const Trail &trail, qint64 now)
{
    if (trail.releasedAt < 0)
        return 1;
    // A time before the release counts as the release itself. Released at 1000, a trail has
    // opacity 0.75 at 1250 and 0 from 2000 on.
    const qint64 since = std::max<qint64>(0, now - trail.releasedAt);
    return std::max<qreal>(0, 1 - qreal(since) / fadeMs);
}

void LaserTrail::press(const QPointF &at, qint64 now)
{
    // A press while a trail is held (a release that never came) lets that one fade.
    release(now);
    // Goes last, and the release above ended the one before: only the last trail can be held,
    // which move() and release() rely on.
    m_trails.append({ { at }, -1 });
    keepWithinBounds();
}

void LaserTrail::move(const QPointF &at, qint64)
{
    if (m_trails.isEmpty() || m_trails.last().releasedAt >= 0)
        return;
    QVector<QPointF> &points = m_trails.last().points;
    // A resting pointer adds no points, so it does not use up the shared limit.
    if (points.last() != at)
        points.append(at);
    keepWithinBounds();
}

void LaserTrail::release(qint64 now)
{
    if (!m_trails.isEmpty() && m_trails.last().releasedAt < 0)
        m_trails.last().releasedAt = now;
}

QList<LaserTrail::Piece> LaserTrail::visible(qint64 now) const
{
    QList<Piece> pieces;
    for (const Trail &trail : m_trails) {
        const qreal opacity = opacityAt(trail, now);
        if (opacity > 0)
            pieces.append({ trail.points, opacity });
    }
    return pieces;
}

bool LaserTrail::fading(qint64 now) const
{
    return std::any_of(m_trails.begin(), m_trails.end(),
        [now](const Trail &trail) { return trail.releasedAt >= 0 && opacityAt(trail, now) > 0; });
}

void LaserTrail::forgetFaded(qint64 now)
{
    // A held trail has opacity 1 and so is never dropped here.
    m_trails.erase(std::remove_if(m_trails.begin(), m_trails.end(),
                       [now](const Trail &trail) { return opacityAt(trail, now) <= 0; }),
        m_trails.end());
}

int LaserTrail::pointCount() const
{
    int count = 0;
    for (const Trail &trail : m_trails)
        count += int(trail.points.size());
    return count;
}

QRectF LaserTrail::bounds() const
{
    QRectF area;
    for (const Trail &trail : m_trails) {
        // The tiny size matters: uniting rectangles ignores one with neither width nor height, and
        // the point would be lost.
        for (const QPointF &point : trail.points)
            area |= QRectF(point, QSizeF(0.001, 0.001));
    }
    return area;
}

void LaserTrail::keepWithinBounds()
{
    while (m_trails.size() > maxTrails)
        m_trails.removeFirst();
    int excess = pointCount() - maxPoints;
    // The oldest points go first: the oldest trails, then the start of the one held.
    while (excess > 0 && !m_trails.isEmpty()) {
        QVector<QPointF> &oldest = m_trails.first().points;
        // The last trail left keeps at least one point, since move() reads its last one. With
        // trails of 1 and 4096 points the excess is 1: the first is emptied and removed, the
        // second stays whole.
        const int dropped = std::min<int>(excess, int(oldest.size()) - (m_trails.size() == 1));
        if (dropped <= 0)
            break;
        oldest.remove(0, dropped);
        excess -= dropped;
        if (oldest.isEmpty())
            m_trails.removeFirst();
    }
}
