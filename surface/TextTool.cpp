#include "TextTool.h"

#include "Canvas.h"
#include "TextBox.h"
#include "TextItem.h"

TextTool::TextTool(Canvas &surface) : m_surface(surface), m_box(new TextBox(&surface))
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
    m_font = m_surface.font();
    m_font.setPixelSize(pixelSizeFor(m_surface.penWidth()));
    // Magnified, the box shows the text as large as it will look.
    QFont shown = m_font;
    shown.setPixelSize(qRound(m_font.pixelSize() * m_surface.zoom().factor()));
    m_box->open(m_surface.zoom().toView(m_at).toPoint(), shown, m_surface.penColour());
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
    m_surface.setFocus(Qt::OtherFocusReason);
    m_box->hide();
    m_box->clear();
    if (!text.isEmpty()) {
        Document &document = m_surface.document();
        document.add(std::make_shared<TextItem>(
            m_at, text, m_font, document.ink(m_box->palette().color(QPalette::Text))));
    }
    m_committing = false;
}
