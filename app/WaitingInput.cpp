// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaitingInput.h"

#include "common/UserInput.h"

#include <QCoreApplication>
#include <QKeyEvent>

void WaitingInput::hold()
{
    if (m_holding)
        return;
    m_holding = true;
    m_leaving = false;
    QCoreApplication::instance()->installEventFilter(this);
}

void WaitingInput::release()
{
    if (!m_holding)
        return;
    m_holding = false;
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WaitingInput::eventFilter(QObject *, QEvent *event)
{
    if (!isUserInput(event->type()))
        return false;
    // One Esc comes as a shortcut check first, then as a key press unless a shortcut took it:
    // the first of them leaves.
    const bool escape
        = (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape;
    if (escape && !m_leaving) {
        m_leaving = true;
        // Left once the event is done with: switching off changes the windows it is delivered to.
        QMetaObject::invokeMethod(
            this, [this] { m_leave(); }, Qt::QueuedConnection);
    }
    return true;
}
