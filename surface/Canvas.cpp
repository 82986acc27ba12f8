// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QVariantAnimation>
#include <QWheelEvent>

// Shows a document in a widget and reports pointer events as signals in document coordinates. A
// change in the document comes back through its changed signal, is mapped through the zoom to a
// view area and ends in paintEvent. The zoom belongs to the view alone and leaves the document's
// pixels as they are. The document has to match the widget's size and pixel ratio, so it is fitted
// on resize, on show and at each non-const access.
Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    // Without tracking, Qt sends moves only while a button is held.
    setMouseTracking(true);
    // Every pixel is painted by paintEvent, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_document, &Document::changed, this, [this](const QRectF &area) {
        // Rounded outwards and widened by a pixel, so that no edge of a magnified change stays
        // stale.
        update(m_zoom.toView(area).toAlignedRect().adjusted(-1, -1, 1, 1));
    });
    m_zoomAnimation = new QVariantAnimation(this);
    m_zoomAnimation->setDuration(120);
    m_zoomAnimation->setEasingCurve(QEasingCurve::OutCubic);
}

void Canvas::zoomAround(qreal factor, const QPointF &viewPoint)
{
    // A running animation would pull the zoom back to its own course at the next frame.
    m_zoomAnimation->stop();
    m_zoom.zoomAround(factor, viewPoint);
    update();
}

qreal Canvas::zoomTarget() const
{
    // A caller adding a notch during the animation builds on where it will end, not on the factor
    // of the current frame.
    return m_zoomAnimation->state() == QAbstractAnimation::Running
        ? m_zoomAnimation->endValue().toReal()
        : m_zoom.factor();
}

void Canvas::zoomSmoothly(qreal factor, const QPointF &viewPoint)
{
    m_zoomAnimation->stop();
    // Drops the connection of the last run, whose lambda holds an older view point; otherwise each
    // frame would zoom around both points.
    m_zoomAnimation->disconnect(this);
    m_zoomAnimation->setStartValue(m_zoom.factor());
    m_zoomAnimation->setEndValue(qBound<qreal>(1, factor, ViewZoom::maximum));
    connect(m_zoomAnimation, &QVariantAnimation::valueChanged, this,
        [this, viewPoint](const QVariant &value) {
            m_zoom.zoomAround(value.toReal(), viewPoint);
            update();
        });
    m_zoomAnimation->start();
}

Document &Canvas::document()
{
    fitDocument();
    return m_document;
}

void Canvas::clear()
{
    document().clear();
}

QImage Canvas::shownImage(const QRect &region)
{
    // The zoom plays no part here: the region is cut to the widget and rendered from the document
    // unmagnified.
    return document().render(region & rect());
}

void Canvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The top-level window decides, not this widget: in an opaque one the document writes
    // see-through ink without blending its soft edges.
    const auto window = this->window()->testAttribute(Qt::WA_TranslucentBackground)
        ? Document::Window::Translucent
        : Document::Window::Opaque;
    if (!m_zoom.isZoomed()) {
        for (const QRect &area : event->region())
            m_document.paint(painter, area, window);
        return;
    }
    // Magnified: the document's pixels drawn larger, as a magnifying glass shows them.
    QTransform view;
    // Together these put a document point p at (p - origin) * factor: with factor 2 and origin
    // (100, 50), the point (110, 60) lands at (20, 20).
    view.scale(m_zoom.factor(), m_zoom.factor());
    view.translate(-m_zoom.origin().x(), -m_zoom.origin().y());
    for (const QRect &area : event->region()) {
        painter.save();
        // Set before the transform, since the area is in view coordinates. It also cuts off what
        // the outward rounding of the document area below would paint beyond it.
        painter.setClipRect(area);
        painter.setTransform(view);
        const QRect shown = m_zoom.toDocument(QRectF(area)).toAlignedRect() & rect();
        m_document.paint(painter, shown, window);
        painter.restore();
    }
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    // A mouse has no pressure to report, so it counts as full pressure, 1.
    if (event->button() == Qt::LeftButton)
        emit pressed({ m_zoom.toDocument(event->position()), 1, event->modifiers() });
    else if (event->button() == Qt::RightButton)
        emit menuRequested(event->globalPosition().toPoint());
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit released({ m_zoom.toDocument(event->position()), 1, event->modifiers() });
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    // Sent whether or not a button is down, so a receiver must keep track of the press itself.
    emit moved({ m_zoom.toDocument(event->position()), 1, event->modifiers() });
}

void Canvas::tabletEvent(QTabletEvent *event)
{
    // A pen on a tablet: its pressure counts. Accepted, so no mouse event follows for it.
    const PointerInput input { m_zoom.toDocument(event->position()), event->pressure(),
        event->modifiers() };
    switch (event->type()) {
    case QEvent::TabletPress:
        if (event->button() != Qt::LeftButton)
            return;
        emit pressed(input);
        break;
    case QEvent::TabletMove:
        emit moved(input);
        break;
    case QEvent::TabletRelease:
        if (event->button() != Qt::LeftButton)
            return;
        emit released(input);
        break;
    default:
        return;
    }
    event->accept();
}

void Canvas::wheelEvent(QWheelEvent *event)
{
    // Qt counts 120 to a wheel notch; finer devices send less, so 30 gives a quarter step. A
    // purely sideways turn gives 0 and is not reported.
    const qreal steps = event->angleDelta().y() / 120.0;
    if (steps != 0)
        emit wheelTurned(steps, event->modifiers(), event->position());
}

void Canvas::resizeEvent(QResizeEvent *)
{
    fitDocument();
    m_zoom.setViewSize(size());
}

void Canvas::showEvent(QShowEvent *)
{
    // The screen, and so the device pixel ratio, is known for certain once the window shows.
    fitDocument();
}

void Canvas::fitDocument()
{
    // Cheap to call often: setSize returns at once when neither the size nor the ratio has
    // changed.
    m_document.setSize(size(), devicePixelRatioF());
}
