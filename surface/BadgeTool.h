// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Tool.h"

class Document;
class PenSettings;

// Each press puts the next numbered badge there, in the pen colour and sized from the pen width:
// one step each.
class BadgeTool : public Tool
{
public:
    BadgeTool(Document &document, const PenSettings &pen);

    void press(const PointerInput &input) override;
    void move(const PointerInput &) override { }
    void release(const PointerInput &) override { }
    void finish() override { }

private:
    Document &m_document;
    const PenSettings &m_pen;
};
