// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextItem.h"

#include <QFontMetrics>
#include <QPainter>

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

QRectF TextItem::bounds() const
{
    const QFontMetrics metrics(m_font);
    QRectF reach = QRectF(metrics.boundingRect(m_text)).translated(0, metrics.ascent());
    reach |= QRectF(0, 0, metrics.horizontalAdvance(m_text), metrics.height());
    // Glyphs may reach a little beyond their advance; antialiasing one pixel more.
    const qreal margin = 2 + metrics.height() / 4.0;
    return reach.translated(m_topLeft).adjusted(-margin, -margin, margin, margin);
}
