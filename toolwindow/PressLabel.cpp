// SPDX-License-Identifier: GPL-3.0-or-later
#include "PressLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

// Turns a label into a flat button: a left press, Space, Return or Enter emits pressed(). The
// mouse acts as the button goes down, without waiting for the release, and does not bring the
// keyboard here, because the focus policy admits Tab alone.
PressLabel::PressLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
}

void PressLabel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        activate();
        // Skipping the base class leaves the event accepted, so the parent does not handle the
        // same key again.
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void PressLabel::paintEvent(QPaintEvent *event)
{
    // The caption comes first, so that the focus frame lies on top of it.
    QLabel::paintEvent(event);
    // Where the keyboard is, as on the toolkit's buttons.
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void PressLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed();
    QLabel::mousePressEvent(event);
}
