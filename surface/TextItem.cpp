// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextItem.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <cmath>

TextItem::TextItem(
    const QPointF &topLeft, const QString &text, const QFont &font, const QColor &colour)
    : m_topLeft(topLeft), m_text(text), m_font(font), m_colour(colour)
{ }

void TextItem::paint(QPainter &painter) const
{
    painter.setFont(m_font);
    painter.setPen(m_colour);
    // On the baseline the text box puts it on, whole-pixel metrics as the box uses.
    painter.drawText(m_topLeft + QPointF(0, QFontMetrics(m_font).ascent()), m_text);
}

bool TextItem::touches(const QPointF &at, qreal reach) const
{
    return bounds().adjusted(-reach, -reach, reach, reach).contains(at);
}

std::shared_ptr<const Item> TextItem::placed(const QTransform &transform) const
{
    QFont font = m_font;
    if (font.pixelSize() > 0)
        font.setPixelSize(qMax(4, qRound(font.pixelSize() * std::abs(transform.m22()))));
    return std::make_shared<TextItem>(transform.map(m_topLeft), m_text, font, m_colour);
}

std::shared_ptr<const Item> TextItem::recoloured(const QColor &colour) const
{
    if (colour == m_colour)
        return nullptr;
    return std::make_shared<TextItem>(m_topLeft, m_text, m_font, colour);
}

std::shared_ptr<const Item> TextItem::withPenWidth(int penWidth) const
{
    if (m_font.pixelSize() == pixelSizeFor(penWidth))
        return nullptr;
    QFont font = m_font;
    font.setPixelSize(pixelSizeFor(penWidth));
    return std::make_shared<TextItem>(m_topLeft, m_text, font, m_colour);
}

QRectF TextItem::bounds() const
{
    if (m_bounds.isNull())
        m_bounds = measure();
    return m_bounds;
}

// The metrics' box and the glyphs' own outlines: a font whose metrics understate its glyphs (a
// fallback font for characters the chosen one lacks, say) still leaves nothing behind a move.
QRectF TextItem::measure() const
{
    const QFontMetrics metrics(m_font);
    QRectF reach = QRectF(metrics.boundingRect(m_text)).translated(0, metrics.ascent());
    reach |= QRectF(0, 0, metrics.horizontalAdvance(m_text), metrics.height());
    QPainterPath glyphs;
    glyphs.addText(QPointF(0, metrics.ascent()), m_font, m_text);
    reach |= glyphs.boundingRect();
    // Glyphs may reach a little beyond their advance; antialiasing one pixel more.
    const qreal margin = 2 + metrics.height() / 4.0;
    return reach.translated(m_topLeft).adjusted(-margin, -margin, margin, margin);
}
