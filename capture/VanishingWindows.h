// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>

#include <vector>

class ScreenWindows;

// Remembers the program's own windows as they are hidden: where they were and what they showed.
// A compositing manager takes them off the screen a frame or more later (fading takes longer),
// so a grab of the live desktop checks against this list that none of them is still seen.
class VanishingWindows : public QObject
{
public:
    struct Window
    {
        QRect area; // in screen coordinates
        QImage look; // null for another program's window
        unsigned long id = 0; // another program's window that is closing; 0 for the program's
    };

    explicit VanishingWindows(const ScreenWindows &windows, QObject *parent = nullptr);
    // Windows hidden within the last second, small enough to be told apart from the desktop.
    QList<Window> recent() const;
    // The menus of other programs, shown or just closed: a panel that draws the tray icon's
    // menu itself closes it as the chosen item acts, and a compositing manager may still show it.
    void addClosingMenus(const std::vector<unsigned long> &ownWindows);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hidden
    {
        Window window;
        QElapsedTimer since;
    };
    const ScreenWindows &m_windows;
    QList<Hidden> m_hidden;
};
