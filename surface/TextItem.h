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
    // Anywhere in its box: between the letters too.
    bool touches(const QPointF &at, qreal reach) const override;
    // Its size follows the height it is given.
    std::shared_ptr<const Item> placed(const QTransform &transform) const override;
    std::shared_ptr<const Item> recoloured(const QColor &colour) const override;
    std::shared_ptr<const Item> withPenWidth(int penWidth) const override;
    // The letters' size at a pen width.
    static int pixelSizeFor(int penWidth) { return 12 + 2 * penWidth; }

private:
    QPointF m_topLeft;
    QString m_text;
    QFont m_font;
    QColor m_colour;
    QRectF measure() const;
    mutable QRectF m_bounds; // measured once: the font's metrics are slow to ask
};
