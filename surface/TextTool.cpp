// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextTool.h"

#include "Document.h"
#include "PenSettings.h"
#include "TextBox.h"
#include "TextItem.h"
#include "ViewZoom.h"

TextTool::TextTool(Document &document, const PenSettings &pen, QWidget &view, const ViewZoom &zoom)
    : m_document(document), m_pen(pen), m_view(view), m_zoom(zoom), m_box(new TextBox(&view))
{
    connect(m_box, &TextBox::done, this, &TextTool::commit);
}

TextTool::~TextTool()
{
    if (!m_box)
        return;
    commit();
    delete m_box;
}

void TextTool::press(const PointerInput &input)
{
    // A click elsewhere ends the text being typed and starts another.
    commit();
    m_at = input.at;
    m_font = m_view.font();
    m_font.setPixelSize(pixelSizeFor(m_pen.width()));
    // Magnified, the box shows the text as large as it will look.
    QFont shown = m_font;
    shown.setPixelSize(qRound(m_font.pixelSize() * m_zoom.factor()));
    m_box->open(m_zoom.toView(m_at).toPoint(), shown, m_pen.colour());
}

void TextTool::finish()
{
    commit();
}

void TextTool::commit()
{
    if (m_committing || !m_box || !m_box->isVisible())
        return;
    m_committing = true;
    const QString text = m_box->text();
    // Hiding the box moves the keyboard away from it; the surface takes it back.
    m_view.setFocus(Qt::OtherFocusReason);
    m_box->hide();
    m_box->clear();
    if (!text.isEmpty()) {
        Document &document = m_document;
        document.add(std::make_shared<TextItem>(
            m_at, text, m_font, document.ink(m_box->palette().color(QPalette::Text))));
    }
    m_committing = false;
}
