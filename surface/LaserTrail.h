// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QVector>

// The laser pointer's trails: what a drag leaves, whole while the button is held, then fading out
// over a second after the release. Never part of the drawing. Times are in milliseconds on any
// steady clock. Bounded: a trail keeps its newest points, and the oldest fading trails go first.
class LaserTrail
{
public:
    static constexpr qint64 fadeMs = 1000;
    static constexpr int maxPoints = 4096; // in all trails together
    static constexpr int maxTrails = 16;

    struct Piece
    {
        QVector<QPointF> points;
        qreal opacity = 1; // 1 while held, down to 0 at the end of the fade
    };

    void press(const QPointF &at, qint64 now);
    void move(const QPointF &at, qint64 now);
    void release(qint64 now);

    // What to draw at this time; faded trails are gone from it.
    QList<Piece> visible(qint64 now) const;
    // Whether what is drawn changes with time alone: a trail is fading.
    bool fading(qint64 now) const;
    // Drops the trails that have faded.
    void forgetFaded(qint64 now);
    int pointCount() const;
    // Where the trails lie, all of them.
    QRectF bounds() const;

private:
    struct Trail
    {
        QVector<QPointF> points;
        qint64 releasedAt = -1; // held while -1
    };
    static qreal opacityAt(const Trail &trail, qint64 now);
    void keepWithinBounds();

    QList<Trail> m_trails;
};
