#pragma once

#include <QFrame>
#include <QList>

class QAction;

// One row of tool buttons in a small borderless window of its own, beside the tool window. Each
// button carries a tool's action: its icon, its tooltip with the key, and the mark of the tool in
// use.
class ToolStrip : public QFrame
{
    Q_OBJECT
public:
    ToolStrip(const QList<QAction *> &tools, QWidget *owner);

    // Places the strip just below a window whose frame is `above`.
    void placeBelow(const QRect &above);
};
