// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QPointF>

// One pointer event on the drawing surface, in its logical coordinates. A mouse presses at full
// pressure; a tablet pen reports how hard it presses, from 0 to 1.
struct PointerInput
{
    PointerInput() = default;
    PointerInput(const QPointF &position, qreal force = 1, Qt::KeyboardModifiers keys = {})
        : at(position), pressure(force), modifiers(keys)
    { }

    QPointF at;
    qreal pressure = 1;
    Qt::KeyboardModifiers modifiers;
};

Q_DECLARE_METATYPE(PointerInput)
