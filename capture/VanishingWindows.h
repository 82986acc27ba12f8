#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>

// Remembers the program's own windows as they are hidden: where they were and what they showed.
// A compositing manager takes them off the screen a frame or more later (fading takes longer),
// so a grab of the live desktop checks against this list that none of them is still seen.
class VanishingWindows : public QObject
{
public:
    struct Window
    {
        QRect area; // in screen coordinates
        QImage look;
    };

    explicit VanishingWindows(QObject *parent = nullptr);
    // Windows hidden within the last second, small enough to be told apart from the desktop.
    QList<Window> recent() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Hidden
    {
        Window window;
        QElapsedTimer since;
    };
    QList<Hidden> m_hidden;
};

// Whether a compositing manager paints the screen (it may show a change a frame or more late).
bool compositorRunning();
