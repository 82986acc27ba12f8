// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Item.h"

#include <QFont>
#include <QString>

// A line of text put on the picture, its top-left corner at a point.
class TextItem : public Item
{
public:
    TextItem(const QPointF &topLeft, const QString &text, const QFont &font, const QColor &colour);
    void paint(QPainter &painter) const override;
    QRectF bounds() const override;
    size_t bytes() const override { return 256 + size_t(m_text.capacity()) * sizeof(QChar); }
    const QString &text() const { return m_text; }

private:
    QPointF m_topLeft;
    QString m_text;
    QFont m_font;
    QColor m_colour;
};
