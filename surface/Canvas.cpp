#include "Canvas.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Every pixel is painted by paintEvent, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_document, &Document::changed, this,
        [this](const QRectF &area) { update(area.toAlignedRect()); });
}

Document &Canvas::document()
{
    fitDocument();
    return m_document;
}

const Document &Canvas::document() const
{
    fitDocument();
    return m_document;
}

void Canvas::clear()
{
    document().clear();
}

void Canvas::clear(const QRect &region)
{
    const QRect area = region.normalized() & rect();
    if (!area.isEmpty())
        document().add(std::make_shared<Erase>(area));
}

void Canvas::drawLine(const QPoint &from, const QPoint &to)
{
    Document &drawn = document();
    drawn.beginStroke(m_penColour, m_penWidth);
    drawn.extendStroke(from);
    drawn.extendStroke(to);
    drawn.endStroke();
}

void Canvas::copy(const QRect &source, Canvas &destination, const QPoint &at, CopyMode mode) const
{
    // What lies outside either surface is dropped, on both sides alike.
    const QRect wanted = source.normalized();
    const QRect from = wanted & rect();
    const QPoint shift = at - wanted.topLeft();
    const QRect to = from.translated(shift) & destination.rect();
    if (to.isEmpty())
        return;
    // Read completely before anything is written: a copy onto itself sees the old pixels.
    QImage pixels = shownImage(to.translated(-shift));
    // The destination shows its items inverted while it is inverted: they are kept the other way.
    if ((mode == CopyMode::Inverted) != destination.document().isInverted())
        pixels.invertPixels();
    destination.document().add(std::make_shared<Patch>(to.topLeft(), pixels));
}

QImage Canvas::shownImage(const QRect &region) const
{
    return document().render(region & rect());
}

void Canvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (const QRect &area : event->region())
        m_document.paint(painter, area);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(event->position());
    else if (event->button() == Qt::RightButton)
        emit menuRequested(event->globalPosition().toPoint());
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit released(event->position());
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(event->position());
}

void Canvas::resizeEvent(QResizeEvent *)
{
    fitDocument();
}

void Canvas::showEvent(QShowEvent *)
{
    // The screen, and so the device pixel ratio, is known for certain once the window shows.
    fitDocument();
}

void Canvas::fitDocument() const
{
    m_document.setSize(size(), devicePixelRatioF());
}
