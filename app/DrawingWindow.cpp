// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingWindow.h"

#include "InkShape.h"
#include "ResultNotice.h"
#include "surface/SelectionFrame.h"
#include "surface/Spotlight.h"

#include "platform/InputPane.h"
#include "platform/WindowCalls.h"
#include "platform/WindowShape.h"
#include <QCursor>

#include "common/Desktop.h"
#include "common/KeepInPlace.h"
#include "common/WarmPages.h"
#include "platform/TaskBarHint.h"
#include "platform/WindowPlace.h"
#include "surface/Canvas.h"
#include "surface/LaserOverlay.h"
#include "surface/PenMarker.h"

#include <QBackingStore>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <utility>

namespace {

QLabel *notice(const QString &text, const char *name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setStyleSheet(QStringLiteral("background: rgba(30, 30, 30, 220); color: white; "
                                        "padding: 8px 14px; border-radius: 6px;"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->adjustSize();
    return label;
}

} // namespace

DrawingWindow::DrawingWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_drawingSurface(new Canvas(this)),
      m_penMarker(new PenMarker(m_drawingSurface)),
      m_resultNotice(new ResultNotice(m_drawingSurface)),
      m_spotlight(new Spotlight(m_drawingSurface)), m_shape(*this)
{
    setWindowTitle(QStringLiteral("Tavrin"));
    setGeometry(50, 50, 0, 0);
    m_drawingSurface->setObjectName(QStringLiteral("画板1"));
    m_drawingSurface->setGeometry(0, 0, 0, 0);
    m_drawingSurface->setCursor(Qt::CrossCursor);
    m_penMarker->move(4, 3);
    // A child of the surface, it goes with the ink to the live windows; a shaped one lets it show.
    connect(m_resultNotice, &ResultNotice::shown, this, [this] {
        placeResultNotice();
        reshapeSoon();
    });
    connect(m_resultNotice, &ResultNotice::hidden, this, &DrawingWindow::reshapeSoon);
    connect(m_drawingSurface, &Canvas::pressed, m_resultNotice, &QWidget::hide);
    connect(m_drawingSurface, &Canvas::moved, m_spotlight, [this](const PointerInput &input) {
        m_spotlight->follow(m_drawingSurface->zoom().toView(input.at));
    });
    keepOutOfTaskBar(*this);
    m_blendedWindow = createOverWindow(true);
    m_shapedWindow = createOverWindow(false);
    m_throughWindow = createThroughWindow();
    m_inputPane = std::make_unique<InputPane>(*m_drawingSurface);
    // At most one shape change a frame: a mouse reports up to a thousand motions a second, and
    // each change makes the X server work out anew what shows of every window under this one.
    m_shapeSoon.setSingleShot(true);
    m_shapeSoon.setTimerType(Qt::PreciseTimer);
    m_shapeSoon.setInterval(shapeEveryMs);
    connect(&m_shapeSoon, &QTimer::timeout, this, &DrawingWindow::applyShape);
    connect(&m_drawingSurface->document(), &Document::changed, this, &DrawingWindow::inkChanged);
    // The pen marker moves with the pointer.
    connect(m_drawingSurface, &Canvas::moved, this, &DrawingWindow::reshapeSoon);
    connect(m_drawingSurface, &Canvas::overlaysChanged, this, &DrawingWindow::reshapeSoon);
    connect(m_spotlight, &Spotlight::changed, this, &DrawingWindow::reshapeSoon);
}

DrawingWindow::~DrawingWindow()
{
    // The surface tells this window of what changes as it goes (its document let go of, the
    // laser's trails hidden): it goes while the members it would reach are still here.
    delete m_drawingSurface;
}

// The frozen picture is opaque, and an opaque window is the quickest to show: the window with an
// alpha channel (which must have it from the start) is another one, holding the surface only
// while the desktop shows live through it. Without a compositing manager, a window with an alpha
// channel is copied to the screen by the X server through a picture of its own size; so where the
// window is shaped to the ink instead, it is an opaque one.
QWidget *DrawingWindow::createOverWindow(bool translucent)
{
    // Not the window manager's: it goes exactly where it is put, just above the drawing window
    // and below the tool windows, and the drawing window keeps the keyboard.
    auto *window = new QWidget(this,
        Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
            | Qt::WindowDoesNotAcceptFocus);
    window->setAttribute(Qt::WA_TranslucentBackground, translucent);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(QStringLiteral("Tavrin"));
    keepShadowsOff(*window);
    keepUndimmed(*window);
    m_overShapes.emplace(window, std::make_unique<WindowShape>(*window));
    return window;
}

// Letting input through under a compositing manager, the ink stays above the windows clicked
// below it only in a window the window manager manages; blended over the desktop, it is never
// reshaped (a managed window's frame is reshaped after it, each time), and casts no shadow (marco
// gives every opaque window one, which a window shaped later would spread over the desktop).
QWidget *DrawingWindow::createThroughWindow()
{
    // Above the others from the moment it is mapped: a window manager reads the state then.
    auto *window = new QWidget(this,
        Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
            | Qt::WindowStaysOnTopHint);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    window->setWindowTitle(QStringLiteral("Tavrin"));
    keepOutOfTaskBar(*window);
    window->installEventFilter(this);
    m_overShapes.emplace(window, std::make_unique<WindowShape>(*window));
    return window;
}

// The window manager places the managed window where it likes (below a panel), and the surface
// follows, as in this window.
bool DrawingWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_throughWindow
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::Show)) {
        placeSurfaces();
        if (event->type() == QEvent::Show)
            placeSurfacesAfterShowing();
    }
    return QWidget::eventFilter(watched, event);
}

WindowShape &DrawingWindow::shapeOf(QWidget &window)
{
    return &window == this ? m_shape : *m_overShapes.at(&window);
}

QWidget &DrawingWindow::surfaceWindow() const
{
    return *m_drawingSurface->window();
}

void DrawingWindow::showDesktopLive(bool live, bool shaped)
{
    Document &document = m_drawingSurface->document();
    document.setSeeThrough(live);
    m_shaped = live && shaped;
    if (m_shaped)
        m_inkShape.reset(document);
    // Shaped to its ink, a window the window manager does not manage is the quick one to
    // reshape: the window manager reshapes its frame after a managed one, each time. Letting
    // clicks through, the ink must stay above the windows clicked, which only a managed window
    // is kept.
    if (!live || m_blendsItself || (m_shaped && m_inputThrough))
        moveSurfaceTo(*this);
    else if (m_inputThrough)
        moveSurfaceTo(*m_throughWindow);
    else
        moveSurfaceTo(m_shaped ? *m_shapedWindow : *m_blendedWindow);
    // Going live only repaints what is drawn: this window still shows the picture elsewhere.
    if (m_blendsItself)
        m_drawingSurface->update();
    applyShape();
    applyInput();
}

void DrawingWindow::blendItself()
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_blendsItself = true;
}

void DrawingWindow::showAsCover()
{
    // A window of a fixed size is a floating one to a tiling compositor: it lies over the
    // others, which stay drawn, and is put in the middle of the screen it covers.
    setWindowState(Qt::WindowNoState);
    setFixedSize(m_desktop.size());
    show();
}

void DrawingWindow::showAsFullScreen()
{
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    showFullScreen();
}

void DrawingWindow::keepWarm()
{
    QBackingStore *store = backingStore();
    // A raster back buffer is an image in memory shared with the X server.
    if (const auto *buffer = store ? dynamic_cast<const QImage *>(store->paintDevice()) : nullptr)
        touchPages(buffer->constBits(), size_t(buffer->sizeInBytes()));
}

void DrawingWindow::releaseOwnBuffer()
{
    if (!isVisible())
        if (QBackingStore *store = backingStore())
            store->resize(QSize(1, 1));
}

void DrawingWindow::releaseLiveBuffers()
{
    // Made again, at the window's size, when it next shows.
    for (QWidget *window : { m_blendedWindow, m_shapedWindow, m_throughWindow })
        if (!window->isVisible())
            if (QBackingStore *store = window->backingStore())
                store->resize(QSize(1, 1));
}

void DrawingWindow::moveSurfaceTo(QWidget &window)
{
    QWidget &was = surfaceWindow();
    if (&was == &window)
        return;
    m_drawingSurface->setParent(&window);
    if (&window != this) {
        window.setGeometry(m_desktop);
        placeSurfaces();
        m_drawingSurface->show();
        // Shaped before it shows: it is opaque, and would cover the desktop for a moment.
        if (m_shaped)
            applyShape();
        window.show();
        if (&window != m_throughWindow)
            stackJustAbove(window, *this);
    } else {
        placeSurfaces();
        // Under the notices, as it was.
        m_drawingSurface->lower();
        m_drawingSurface->show();
        // What the other window showed shows here before it goes.
        applyShape();
    }
    if (&was != this)
        was.hide();
    if (&window == this && isVisible())
        activateWindow();
}

void DrawingWindow::coverWithInputPane()
{
    if (m_shaped && !m_inputThrough && isVisible())
        m_inputPane->cover(m_desktop, *this);
    else
        m_inputPane->withdraw();
}

void DrawingWindow::setOutOfSight(bool out)
{
    m_outOfSight = out;
    applyShape();
}

void DrawingWindow::letInputThrough(bool through)
{
    m_inputThrough = through;
    applyInput();
}

// The window that holds the surface lets the pointer through and stays above the windows
// clicked; the other one, if it did, no longer does.
void DrawingWindow::applyInput()
{
    QWidget *through = m_inputThrough ? &surfaceWindow() : nullptr;
    if (through != m_inputThroughWindow) {
        if (m_inputThroughWindow) {
            ::letInputThrough(*m_inputThroughWindow, false);
            keepAbove(*m_inputThroughWindow, false);
        }
        if (through) {
            ::letInputThrough(*through, true);
            keepAbove(*through, true);
        }
        m_inputThroughWindow = through;
    }
    coverWithInputPane();
}

void DrawingWindow::reshapeSoon()
{
    if (m_shaped && !m_shapeSoon.isActive())
        m_shapeSoon.start();
}

void DrawingWindow::inkChanged(const QRectF &area)
{
    if (!m_shaped)
        return;
    // Read from the document once a frame, with the shape change it makes.
    m_inkShape.inkChanged(area.toAlignedRect());
    reshapeSoon();
}

// What shows of each window: live through the window with an alpha channel, nothing of the
// opaque one below it; shaped, the ink and the notices and markers over it; else all of it.
void DrawingWindow::applyShape()
{
    m_shapeSoon.stop();
    QWidget &host = surfaceWindow();
    if (m_outOfSight) {
        m_shape.showOnly(QRegion());
        shapeOf(host).showOnly(QRegion());
        m_inkShape.sendWholeNext();
        return;
    }
    if (m_shaped)
        m_inkShape.send(
            shapeOf(host), m_drawingSurface->document(), m_drawingSurface->pos(), shownOver(host));
    if (&host != this) {
        // This window shows only its own notices, if any, below the ink.
        m_shape.showOnly(m_shaped ? shownOver(*this) : QRegion());
        if (!m_shaped)
            shapeOf(host).showAll();
    } else if (!m_shaped) {
        m_shape.showAll();
        m_inkShape.sendWholeNext();
    }
}

// The notices, the pen marker and the laser's trails that `window` shows, in its coordinates.
QRegion DrawingWindow::shownOver(const QWidget &window) const
{
    QRegion shown;
    QObjectList layers;
    if (&surfaceWindow() == &window)
        layers += m_drawingSurface->children();
    if (&window == this)
        layers += children();
    for (QObject *child : std::as_const(layers)) {
        if (auto *laser = qobject_cast<LaserOverlay *>(child)) {
            shown += laser->coreRegion().translated(m_drawingSurface->pos());
            continue;
        }
        if (auto *spotlight = qobject_cast<Spotlight *>(child)) {
            if (spotlight->isVisible())
                shown += spotlight->shapedRegion().translated(m_drawingSurface->pos());
            continue;
        }
        if (auto *frame = qobject_cast<SelectionFrame *>(child)) {
            shown += frame->linesRegion().translated(m_drawingSurface->pos());
            continue;
        }
        auto *widget = qobject_cast<QWidget *>(child);
        // A layer as large as the surface shows only where it paints.
        if (!widget || !widget->isVisible() || widget == m_drawingSurface || widget->isWindow()
            || widget->size() == m_drawingSurface->size())
            continue;
        const QPoint at = widget->parentWidget() == this ? widget->pos()
                                                         : widget->pos() + m_drawingSurface->pos();
        shown += QRect(at, widget->size());
    }
    return shown;
}

void DrawingWindow::coverScreen()
{
    // One row taller than the screen: window managers and Windows alike treat a borderless window
    // of exactly the screen's size as full-screen and lift it above the task bar, which must stay
    // reachable to switch drawing mode off. The extra row lies below the screen's edge.
    m_desktop = desktopGeometry();
    keepInPlace(*this, m_desktop.adjusted(0, 0, 0, 1));
    placeSurfaces();
    placeHint();
}

void DrawingWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    placeSurfaces();
    placeSurfacesAfterShowing();
}

// The window manager places a new window a moment after it is mapped, and may not tell.
void DrawingWindow::placeSurfacesAfterShowing()
{
    for (const int ms : { 0, 100, 400 })
        QTimer::singleShot(ms, this, &DrawingWindow::placeSurfaces);
}

void DrawingWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeSurfaces();
}

void DrawingWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeSurfaces();
}

// The surfaces lie over the desktop where it is, wherever the window is: a window manager that
// keeps the window below its panel (marco puts it 25 pixels down) leaves the picture and the
// drawing at their screen places, and the part under the panel is out of sight only.
void DrawingWindow::placeSurfaces()
{
    QWidget &host = surfaceWindow();
    const QPoint origin = host.isWindow() && !m_desktop.isEmpty()
        ? m_desktop.topLeft() - windowPlaceOnScreen(host)
        : QPoint();
    const QRect surface(origin, m_desktop.size());
    if (m_drawingSurface->geometry() == surface)
        return;
    m_drawingSurface->setGeometry(surface);
    placeHint();
}

void DrawingWindow::showPenMarkerAt(const QPoint &global)
{
    m_penMarker->move(global - m_desktop.topLeft() + PenMarker::offsetFromPointer);
    m_penMarker->show();
}

void DrawingWindow::showFirstUseHint(bool liveOffered, bool toolWindowMovable)
{
    if (m_hint)
        return;
    const QString live = liveOffered ? tr("按 F 在定格画面与实时桌面之间切换；") : QString();
    const QString move = toolWindowMovable
        ? tr("\n拖动工具窗口的标题栏可以移动它，本次运行中它会留在那里")
        : QString();
    m_hint = notice(tr("提示：在画面上单击右键，打开工具和快捷键菜单；") + live
            + tr("按 Esc 或点“关闭写字”退出写字") + move,
        "提示", this);
    placeHint();
    m_hint->show();
    // Gone once read: after a while, or as soon as the user starts to draw.
    QTimer::singleShot(8000, m_hint, &QWidget::hide);
    connect(m_drawingSurface, &Canvas::pressed, m_hint, &QWidget::hide);
}

// Bottom centre of the main monitor, well away from the tool window in its top-left corner and
// from the panel.
void DrawingWindow::placeHint()
{
    if (!m_hint)
        return;
    const QRect primary
        = primaryScreenGeometry().translated(m_drawingSurface->pos() - m_desktop.topLeft());
    const QRect area = primary.intersected(m_drawingSurface->geometry());
    m_hint->move(area.center().x() - m_hint->width() / 2, area.bottom() - m_hint->height() - 80);
}

void DrawingWindow::showSpotlight(bool shown)
{
    if (shown) {
        m_spotlight->follow(m_drawingSurface->mapFromGlobal(QCursor::pos()));
        m_spotlight->show();
        // Under the notices and the badge beside the pointer, over the ink.
        m_spotlight->stackUnder(m_penMarker);
    } else {
        m_spotlight->hide();
        // Shaped, this window's notices below it were covered, and come back into sight.
        if (m_shaped)
            update(shownOver(*this));
    }
    reshapeSoon();
}

// In the hint's place, which it takes over: the newer word is the one to read.
void DrawingWindow::placeResultNotice()
{
    if (m_hint)
        m_hint->hide();
    const QRect primary = primaryScreenGeometry().translated(-m_desktop.topLeft());
    m_resultNotice->move(primary.center().x() - m_resultNotice->width() / 2,
        primary.bottom() - m_resultNotice->height() - 80);
}

void DrawingWindow::showWaitingNotice(bool shown)
{
    if (!shown) {
        if (m_waitingNotice)
            m_waitingNotice->hide();
        return;
    }
    if (!m_waitingNotice)
        m_waitingNotice = notice(tr("正在等待桌面截图…\n"
                                    "如果桌面在询问是否允许截图，请选择“允许”。按 Esc 取消。"),
            "等待截图", this);
    // Above the middle, where the desktop's own question (centred) leaves it in sight.
    const QRect area = m_drawingSurface->geometry();
    m_waitingNotice->move(
        area.center().x() - m_waitingNotice->width() / 2, area.top() + area.height() / 6);
    m_waitingNotice->show();
    m_waitingNotice->raise();
}
