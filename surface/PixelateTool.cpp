// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelateTool.h"

#include "Document.h"
#include "Pixelation.h"
#include "Shape.h"

PixelateTool::PixelateTool(Document &document) : m_document(document) { }

void PixelateTool::press(const PointerInput &input)
{
    finish();
    m_from = input.at;
    m_last = input.at;
}

void PixelateTool::move(const PointerInput &input)
{
    if (!m_from)
        return;
    m_last = input.at;
    const QRectF area = spanTo(input.at);
    if (area.isEmpty()) {
        m_document.dropLive();
        return;
    }
    // The frame only shows where the blocks will go; it is never a step.
    auto frame = std::make_shared<Shape>(Shape::Kind::Rectangle,
        QLineF(area.topLeft(), area.bottomRight()), QColor(128, 128, 128), 1);
    if (m_document.liveInProgress())
        m_document.replaceLive(std::move(frame));
    else
        m_document.beginLive(std::move(frame));
}

void PixelateTool::release(const PointerInput &input)
{
    if (!m_from)
        return;
    const QRectF area = spanTo(input.at);
    m_from.reset();
    m_document.dropLive();
    if (area.width() < 2 || area.height() < 2)
        return;
    const QRect whole = area.toAlignedRect();
    m_document.add(std::make_shared<Pixelation>(
        QRectF(whole), Pixelation::blocksOf(m_document.render(whole), whole.size())));
}

void PixelateTool::finish()
{
    if (m_from)
        release({ m_last });
}

QRectF PixelateTool::spanTo(const QPointF &at) const
{
    return QRectF(*m_from, at).normalized().intersected(QRectF(QPointF(), m_document.size()));
}
