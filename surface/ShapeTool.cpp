#include "ShapeTool.h"

#include "Canvas.h"
#include "ShapeGeometry.h"

ShapeTool::ShapeTool(Canvas &surface, Shape::Kind kind) : m_surface(surface), m_kind(kind) { }

QLineF ShapeTool::span(Shape::Kind kind, const QPointF &from, const QPointF &to, bool constrained)
{
    if (kind == Shape::Kind::Line || kind == Shape::Kind::Arrow)
        return ShapeGeometry::line(from, to, constrained);
    const QRectF box = ShapeGeometry::box(from, to, constrained);
    return QLineF(box.topLeft(), box.bottomRight());
}

void ShapeTool::press(const PointerInput &input)
{
    finish();
    m_from = input.at;
    m_last = input;
}

void ShapeTool::move(const PointerInput &input)
{
    if (!m_from)
        return;
    m_last = input;
    show(input);
}

void ShapeTool::release(const PointerInput &input)
{
    if (!m_from)
        return;
    m_last = input;
    show(input);
    m_surface.document().endLive();
    m_from.reset();
}

void ShapeTool::finish()
{
    if (m_from)
        release(m_last);
}

void ShapeTool::show(const PointerInput &input)
{
    Document &document = m_surface.document();
    const QLineF span
        = ShapeTool::span(m_kind, *m_from, input.at, input.modifiers.testFlag(Qt::ShiftModifier));
    if (span.p1() == span.p2()) {
        // Back at the press point: nothing to show, and nothing left if released here.
        document.dropLive();
        return;
    }
    auto shape = std::make_shared<Shape>(
        m_kind, span, document.ink(m_surface.penColour()), m_surface.penWidth());
    if (document.liveInProgress())
        document.replaceLive(std::move(shape));
    else {
        document.beginLive(shape);
        document.redrawLive(shape->bounds());
    }
}
