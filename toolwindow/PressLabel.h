// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A caption on a transparent background that acts when the primary button goes down on it, or
// Space or Enter is pressed while it has the keyboard, as a button does.
class PressLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PressLabel(const QString &text, QWidget *parent = nullptr);

    void activate() { emit pressed(); }

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
