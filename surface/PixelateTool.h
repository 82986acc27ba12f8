// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Tool.h"

#include <QPointF>
#include <optional>

class Document;

// U: a drag spans a rectangle, shown as a thin frame; at the release what lies under it (the
// picture and the ink below) is pixelated, one step.
class PixelateTool : public Tool
{
public:
    explicit PixelateTool(Document &document);

    void press(const PointerInput &input) override;
    void move(const PointerInput &input) override;
    void release(const PointerInput &input) override;
    void finish() override;

private:
    QRectF spanTo(const QPointF &at) const;

    Document &m_document;
    std::optional<QPointF> m_from;
    QPointF m_last;
};
