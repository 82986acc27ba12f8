// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegionOverlay.h"

#include "common/Desktop.h"
#include "common/KeepInPlace.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Shows the frozen picture over the desktop and turns mouse and keyboard input into a selection
// and an outcome. Mouse events feed press, drag and release to m_selection, whose rectangle is in
// the widget's own coordinates, so its bounds start at (0, 0) wherever the desktop does;
// paintEvent() reads it back after each change. Input that ends the selection goes through
// finish(), which emits finished() once; the caller waits for that, then reads outcome() and
// selectedImage().
RegionOverlay::RegionOverlay(const QImage &screen, QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_screen(screen), m_selection(QRect(QPoint(0, 0), desktopGeometry().size()))
{
    setObjectName(QStringLiteral("区域截图"));
    setWindowTitle(tr("屏幕截图"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events come only while a button is held, and the cursor could not
    // change over an edge before the press.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    keepInPlace(*this, desktopGeometry());
}

QImage RegionOverlay::selectedImage() const
{
    const QRect area = m_selection.rect();
    if (area.isEmpty())
        return {};
    // The picture is in device pixels, the selection in the screen's logical ones.
    const qreal scale = qreal(m_screen.width()) / qMax(1, width());
    // A 2880-pixel picture in a 1440-wide window gives scale 2, so a selection at (100, 50) sized
    // 200 × 150 copies the part at (200, 100) sized 400 × 300. The one scale, taken from the
    // widths, serves both axes.
    const QRect source(qRound(area.x() * scale), qRound(area.y() * scale),
        qRound(area.width() * scale), qRound(area.height() * scale));
    return m_screen.copy(source);
}

void RegionOverlay::finish(Outcome outcome)
{
    if (m_done)
        return;
    m_done = true;
    m_outcome = outcome;
    releaseKeyboard();
    hide();
    emit finished();
}

void RegionOverlay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_screen);
    const QRect area = m_selection.rect();
    QRegion dimmed(rect());
    if (!area.isEmpty())
        dimmed -= QRegion(area);
    painter.setClipRegion(dimmed);
    painter.fillRect(rect(), QColor(0, 0, 0, 110));
    // The clip has to go before the label is drawn, which may lie inside the selection.
    painter.setClipping(false);
    if (area.isEmpty()) {
        paintHint(painter);
        return;
    }
    painter.setPen(QPen(QColor(0, 150, 255), 1));
    painter.setBrush(Qt::NoBrush);
    // drawRect() with a 1-pixel pen covers one column and one row more than the rectangle's size,
    // so the border runs just outside: a selection of columns 100 to 299 gets lines at 99 and 300.
    painter.drawRect(area.adjusted(-1, -1, 0, 0));
    paintSizeLabel(painter, area);
}

void RegionOverlay::paintSizeLabel(QPainter &painter, const QRect &area)
{
    // In the picture's own pixels, which on a scaled screen are more than the logical ones.
    const qreal scale = qreal(m_screen.width()) / qMax(1, width());
    const QString text = QStringLiteral("%1 × %2")
                             .arg(qRound(area.width() * scale))
                             .arg(qRound(area.height() * scale));
    const QFontMetrics metrics(font());
    QRect label(0, 0, metrics.horizontalAdvance(text) + 12, metrics.height() + 6);
    // Above the selection, or inside it when there is no room above.
    label.moveBottomLeft(area.topLeft() - QPoint(-1, 4));
    // With the selection's top at 20 and a label 22 high, the label's bottom goes to 16 and its
    // top to -5, so it moves inside, to 24.
    if (label.top() < 0)
        label.moveTopLeft(area.topLeft() + QPoint(4, 4));
    painter.fillRect(label, QColor(20, 20, 20, 200));
    painter.setPen(Qt::white);
    painter.drawText(label, Qt::AlignCenter, text);
}

void RegionOverlay::paintHint(QPainter &painter)
{
    const QString text = tr("拖动鼠标选择区域 · Enter 复制 · Ctrl+S 保存 · Esc 取消");
    const QFontMetrics metrics(font());
    QRect hint(0, 0, metrics.horizontalAdvance(text) + 24, metrics.height() + 14);
    hint.moveCenter(rect().center());
    painter.fillRect(hint, QColor(20, 20, 20, 200));
    painter.setPen(Qt::white);
    painter.drawText(hint, Qt::AlignCenter, text);
}

void RegionOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        finish(Outcome::Cancelled);
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_selection.press(event->position().toPoint());
        update();
    }
}

void RegionOverlay::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        m_selection.drag(at);
        update();
    } else {
        updateCursor(at);
    }
}

void RegionOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_selection.release();
    // Asked after release(), which has put crossed edges in order, so that the cursor shows the
    // grip the next press will take.
    updateCursor(event->position().toPoint());
    update();
}

void RegionOverlay::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton
        && m_selection.rect().contains(event->position().toPoint()))
        finish(Outcome::Copy);
}

// Enter and Save with nothing selected fall through to QWidget, so the overlay stays open and no
// empty picture is copied or saved.
void RegionOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        finish(Outcome::Cancelled);
    else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !m_selection.isEmpty())
        finish(Outcome::Copy);
    else if (event->matches(QKeySequence::Save) && !m_selection.isEmpty())
        finish(Outcome::Save);
    else
        QWidget::keyPressEvent(event);
}

void RegionOverlay::updateCursor(const QPoint &at)
{
    using Grip = RegionSelection::Grip;
    switch (m_selection.gripAt(at)) {
    case Grip::Inside:
        setCursor(Qt::SizeAllCursor);
        break;
    case Grip::Left:
    case Grip::Right:
        setCursor(Qt::SizeHorCursor);
        break;
    case Grip::Top:
    case Grip::Bottom:
        setCursor(Qt::SizeVerCursor);
        break;
    case Grip::TopLeft:
    case Grip::BottomRight:
        setCursor(Qt::SizeFDiagCursor);
        break;
    case Grip::TopRight:
    case Grip::BottomLeft:
        setCursor(Qt::SizeBDiagCursor);
        break;
    case Grip::Outside:
        setCursor(Qt::CrossCursor);
        break;
    }
}
