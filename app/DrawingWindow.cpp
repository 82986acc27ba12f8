#include "DrawingWindow.h"

#include "TaskBarHint.h"
#include "common/Desktop.h"
#include "common/KeepInPlace.h"
#include "surface/Canvas.h"
#include "surface/PenMarker.h"

DrawingWindow::DrawingWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_drawingSurface(new Canvas(this)),
      m_penMarker(new PenMarker(m_drawingSurface)), m_scratchSurface(new Canvas(this))
{
    setWindowTitle(QStringLiteral("Tavrin"));
    setGeometry(50, 50, 0, 0);
    m_drawingSurface->setObjectName(QStringLiteral("画板1"));
    m_drawingSurface->setGeometry(0, 0, 0, 0);
    m_drawingSurface->setCursor(Qt::CrossCursor);
    m_penMarker->move(4, 3);
    m_scratchSurface->setObjectName(QStringLiteral("画板2"));
    m_scratchSurface->setGeometry(4, 3, 0, 0);
    m_scratchSurface->hide();
}

void DrawingWindow::coverScreen()
{
    // One row taller than the screen: window managers and Windows alike treat a borderless window
    // of exactly the screen's size as full-screen and lift it above the task bar, which must stay
    // reachable to switch drawing mode off. The extra row lies below the screen's edge.
    const QRect desktop = desktopGeometry();
    keepInPlace(*this, desktop.adjusted(0, 0, 0, 1));
    keepOutOfTaskBar(*this);
    const QRect surface(QPoint(0, 0), desktop.size());
    m_drawingSurface->setGeometry(surface);
    m_scratchSurface->setGeometry(surface);
}
