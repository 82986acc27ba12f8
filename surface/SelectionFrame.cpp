// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectionFrame.h"

#include "SelectionRules.h"
#include "ViewZoom.h"

#include <QEvent>
#include <QPainter>

// Paints the selection's frames, corner handles and rubber band on a see-through widget laid over
// the surface. showSelection stores what it is given in document coordinates, and the zoom is
// applied afresh whenever the lines are painted or measured; only the region covered last is kept
// in view pixels. That region and the new one are repainted together, so old lines go as new ones
// come. reach has to cover whatever paintEvent draws, and linesRegion follows the same layout more
// tightly, so the three change together.
SelectionFrame::SelectionFrame(const ViewZoom &zoom, QWidget *surface)
    : QWidget(surface), m_zoom(zoom)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(surface->rect());
    surface->installEventFilter(this);
    show();
}

bool SelectionFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void SelectionFrame::showSelection(const ItemList &selection, const QRectF &band)
{
    m_frames.clear();
    for (const auto &item : selection)
        m_frames.push_back(item->bounds());
    m_all = SelectionRules::frameOf(selection);
    // A band dragged up or to the left has negative sides, which isEmpty takes for empty: unless
    // normalized it would not be drawn.
    m_band = band.normalized();
    const QRegion now = reach();
    // The old region is joined in before m_shown is overwritten; otherwise the last frames would
    // stay on screen.
    update(m_shown | now);
    m_shown = now;
    emit changed();
}

std::vector<QRect> SelectionFrame::outlines() const
{
    std::vector<QRect> drawn;
    for (const QRectF &frame : m_frames)
        drawn.push_back(m_zoom.toView(frame).toRect());
    // With a single item the frame round all is that item's own, so it is left out here as in
    // paintEvent.
    if (!m_all.isEmpty() && m_frames.size() > 1)
        drawn.push_back(m_zoom.toView(m_all).toRect());
    if (!m_band.isEmpty())
        drawn.push_back(m_zoom.toView(m_band).toRect());
    return drawn;
}

// The lines are 3 pixels wide with their light edge; each handle a square.
QRegion SelectionFrame::linesRegion() const
{
    QRegion lines;
    for (const QRect &frame : outlines()) {
        // A band of two pixels on either side of the edge: a frame 100 wide gives 104 outside and
        // a hole of 96. At 4 pixels or fewer across no hole is left, and the whole rectangle
        // counts.
        const QRect outer = frame.adjusted(-2, -2, 2, 2);
        const QRect inner = frame.adjusted(2, 2, -2, -2);
        lines |= inner.isValid() ? QRegion(outer) - QRegion(inner) : QRegion(outer);
    }
    if (!m_all.isEmpty()) {
        for (SelectionRules::Corner corner :
            { SelectionRules::Corner::TopLeft, SelectionRules::Corner::TopRight,
                SelectionRules::Corner::BottomLeft, SelectionRules::Corner::BottomRight }) {
            const QPoint at = m_zoom.toView(SelectionRules::pointOf(m_all, corner)).toPoint();
            // With a handle side of 9 this starts 5 pixels before the corner and is 11 wide, a
            // pixel to spare all round the handle.
            lines |= QRect(at - QPoint(handleSide / 2 + 1, handleSide / 2 + 1),
                QSize(handleSide + 2, handleSide + 2));
        }
    }
    return lines;
}

// Where the frames, the handles and the band paint, in view pixels, lines and handles included.
QRegion SelectionFrame::reach() const
{
    const int margin = handleSide;
    QRegion region;
    const auto add = [&](const QRectF &area) {
        const QRect view = m_zoom.toView(area).toAlignedRect();
        region |= view.adjusted(-margin, -margin, margin, margin);
    };
    // Each frame's edges only: a large item's inside needs no repaint.
    const auto outline = [&](const QRectF &area) {
        const QRect view
            = m_zoom.toView(area).toAlignedRect().adjusted(-margin, -margin, margin, margin);
        // The view rectangle has already grown by one margin, so two come off to put the hole a
        // margin inside the edge: 100 wide becomes 118 outside and 82 inside. The inward halves of
        // the handles fit in that border.
        const QRect inner = view.adjusted(2 * margin, 2 * margin, -2 * margin, -2 * margin);
        region |= inner.isValid() ? QRegion(view) - QRegion(inner) : QRegion(view);
    };
    for (const QRectF &frame : m_frames)
        outline(frame);
    if (!m_all.isEmpty())
        outline(m_all);
    // The band is filled, not just outlined, so its whole area is repainted.
    if (!m_band.isEmpty())
        add(m_band);
    return region;
}

void SelectionFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Dark dashes over a light line: the frame shows on any picture.
    const auto frameLine = [&](const QRectF &area, qreal width) {
        const QRectF view = m_zoom.toView(area);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(255, 255, 255, 230), width + 2));
        painter.drawRect(view);
        painter.setPen(QPen(QColor(20, 90, 200), width, Qt::DashLine));
        painter.drawRect(view);
    };
    for (const QRectF &frame : m_frames)
        frameLine(frame, 1);
    if (!m_all.isEmpty()) {
        if (m_frames.size() > 1)
            frameLine(m_all, 1);
        // Set after frameLine, which leaves a dashed pen and no brush behind.
        painter.setPen(QPen(QColor(20, 90, 200), 1));
        painter.setBrush(Qt::white);
        for (SelectionRules::Corner corner :
            { SelectionRules::Corner::TopLeft, SelectionRules::Corner::TopRight,
                SelectionRules::Corner::BottomLeft, SelectionRules::Corner::BottomRight }) {
            const QPointF at = m_zoom.toView(SelectionRules::pointOf(m_all, corner));
            // One less than the side, as the one-pixel outline adds half a pixel at each edge.
            painter.drawRect(QRectF(at - QPointF(handleSide / 2.0, handleSide / 2.0),
                QSizeF(handleSide - 1, handleSide - 1)));
        }
    }
    if (!m_band.isEmpty()) {
        const QRectF view = m_zoom.toView(m_band);
        painter.fillRect(view, QColor(20, 90, 200, 40));
        frameLine(m_band, 1);
    }
}
