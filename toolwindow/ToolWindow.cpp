// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolWindow.h"

#include "CaptionFit.h"
#include "ColourPicker.h"
#include "KeyboardVisit.h"
#include "PressLabel.h"
#include "ToolWindowPlace.h"
#include "WidthPreview.h"
#include "common/Desktop.h"
#include "surface/PenSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

QGroupBox *groupBox(const char *name, const QString &title, const QRect &geometry, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(geometry);
    return box;
}

QPushButton *pushButton(
    const char *name, const QString &caption, const QRect &geometry, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

ToolWindow::ToolWindow(PenSettings &pen, QWidget *owner)
    : QWidget(owner,
        Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(QStringLiteral("Tavrin"));
    // Shown beside the drawing window without taking the keyboard from it, then or when clicked:
    // the frozen screen has the focus, so its keys work at once and the first press on it is a
    // stroke, not a click that a window manager keeps for itself to change the focus; and a
    // compositing manager dims a window that loses the keyboard (picom's inactive-dim), which
    // for the drawing window is the whole screen.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The client area that, with a classic title bar and border, makes the outer size.
    setFixedSize(outerSize.width() - 6, outerSize.height() - 27);
    move(50, 50);
    buildPenWidthBox(pen);
    buildColourBox(pen);
    buildEffectsBox();
    buildCommandButtons();
    growWithFont();
    // The creation handler: always first seen in the top-left corner of the screen.
    move(10, 10);
}

void ToolWindow::buildPenWidthBox(PenSettings &pen)
{
    QGroupBox *box = groupBox("分组框1", tr("画笔粗细"), QRect(2, 4, 84, 48), this);
    auto *preview = new WidthPreview(pen, box);
    preview->setObjectName(QStringLiteral("画板1"));
    preview->setGeometry(6, 16, 68, 10);
    preview->setAccessibleName(tr("笔画预览"));
    preview->setAccessibleDescription(tr("以当前的宽度和颜色画出的一笔"));
    auto *slider = new QSlider(Qt::Horizontal, box);
    slider->setObjectName(QStringLiteral("滑块条1"));
    slider->setGeometry(10, 28, 68, 16);
    slider->setAccessibleName(tr("画笔粗细"));
    slider->setAccessibleDescription(tr("下一笔的宽度，1 到 30 像素"));
    slider->setRange(PenSettings::narrowest, PenSettings::widest);
    slider->setValue(pen.width());
    slider->setPageStep(5);
    slider->setSingleStep(1);
    connect(slider, &QSlider::valueChanged, &pen, &PenSettings::setWidth);
    connect(&pen, &PenSettings::widthChanged, slider, &QSlider::setValue);
}

void ToolWindow::buildColourBox(PenSettings &pen)
{
    QGroupBox *box = groupBox("分组框2", tr("画笔颜色"), QRect(90, 4, 84, 48), this);
    auto *picker = new ColourPicker(box);
    picker->setObjectName(QStringLiteral("颜色选择"));
    picker->setGeometry(13, 14, 62, 14);
    picker->setAccessibleName(tr("画笔颜色"));
    picker->setAccessibleDescription(tr("打开常用颜色的面板，也可以选择任意颜色"));
    picker->setColour(pen.colour());
    connect(picker, &ColourPicker::colourChanged, &pen, &PenSettings::setColour);
    connect(&pen, &PenSettings::colourChanged, picker, &ColourPicker::setColour);
    connect(picker, &ColourPicker::dialogShown, this, &ToolWindow::dialogShown);
    auto *label = new PressLabel(tr("屏幕截图"), box);
    label->setObjectName(QStringLiteral("透明标签1"));
    label->setGeometry(6, 32, 72, 12);
    label->setAlignment(Qt::AlignCenter);
    label->setAccessibleName(label->text());
    label->setAccessibleDescription(tr("在屏幕上选择一个区域，复制或保存它"));
    connect(label, &PressLabel::pressed, this, &ToolWindow::screenshotLabelPressed);
}

void ToolWindow::buildEffectsBox()
{
    QGroupBox *box = groupBox("分组框5", tr("特    效"), QRect(178, 4, 84, 44), this);
    QPushButton *invert = pushButton("按钮10", tr("反  象"), QRect(5, 16, 72, 19), box);
    invert->setAccessibleDescription(tr("显示画面和笔画的反色；再按一次恢复"));
    connect(invert, &QPushButton::clicked, this, &ToolWindow::invertClicked);
}

void ToolWindow::buildCommandButtons()
{
    QPushButton *save = pushButton("按钮3", tr("保存写字图片"), QRect(2, 54, 84, 23), this);
    save->setAccessibleDescription(tr("把定格的画面和笔画保存为图片文件 (Ctrl+S)"));
    connect(save, &QPushButton::clicked, this, &ToolWindow::saveClicked);
    QPushButton *clear = pushButton("按钮1", tr("清空重写"), QRect(90, 54, 84, 23), this);
    clear->setAccessibleDescription(tr("擦掉所有笔画，定格的画面不变"));
    connect(clear, &QPushButton::clicked, this, &ToolWindow::clearClicked);
    // Its caption belongs to the drawing-mode switch, which sets it.
    m_switchButton = pushButton("按钮2", QString(), QRect(178, 54, 84, 23), this);
    m_switchButton->setAccessibleDescription(tr("打开或关闭写字；关闭时擦掉笔画，Ctrl+Z 可以找回"));
    connect(m_switchButton, &QPushButton::clicked, this, &ToolWindow::switchClicked);
}

// Drawn for a 9-point font: a larger font makes everything larger by the same factor, so that
// every caption keeps its room (see CaptionFit).
void ToolWindow::growWithFont()
{
    const QFontMetrics metrics = fontMetrics();
    const auto line = [&metrics](const QString &text, int margin) {
        return QSize(metrics.horizontalAdvance(text) + margin, metrics.height());
    };
    QList<CaptionFit::Caption> captions;
    QStringList switchCaptions;
    for (const char *caption : { "关闭写字 ", "写字 " })
        switchCaptions << QCoreApplication::translate("DrawingModeState", caption);
    for (const QPushButton *button : findChildren<QPushButton *>()) {
        const QStringList texts
            = button == m_switchButton ? switchCaptions : QStringList { button->text() };
        for (const QString &text : texts)
            captions.append({ line(text, 8) + QSize(0, 4), button->size() });
    }
    for (const QGroupBox *box : findChildren<QGroupBox *>()) {
        // The title's room ends where the box's first control begins.
        int top = box->height();
        for (const QWidget *control : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            top = std::min(top, control->y());
        captions.append({ line(box->title(), 12), QSize(box->width(), top) });
    }
    for (const QLabel *label : findChildren<PressLabel *>())
        captions.append({ QSize(metrics.horizontalAdvance(label->text()) + 4, metrics.ascent() + 1),
            label->size() });
    m_scale = CaptionFit::scale(font().pointSizeF(), font().pixelSize(), captions);
    if (m_scale == 1.0)
        return;
    const auto scaled = [this](const QRect &rect) {
        return QRect(qRound(rect.x() * m_scale), qRound(rect.y() * m_scale),
            qRound(rect.width() * m_scale), qRound(rect.height() * m_scale));
    };
    for (QWidget *control : findChildren<QWidget *>()) {
        if (!control->isWindow())
            control->setGeometry(scaled(control->geometry()));
    }
    setFixedSize(scaled(QRect(QPoint(), size())).size());
}

QSize ToolWindow::outerSizeNow() const
{
    return (QSizeF(outerSize) * m_scale).toSize();
}

QString ToolWindow::switchCaption() const
{
    return m_switchButton->text();
}

void ToolWindow::setSwitchCaption(const QString &caption)
{
    m_switchButton->setText(caption);
}

void ToolWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shownAt = pos();
    m_sinceShown.start();
    m_putBack = 0;
    // The frame is known only once the window manager has framed the window, and a busy one
    // tells its size late, without moving the window: looked at again a little later.
    QTimer::singleShot(0, this, &ToolWindow::fitOuterSize);
    QTimer::singleShot(300, this, &ToolWindow::fitOuterSize);
    QTimer::singleShot(1000, this, &ToolWindow::fitOuterSize);
}

void ToolWindow::placeAwayFrom(const QPoint &pointer)
{
    // Inside the drawing window where the desktop places every window: at the top left of the
    // main monitor, where a desktop that keeps the pointer to itself (Wayland) cannot mislead.
    if (!isWindow()) {
        move(primaryScreenGeometry().topLeft() - desktopGeometry().topLeft()
            + QPoint(ToolWindowPlace::margin, ToolWindowPlace::margin));
        return;
    }
    m_placing = true;
    move(ToolWindowPlace::choose(
        primaryScreenGeometry(), outerSizeNow(), pointer, m_movedTo, desktopGeometry()));
    m_placing = false;
}

void ToolWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A move once the window has settled where it was put is the user's own.
    if (isWindow() && isVisible() && !m_placing && m_sinceShown.isValid()
        && m_sinceShown.hasExpired(settlingMs) && pos() != m_shownAt)
        m_movedTo = pos();
    // Framing by the window manager moves the client area inside the frame.
    if (isVisible()) {
        fitOuterSize();
        keepWhereShown();
    }
    emit placed();
}

// While a busy window manager frames the window, it and the toolkit can disagree about where
// the frame goes (seen under openbox: the client area at 0,0 instead of the frame at 10,10). Soon
// after showing, the window goes back where it was shown; a move later on is the user's.
void ToolWindow::keepWhereShown()
{
    constexpr int mostPutBacks = 5;
    if (!isWindow() || !m_sinceShown.isValid() || m_sinceShown.hasExpired(settlingMs)
        || pos() == m_shownAt || m_putBack >= mostPutBacks)
        return;
    ++m_putBack;
    QTimer::singleShot(50, this, [this] {
        if (isVisible() && pos() != m_shownAt)
            move(m_shownAt);
    });
}

void ToolWindow::fitOuterSize()
{
    const QSize frame = frameGeometry().size() - size();
    if (frame.isEmpty() || frame == QSize(0, 0))
        return;
    // The controls need 264 by 79 pixels at the designed font, whatever frame the window
    // manager draws.
    const QSize client = (outerSizeNow() - frame).expandedTo((QSizeF(264, 79) * m_scale).toSize());
    if (client != size())
        setFixedSize(client);
    emit placed();
}

void ToolWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit closeRequested();
}

void ToolWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        emit themeChanged();
}

void ToolWindow::takeKeyboard(bool atFirst)
{
    KeyboardVisit::begin(*this, atFirst);
}

bool ToolWindow::event(QEvent *event)
{
    KeyboardVisit::follow(*this, *event);
    return QWidget::event(event);
}

bool ToolWindow::focusNextPrevChild(bool next)
{
    if (!KeyboardVisit::leavesWindow(*this, next))
        return QWidget::focusNextPrevChild(next);
    emit keyboardLeaves(next);
    return true;
}
