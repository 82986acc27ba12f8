// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "NibStroke.h"
#include "StrokeState.h"
#include "Tool.h"

#include <QColor>

#include <memory>

class Document;
class PenSettings;

// The slanted nib: one calligraphic stroke per press, its slant the pen width setting.
class NibTool : public Tool
{
public:
    NibTool(Document &document, const PenSettings &pen) : m_document(document), m_pen(pen) { }

    void press(const PointerInput &input) override;
    void move(const PointerInput &input) override;
    void release(const PointerInput &input) override;
    void finish() override;

private:
    Document &m_document;
    const PenSettings &m_pen;
    QColor m_colour; // the pen colour at the press
    StrokeState m_state;
    std::shared_ptr<NibStroke> m_stroke;
};
