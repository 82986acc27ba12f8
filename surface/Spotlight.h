// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRegion>
#include <QWidget>

// S: the screen darkens but for a soft bright circle around the pointer, which follows it. Like
// the laser it is a pointer, not ink: it lies over the drawing surface, takes no input, and is
// never in the drawing, so never an undo step, a save or a copy.
class Spotlight : public QWidget
{
    Q_OBJECT
public:
    explicit Spotlight(QWidget *surface);

    static constexpr int smallest = 40;
    static constexpr int largest = 600;
    static constexpr int initialRadius = 120;
    static constexpr int radiusStep = 20;
    // How dark the rest of the screen goes.
    static constexpr int darkness = 170;

    // In the surface's own (view) coordinates.
    void follow(const QPointF &at);
    QPointF centre() const { return m_centre; }
    // Larger for a positive number of steps, smaller for a negative one, within its bounds.
    void changeRadius(int steps);
    int radius() const { return m_radius; }
    // The radius after `steps` from `radius`.
    static int radiusAfter(int radius, int steps);
    // What it covers where nothing can be blended (a window shaped to what shows): all but the
    // bright circle, which the desktop shows through.
    QRegion shapedRegion() const;

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect circleArea() const;

    QPointF m_centre;
    int m_radius = initialRadius;
};
