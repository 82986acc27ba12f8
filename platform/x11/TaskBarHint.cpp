#include "platform/TaskBarHint.h"

#include <QEvent>
#include <QWidget>

#ifdef TAVRIN_HAVE_X11
#include "platform/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

void setStates(QWidget &window)
{
#ifdef TAVRIN_HAVE_X11
    Display *display = qtX11Display();
    if (!display)
        return;
    // A window manager reads these states when the window is mapped, and may drop them when it
    // is withdrawn (KWin); the toolkit keeps states it does not manage itself.
    const Atom states[] = { XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False),
        XInternAtom(display, "_NET_WM_STATE_SKIP_PAGER", False) };
    XChangeProperty(display, window.winId(), XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM,
        32, PropModeReplace, reinterpret_cast<const unsigned char *>(states), 2);
    XFlush(display);
#else
    Q_UNUSED(window);
#endif
}

// Told before the window is mapped: a widget hears of its showing before the window system.
class StatesBeforeShowing : public QObject
{
public:
    explicit StatesBeforeShowing(QWidget &window) : QObject(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            setStates(*static_cast<QWidget *>(watched));
        return false;
    }
};

} // namespace

void keepOutOfTaskBar(QWidget &window)
{
    new StatesBeforeShowing(window);
}
