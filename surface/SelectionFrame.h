// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Document.h"

#include <QRegion>
#include <QWidget>

class ViewZoom;

// Shows what the select tool holds over the drawing surface: a frame round each selected item,
// one round them all with a handle at each corner, and the rubber band while it is dragged. It
// lies over its parent, takes no input, and is never in a save or a copy: the drawing does not
// hold it. It repaints only where it showed and shows now.
class SelectionFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int handleSide = 9;

    SelectionFrame(const ViewZoom &zoom, QWidget *surface);

    // In document coordinates.
    void showSelection(const ItemList &selection, const QRectF &band);
    // Where its lines and handles paint, for a window shaped to what shows.
    QRegion linesRegion() const;

signals:
    void changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRegion reach() const;
    std::vector<QRect> outlines() const; // every frame drawn, in view pixels

    const ViewZoom &m_zoom;
    std::vector<QRectF> m_frames; // each item's, in document coordinates
    QRectF m_all;
    QRectF m_band;
    QRegion m_shown; // where it painted last, in its own coordinates
};
