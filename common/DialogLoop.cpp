// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogLoop.h"

#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

namespace {

// Whether the window is one the dialog blocks: its owner, or the owner's owner.
bool blockedBy(const QWindow *window, const QDialog &dialog)
{
    const QWindow *own = dialog.windowHandle();
    for (const QWindow *owner = own ? own->transientParent() : nullptr; owner;
         owner = owner->transientParent()) {
        if (owner == window)
            return true;
    }
    return false;
}

} // namespace

int waitForAnswer(QDialog &dialog)
{
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    // A click on the window it blocks hands that window the keyboard in the window manager's eyes:
    // give it back to the question, which must be answered first.
    QPointer<QDialog> guarded(&dialog);
    const auto refocus = QObject::connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, &loop, [guarded](QWindow *focused) {
            if (!guarded || !focused || !blockedBy(focused, *guarded))
                return;
            QTimer::singleShot(0, guarded, [guarded] {
                guarded->raise();
                guarded->activateWindow();
            });
        });
    loop.exec();
    QObject::disconnect(refocus);
    // Once the question is gone, the keyboard goes back to the window it belongs to, rather than
    // staying with whatever the window manager gives it to (its own window, or none).
    if (QWidget *owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
        owner && owner->isVisible()) {
        owner->activateWindow();
    }
    return dialog.result();
}
