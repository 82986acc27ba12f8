// SPDX-License-Identifier: GPL-3.0-or-later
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

    // Places the strip just below the tool window whose frame this is, or just above it where
    // the monitor has no room below.
    void placeBeside(const QRect &toolFrame);
    // The keyboard comes in from the tool window or the drawing, at the first button or the last.
    void takeKeyboard(bool atFirst);
    // Tab or Shift+Tab while it has the keyboard.
    void moveKeyboard(bool forward) { focusNextPrevChild(forward); }

signals:
    // Tab past the last button (forward) or Shift+Tab before the first.
    void keyboardLeaves(bool forward);

protected:
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
};
