#pragma once

#include <QRegion>
#include <optional>

class QWidget;

// The part of a window that shows, set at the X server. Only what changed since the last shape is
// sent: a growing stroke adds its few new rectangles, not the thousands of one made of all the
// ink. The toolkit's own mask is left alone (it would also clip the window's painting).
class WindowShape
{
public:
    explicit WindowShape(QWidget &window) : m_window(window) { }

    // All of the window shows.
    void showAll();
    void showOnly(const QRegion &region);

private:
    QWidget &m_window;
    std::optional<QRegion> m_applied; // none: no shape, all shows
};
