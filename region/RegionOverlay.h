// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RegionSelection.h"

#include <QImage>
#include <QWidget>

// A full-screen view of a frozen screen picture on which the user selects a region: dimmed
// outside the selection, with the selection's size shown beside it. Enter or a double click inside
// the selection copies, Ctrl+S saves, Esc or a right click cancels.
class RegionOverlay : public QWidget
{
    Q_OBJECT
public:
    enum class Outcome { Cancelled, Copy, Save };

    RegionOverlay(const QImage &screen, QWidget *owner);

    Outcome outcome() const { return m_outcome; }
    QImage selectedImage() const;

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(Outcome outcome);
    void paintSizeLabel(QPainter &painter, const QRect &area);
    void paintHint(QPainter &painter);
    void updateCursor(const QPoint &at);

    QImage m_screen;
    RegionSelection m_selection;
    Outcome m_outcome = Outcome::Cancelled;
    bool m_done = false;
};
