// SPDX-License-Identifier: GPL-3.0-or-later
#include "PixelateTool.h"

#include "Document.h"
#include "Pixelation.h"
#include "Shape.h"

#include <QPointer>

// Lets a drag span a rectangle and adds a Pixelation of it to the document at the release. While
// dragging, a grey frame stands in as the live item. The pixels come from the document's own
// rendering or, when it is see-through, from a screen picture that arrives later through a
// callback. The screen function is held by reference, so its owner must keep it alive as long as
// the tool.
PixelateTool::PixelateTool(Document &document, const ScreenPicture &screen)
    : m_document(document), m_screen(screen)
{ }

// A drag still open is completed first, at its last known position.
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
    // A drag straight along one axis spans no area, so a frame shown earlier is taken away until
    // the span has both sides again.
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
    // The span needs m_from, so it is computed before the reset.
    const QRectF area = spanTo(input.at);
    m_from.reset();
    m_document.dropLive();
    if (area.width() < 2 || area.height() < 2)
        return;
    // Rounds outward to whole units: a span from 10.4 to 20.2 becomes 10 to 21.
    pixelate(area.toAlignedRect());
}

void PixelateTool::pixelate(const QRect &area)
{
    const auto fromDocument = [this, area] {
        m_document.add(std::make_shared<Pixelation>(
            QRectF(area), Pixelation::blocksOf(m_document.render(area), area.size())));
    };
    if (!m_document.isSeeThrough() || !m_screen) {
        fromDocument();
        return;
    }
    // The tool may be gone when the picture comes: the document is what it goes to.
    QPointer<Document> document(&m_document);
    // The callback captures the guarded document and the area by value, not the tool, because it
    // may run after this call has returned.
    const bool asked = m_screen([document, area](const QImage &screen) {
        if (!document || screen.isNull())
            return;
        const qreal ratio = document->devicePixelRatio();
        // The picture is in device pixels: at ratio 1.5 an area at (100, 50) of 40 by 30 is cut
        // out at (150, 75), 60 by 45. What lies outside the picture is left out.
        const QRect device
            = QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio).toAlignedRect()
            & screen.rect();
        if (device.isEmpty())
            return;
        document->add(std::make_shared<Pixelation>(
            QRectF(area), Pixelation::blocksOf(screen.copy(device), area.size())));
    });
    // Another picture under way (a save): the ink under the area at least.
    if (!asked)
        fromDocument();
}

void PixelateTool::finish()
{
    if (m_from)
        release({ m_last });
}

// Needs m_from to be set. A drag in any direction gives a positive rectangle, cut to the document.
QRectF PixelateTool::spanTo(const QPointF &at) const
{
    return QRectF(*m_from, at).normalized().intersected(QRectF(QPointF(), m_document.size()));
}
