// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolStrip.h"

#include "KeyboardVisit.h"
#include "ToolWindowPlace.h"
#include "common/Desktop.h"
#include "common/KeepInPlace.h"

#include <QHBoxLayout>
#include <QToolButton>

ToolStrip::ToolStrip(const QList<QAction *> &tools, QWidget *owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setObjectName(QStringLiteral("工具条"));
    setWindowTitle(tr("Tavrin 工具条"));
    // Like the tool window: shown without taking the keyboard from the frozen screen.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(1);
    for (QAction *tool : tools) {
        auto *button = new QToolButton(this);
        button->setDefaultAction(tool);
        button->setAutoRaise(true);
        button->setIconSize(QSize(20, 20));
        // Reached with Tab once the keyboard is in the strip (see takeKeyboard).
        button->setFocusPolicy(Qt::TabFocus);
        button->setAccessibleDescription(tool->toolTip());
        button->setObjectName(tool->text());
        row->addWidget(button);
    }
    adjustSize();
    setFixedSize(sizeHint());
}

void ToolStrip::placeBeside(const QRect &toolFrame)
{
    const QRect monitor = isWindow() ? monitorAt(toolFrame.center()) : parentWidget()->rect();
    // Without a frame the user cannot move it: where a busy window manager puts it otherwise,
    // it goes back.
    keepInPlace(*this, QRect(ToolStripPlace::choose(toolFrame, size(), monitor), size()));
}

void ToolStrip::takeKeyboard(bool atFirst)
{
    KeyboardVisit::begin(*this, atFirst);
}

bool ToolStrip::event(QEvent *event)
{
    KeyboardVisit::follow(*this, *event);
    return QFrame::event(event);
}

bool ToolStrip::focusNextPrevChild(bool next)
{
    if (!KeyboardVisit::leavesWindow(*this, next))
        return QFrame::focusNextPrevChild(next);
    emit keyboardLeaves(next);
    return true;
}
