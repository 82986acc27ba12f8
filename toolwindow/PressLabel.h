// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A caption on a transparent background that acts when the primary button goes down on it.
class PressLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PressLabel(const QString &text, QWidget *parent = nullptr);

signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
