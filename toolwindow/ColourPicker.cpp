// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourPicker.h"

#include "common/DialogLoop.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QWidgetAction>

namespace {

// Shows the current colour as a swatch and lets a click or a key replace it, from a popup grid of
// ready colours or from a colour dialog. Both ways end in choose(), which stores the colour and
// then emits colourChanged. setColour() stores and repaints without a signal, so an owner can
// connect colourChanged to its settings and the settings back to setColour() without a loop.
constexpr int paletteColumns = 4;
constexpr int swatchSize = 18;

QToolButton *swatchButton(const QColor &colour, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setFixedSize(swatchSize, swatchSize);
    button->setAutoRaise(true);
    button->setToolTip(colour.name());
    button->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid #555; }"
                                         "QToolButton:hover { border: 2px solid #0078d7; }")
                              .arg(colour.name()));
    return button;
}

} // namespace

ColourPicker::ColourPicker(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip(tr("画笔颜色"));
}

const QList<QColor> &ColourPicker::paletteColours()
{
    static const QList<QColor> colours {
        Qt::black,
        QColor(0x80, 0x80, 0x80),
        Qt::white,
        QColor(0x8b, 0x45, 0x13),
        Qt::red,
        QColor(0xff, 0x80, 0x00),
        Qt::yellow,
        QColor(0x00, 0xb0, 0x50),
        Qt::blue,
        QColor(0x00, 0xb0, 0xf0),
        QColor(0x80, 0x00, 0x80),
        QColor(0xff, 0x40, 0xa0),
    };
    return colours;
}

void ColourPicker::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

void ColourPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The 12 pixels on the right are kept for the arrow: at a width of 62 the outline ends at x =
    // 50 and the arrow spans 52 to 60. The pixel taken off the bottom keeps the outline visible,
    // as drawRect draws one pixel beyond the rectangle's size.
    const QRect swatch = rect().adjusted(0, 0, -12, -1);
    painter.fillRect(swatch, m_colour);
    painter.setPen(hasFocus() ? palette().highlight().color() : QColor(0x55, 0x55, 0x55));
    painter.drawRect(swatch);
    // A small down arrow says that a click opens a choice.
    const int cx = width() - 6, cy = height() / 2;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().windowText());
    painter.drawPolygon(
        QPolygonF({ QPointF(cx - 4, cy - 2), QPointF(cx + 4, cy - 2), QPointF(cx, cy + 3) }));
}

void ColourPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        openPalette();
}

void ColourPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return)
        openPalette();
    else
        QWidget::keyPressEvent(event);
}

void ColourPicker::openPalette()
{
    QMenu *menu = buildPalette();
    menu->exec(mapToGlobal(QPoint(0, height())));
    // The menu is a child of the picker, so without this each opening would leave one more menu
    // alive until the picker goes.
    menu->deleteLater();
}

QMenu *ColourPicker::buildPalette()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("颜色面板"));
    auto *grid = new QWidget(menu);
    auto *layout = new QGridLayout(grid);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    const QList<QColor> &colours = paletteColours();
    for (int i = 0; i < colours.size(); ++i) {
        // Copied, because the click handler captures it and runs after this loop has ended.
        const QColor colour = colours.at(i);
        QToolButton *button = swatchButton(colour, grid);
        connect(button, &QToolButton::clicked, menu, [this, menu, colour] {
            // A click on a button inside a widget action does not close the menu by itself.
            menu->close();
            choose(colour);
        });
        // Fills row by row: with 4 columns, index 5 lands in row 1, column 1.
        layout->addWidget(button, i / paletteColumns, i % paletteColumns);
    }
    // The swatches stay packed when the menu is wider than they are.
    layout->setColumnStretch(paletteColumns, 1);
    auto *gridAction = new QWidgetAction(menu);
    gridAction->setDefaultWidget(grid);
    menu->addAction(gridAction);
    menu->addSeparator();
    menu->addAction(tr("其他颜色…"), this, &ColourPicker::chooseAnyColour);
    return menu;
}

void ColourPicker::chooseAnyColour()
{
    QColorDialog dialog(m_colour, window());
    dialog.setWindowTitle(tr("画笔颜色"));
    // The two signals bracket the wait, so a listener hears false after a cancel as well as after
    // an accept, and before any colourChanged.
    emit dialogShown(true);
    const bool accepted = waitForAnswer(dialog) == QDialog::Accepted;
    emit dialogShown(false);
    if (accepted && dialog.selectedColor().isValid())
        choose(dialog.selectedColor());
}

void ColourPicker::choose(const QColor &colour)
{
    // Stored before the signal, so that a slot reading colour() gets the new value. The signal
    // goes out even when the same colour is chosen again.
    setColour(colour);
    emit colourChanged(colour);
}
