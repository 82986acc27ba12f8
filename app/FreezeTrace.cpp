// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreezeTrace.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

// The variable is looked up once, here, and only its presence counts. The filter goes on the
// application object, which must exist by now, so it sees events for widgets and native windows
// alike.
FreezeTrace::FreezeTrace(QObject *parent)
    : QObject(parent), m_enabled(qEnvironmentVariableIsSet("TAVRIN_TRACE"))
{
    if (m_enabled)
        QCoreApplication::instance()->installEventFilter(this);
}

void FreezeTrace::mark(const char *stage) const
{
    if (!m_enabled)
        return;
    // A steady clock has no fixed relation to the time of day: only the differences between marks
    // mean something.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "tavrin-trace %s %lld\n", stage,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(stderr);
}

void FreezeTrace::watch(QWidget &window, const char *name)
{
    if (!m_enabled)
        return;
    // The name travels with the widget as a dynamic property, which eventFilter reads back;
    // QByteArray copies the characters.
    window.setProperty("tavrinTraceName", QByteArray(name));
}

bool FreezeTrace::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched->isWidgetType())
            mark("press");
        break;
    case QEvent::Expose:
    case QEvent::Paint: {
        // Exposures go to the window's native side, paints to the widget.
        QObject *widget = watched;
        // The name sits on the widget, so a parentless native window is traced back to the
        // top-level widget that owns it.
        if (!watched->isWidgetType() && watched->parent() == nullptr)
            for (QWidget *top : QApplication::topLevelWidgets())
                if (static_cast<QObject *>(top->windowHandle()) == watched)
                    widget = top;
        const QByteArray name = widget->property("tavrinTraceName").toByteArray();
        // Windows never passed to watch() have no name and leave no mark.
        if (name.isEmpty())
            break;
        if (event->type() == QEvent::Expose) {
            mark((name + "-exposed").constData());
        } else {
            // Once this paint and the flush that follows it are done.
            QTimer::singleShot(0, this, [this, name] { mark((name + "-painted").constData()); });
        }
        break;
    }
    default:
        break;
    }
    // The event always goes on to its receiver.
    return false;
}
