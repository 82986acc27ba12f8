// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

// While the program waits for the screen's picture with a notice on screen, the user's input
// reaches nothing but the way out: Esc asks to leave, every other key, click or touch is dropped
// (no tool, page or save may act on a drawing that is not there yet).
class WaitingInput : public QObject
{
public:
    explicit WaitingInput(std::function<void()> leave) : m_leave(std::move(leave)) { }

    // Held from now until release(); holding twice is holding once.
    void hold();
    void release();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::function<void()> m_leave;
    bool m_holding = false;
    bool m_leaving = false;
};
