// SPDX-License-Identifier: GPL-3.0-or-later
#include "BadgeTool.h"

#include "Badge.h"
#include "Document.h"
#include "PenSettings.h"

// Each press adds one complete badge, read from the document and pen at that moment; both must
// outlive the tool.
BadgeTool::BadgeTool(Document &document, const PenSettings &pen) : m_document(document), m_pen(pen)
{ }

void BadgeTool::press(const PointerInput &input)
{
    // In an inverted document ink() turns the colour beforehand, so that the badge shows in the
    // pen's own colour.
    m_document.add(std::make_shared<Badge>(input.at, Badge::radiusFor(m_pen.width()),
        m_document.ink(m_pen.colour()), Badge::nextNumber(m_document.items())));
}
