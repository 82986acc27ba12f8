// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QRect>

class QWidget;

// Where no compositing manager blends the drawing window over the live desktop, the window is
// shaped to its ink, and the X server gives the pointer's input to whatever lies below it
// elsewhere. This pane, an input-only window of the X server just below the drawing window,
// takes that input and hands it to the drawing surface as the surface's own: drawing works
// anywhere, the panels above stay in reach, and nothing is shown. Only on X11.
class InputPane : public QAbstractNativeEventFilter
{
public:
    explicit InputPane(QWidget &surface);
    ~InputPane() override;
    InputPane(const InputPane &) = delete;
    InputPane &operator=(const InputPane &) = delete;

    // Covers the screen area just below `above`, a shown window.
    void cover(const QRect &area, QWidget &above);
    void withdraw();
    bool isCovering() const { return m_covering; }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override;

private:
    QWidget &m_surface;
    unsigned long m_window = 0;
    bool m_covering = false;
};
