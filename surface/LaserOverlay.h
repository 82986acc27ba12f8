// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LaserTrail.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class PenSettings;

// Shows the laser pointer's trails over the drawing surface, in the pen colour with a soft glow,
// and lets them fade. It lies over its parent, takes no input, and is never in a save: the
// drawing does not hold it. Shown only while there are trails; repaints only while a trail
// fades, and only where trails are.
class LaserOverlay : public QWidget
{
    Q_OBJECT
public:
    LaserOverlay(PenSettings &pen, QWidget *surface);

    // In the overlay's own coordinates.
    void press(const QPointF &at);
    void move(const QPointF &at);
    void release();
    // Where the trails' bright cores show now, in the overlay's coordinates: what a window that
    // cannot blend the glow over the desktop shows of them.
    QRegion coreRegion() const;

signals:
    // What the trails show changed.
    void trailsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Hidden with its window (drawing mode switched off), the trails are gone at once.
    void hideEvent(QHideEvent *event) override;

private:
    void tick();
    void repaintTrails();
    qreal glowWidth() const;

    PenSettings &m_pen;
    LaserTrail m_trail;
    QElapsedTimer m_clock;
    QTimer m_fade;
    QRect m_painted; // where the trails were last drawn
    QPointF m_last; // the held trail's end
};
