// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeyboardVisit.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The controls Tab reaches in the window, in Tab order.
QList<QWidget *> tabChain(const QWidget &window)
{
    QList<QWidget *> chain;
    // The focus chain is a ring, so the walk ends when it comes back to the window.
    QWidget *at = window.nextInFocusChain();
    while (at && at != &window) {
        // The policy is tested as a bit, so Qt::StrongFocus controls, which accept clicks as well
        // as Tab, count too.
        if (at->window() == window.window() && (at->focusPolicy() & Qt::TabFocus)
            && at->isVisibleTo(&window) && at->isEnabled() && window.isAncestorOf(at))
            chain.append(at);
        at = at->nextInFocusChain();
    }
    return chain;
}

void acceptKeyboard(QWidget &window, bool accept)
{
    // On the native window only: changing the widget's flags would hide and re-create it.
    if (window.isWindow() && window.windowHandle())
        window.windowHandle()->setFlag(Qt::WindowDoesNotAcceptFocus, !accept);
}

} // namespace

void KeyboardVisit::begin(QWidget &window, bool atFirst)
{
    const QList<QWidget *> chain = tabChain(window);
    if (chain.isEmpty())
        return;
    // The flag is lifted before the activation, as a window that refuses the focus could not be
    // activated for the keyboard.
    acceptKeyboard(window, true);
    window.activateWindow();
    QWidget *control = atFirst ? chain.first() : chain.last();
    control->setFocus(atFirst ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void KeyboardVisit::follow(QWidget &window, const QEvent &event)
{
    if (event.type() == QEvent::WindowDeactivate)
        acceptKeyboard(window, false);
}

bool KeyboardVisit::leavesWindow(const QWidget &window, bool next)
{
    const QList<QWidget *> chain = tabChain(window);
    // With no control to stop at, Tab moves on at once and the keyboard is not trapped here.
    if (chain.isEmpty())
        return true;
    QWidget *focused = window.focusWidget();
    // With a single control, first and last are the same, so Tab and Shift+Tab both leave.
    return focused == (next ? chain.last() : chain.first());
}
