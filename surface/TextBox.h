// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// The box a text is typed into on the drawing surface: transparent over the picture, with a dashed
// outline, the text in its colour. Every key is text while it has the keyboard, except Enter and
// Esc, which end it.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent);

    // Where the box shows the text's top-left corner, within the box.
    static constexpr QPoint textOffset { 2, 1 };
    // Far beyond any screen's width, yet no paste can make the program stall on one line (a
    // million characters in one line edit take minutes to lay out).
    static constexpr int mostCharacters = 100000;
    static QString fullMessage();

    void open(const QPoint &textAt, const QFont &font, const QColor &colour);

signals:
    // Enter, Esc or the keyboard gone elsewhere: the text is done.
    void done();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitText(const QString &shown);
};
