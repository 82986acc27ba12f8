// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextBox.h"

#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("编辑框"));
    setFrame(false);
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_InputMethodEnabled);
    // The toolkit's default keeps only the first 32,767 characters of a paste, without a word.
    setMaxLength(mostCharacters);
    hide();
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        fitText(text);
        if (text.size() >= maxLength())
            QToolTip::showText(mapToGlobal(QPoint(0, height())), fullMessage(), this);
    });
    connect(this, &QLineEdit::returnPressed, this, &TextBox::done);
}

QString TextBox::fullMessage()
{
    return tr("文字框已满：最多 %1 个字符，再多的放不进来。").arg(mostCharacters);
}

void TextBox::open(const QPoint &textAt, const QFont &font, const QColor &colour)
{
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, colour);
    setPalette(colours);
    clear();
    // The box is exactly one line high: the text then sits one pixel below its top edge.
    setFixedHeight(QFontMetrics(font).height() + 2 * textOffset.y());
    move(textAt - textOffset);
    fitText(QString());
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void TextBox::fitText(const QString &shown)
{
    // Wide enough that the text never scrolls inside the box: it stays where it will be put.
    const QFontMetrics metrics(font());
    const int wanted = metrics.horizontalAdvance(shown) + 2 * textOffset.x() + metrics.height();
    setFixedWidth(std::max(wanted, metrics.height() * 3));
}

bool TextBox::event(QEvent *event)
{
    // Esc ends the text here instead of reaching the window's Esc, which switches drawing off.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit done();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (isVisible())
        emit done();
}

void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    QLineEdit::inputMethodEvent(event);
    // Characters still being composed take room too.
    fitText(text() + event->preeditString());
}

void TextBox::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(QColor(128, 128, 128), 1, Qt::DashLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
