// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeepInPlace.h"

#include <QEvent>
#include <QWidget>

namespace {

// Places a window and leaves an event filter on it that moves it back when a move or show finds it
// elsewhere. The window owns its guard as a child, so the guard's reference cannot outlive it.
// Later calls find that guard by name and give it the new target.
class PlacementGuard : public QObject
{
public:
    PlacementGuard(QWidget &window, const QRect &geometry)
        : QObject(&window), m_window(window), m_geometry(geometry)
    {
        setObjectName(name);
        window.installEventFilter(this);
    }

    static inline const QString name = QStringLiteral("placementGuard");

    void setGeometry(const QRect &geometry) { m_geometry = geometry; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_corrections = 0;
        if ((event->type() == QEvent::Move || event->type() == QEvent::Show) && m_window.isVisible()
            && m_window.pos() != m_geometry.topLeft() && m_corrections < 3) {
            // Counted before setGeometry(), whose own Move event can re-enter this filter; after
            // three tries the window stays where it is until a hide resets the count.
            ++m_corrections;
            m_window.setGeometry(m_geometry);
        }
        return false;
    }

private:
    QWidget &m_window;
    QRect m_geometry;
    int m_corrections = 0;
};

} // namespace

void keepInPlace(QWidget &window, const QRect &geometry)
{
    window.setGeometry(geometry);
    // Found by name: a class without its own meta-object cannot be told apart by type.
    if (QObject *guard
        = window.findChild<QObject *>(PlacementGuard::name, Qt::FindDirectChildrenOnly))
        static_cast<PlacementGuard *>(guard)->setGeometry(geometry);
    else
        new PlacementGuard(window, geometry);
}
