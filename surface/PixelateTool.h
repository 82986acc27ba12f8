// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Tool.h"

#include <QImage>
#include <QPointF>
#include <functional>
#include <optional>

class Document;

// U: a drag spans a rectangle, shown as a thin frame; at the release what lies under it (the
// picture and the ink below) is pixelated, one step. Over the live desktop, what lies under it
// is the desktop as the screen shows it then, which only the owner of the windows can take: the
// blocks follow once it has (they stay as they are while the desktop goes on moving).
class PixelateTool : public Tool
{
public:
    // Takes the whole screen as it shows (device pixels, the document's size) and hands it to the
    // function, later; false when no picture can be taken now.
    using ScreenPicture = std::function<bool(std::function<void(const QImage &)>)>;

    PixelateTool(Document &document, const ScreenPicture &screen);

    void press(const PointerInput &input) override;
    void move(const PointerInput &input) override;
    void release(const PointerInput &input) override;
    void finish() override;

private:
    QRectF spanTo(const QPointF &at) const;

    void pixelate(const QRect &area);

    Document &m_document;
    const ScreenPicture &m_screen;
    std::optional<QPointF> m_from;
    QPointF m_last;
};
