// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandActions.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

#include "surface/Document.h"
#include "surface/ToolIcons.h"

namespace {

// The window context lets a key fire while a window that carries the action is active, so a
// command has no key until addTo() or addKeyboardTourTo() puts it on one. The owner deletes the
// action as its QObject child; CommandActions holds plain pointers, and copies of it share the
// same actions.
QAction *action(QObject *owner, const QString &text, const QList<QKeySequence> &keys)
{
    auto *made = new QAction(text, owner);
    made->setShortcuts(keys);
    made->setShortcutContext(Qt::WindowShortcut);
    return made;
}

QIcon swatch(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents: without this fill the corners outside the rounded
    // square could show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(colour);
    // The pen is one pixel wide and centred on the outline. From 1.5 to 14.5, it covers whole
    // pixels from 1 to 15 and leaves a clear pixel on each side.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    return QIcon(pixmap);
}

} // namespace

// Built on the first call and kept for the program's life, so the reference stays valid. The order
// is shared: create() pairs it with names and keys, and Commands::choosePenColour() looks colours
// up by the same index.
const QList<QColor> &CommandActions::penColours()
{
    static const QList<QColor> colours { QColor(230, 20, 20), QColor(0, 160, 60),
        QColor(20, 80, 230), QColor(250, 210, 0), QColor(255, 130, 0), QColor(250, 90, 170) };
    return colours;
}

// Builds the actions with text, keys and starting state but connects none of them: what a trigger
// does is wired by whoever holds the result. Calling it twice for one owner would make a second
// set with the same keys.
CommandActions CommandActions::create(QObject *owner)
{
    CommandActions made;
    made.undo = action(owner, QCoreApplication::translate("CommandActions", "撤销"),
        { QKeySequence(Qt::CTRL | Qt::Key_Z) });
    made.redo = action(owner, QCoreApplication::translate("CommandActions", "重做"),
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    made.copy = action(owner, QCoreApplication::translate("CommandActions", "复制画面"),
        { QKeySequence(Qt::CTRL | Qt::Key_C) });
    made.save = action(owner, QCoreApplication::translate("CommandActions", "保存写字图片"),
        { QKeySequence(Qt::CTRL | Qt::Key_S) });
    made.whitePage = action(
        owner, QCoreApplication::translate("CommandActions", "白板"), { QKeySequence(Qt::Key_W) });
    made.blackPage = action(
        owner, QCoreApplication::translate("CommandActions", "黑板"), { QKeySequence(Qt::Key_K) });
    const QStringList names { QCoreApplication::translate("CommandActions", "红色"),
        QCoreApplication::translate("CommandActions", "绿色"),
        QCoreApplication::translate("CommandActions", "蓝色"),
        QCoreApplication::translate("CommandActions", "黄色"),
        QCoreApplication::translate("CommandActions", "橙色"),
        QCoreApplication::translate("CommandActions", "粉色") };
    // The names must match penColours() in number and order, as one index serves both. With i = 2
    // the action is named blue, gets Key_1 + 2 = Key_3 and shows the third colour.
    for (int i = 0; i < names.size(); ++i) {
        QAction *colour = action(owner, names[i], { QKeySequence(Qt::Key_1 + i) });
        colour->setIcon(swatch(penColours()[i]));
        made.colours.append(colour);
    }
    made.removeSelected = action(owner, QCoreApplication::translate("CommandActions", "删除所选"),
        { QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace) });
    // Equal is listed too because on many keyboards plus is Shift with that key, and this way it
    // works without Shift.
    made.wider = action(owner, QCoreApplication::translate("CommandActions", "笔画加粗"),
        { QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal) });
    made.thinner = action(owner, QCoreApplication::translate("CommandActions", "笔画变细"),
        { QKeySequence(Qt::Key_Minus) });
    made.zoom = action(owner, QCoreApplication::translate("CommandActions", "放大镜（滚轮缩放）"),
        { QKeySequence(Qt::Key_Z) });
    made.zoom->setCheckable(true);
    made.spotlight = action(owner, QCoreApplication::translate("CommandActions", "聚光灯"),
        { QKeySequence(Qt::Key_S) });
    made.spotlight->setCheckable(true);
    made.fading = action(owner, QCoreApplication::translate("CommandActions", "渐隐墨迹"),
        { QKeySequence(Qt::Key_G) });
    made.fading->setCheckable(true);
    made.fading->setToolTip(QCoreApplication::translate("CommandActions", "渐隐墨迹 (G)"));
    made.spotlight->setToolTip(QCoreApplication::translate("CommandActions", "聚光灯 (S)"));
    made.live = action(owner, QCoreApplication::translate("CommandActions", "实时桌面"),
        { QKeySequence(Qt::Key_F) });
    made.live->setCheckable(true);
    made.live->setToolTip(QCoreApplication::translate("CommandActions", "实时桌面 (F)"));
    made.clickThrough = action(owner, QCoreApplication::translate("CommandActions", "点击穿透"),
        { QKeySequence(Qt::Key_M) });
    made.clickThrough->setCheckable(true);
    // Starts out disabled, and no method here enables it later: that is left to the code that
    // holds the action.
    made.clickThrough->setEnabled(false);
    made.clickThrough->setToolTip(QCoreApplication::translate("CommandActions", "点击穿透 (M)"));
    // An action group is exclusive by default: checking one tool unchecks the one before, which is
    // why showTool() only ever checks.
    auto *toolGroup = new QActionGroup(owner);
    // The tools keep the catalogue's order, since drawIcons() and showTool() find them by
    // position.
    for (const ToolDescription &tool : toolCatalogue()) {
        QAction *choice = action(owner, tool.name, { tool.key });
        choice->setCheckable(true);
        // The key shows in tooltips too, as in the menu.
        choice->setToolTip(QStringLiteral("%1 (%2)").arg(tool.name, tool.key.toString()));
        toolGroup->addAction(choice);
        made.tools.append(choice);
    }
    // Needs at least one tool in the catalogue, as first() must not be called on an empty list.
    // From here on one tool is marked.
    made.tools.first()->setChecked(true);
    made.keyboardToTools = action(owner,
        QCoreApplication::translate("CommandActions", "到工具窗口"), { QKeySequence(Qt::Key_Tab) });
    // Qt reports Shift+Tab as Backtab, with or without the Shift modifier, so both forms are
    // listed.
    made.keyboardToStrip = action(owner, QCoreApplication::translate("CommandActions", "到工具条"),
        { QKeySequence(Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::Key_Backtab) });
    // Must come after the tools, live, spotlight, fading and clickThrough are made: drawIcons()
    // uses those four pointers without checking them.
    made.drawIcons(QGuiApplication::palette());
    made.switchOff = action(owner, QCoreApplication::translate("CommandActions", "退出写字"),
        { QKeySequence(Qt::Key_Escape) });
    return made;
}

// Can be const because only the actions pointed to change, not the struct. The colour swatches are
// left alone, as their look does not depend on the theme.
void CommandActions::drawIcons(const QPalette &palette) const
{
    const QColor lines = palette.color(QPalette::ButtonText);
    const auto tools = toolCatalogue();
    // Bounded by both lists, so no index runs past the shorter one if their lengths ever differ.
    for (int i = 0; i < this->tools.size() && i < int(tools.size()); ++i)
        this->tools[i]->setIcon(ToolIcons::icon(tools[size_t(i)].kind, lines));
    live->setIcon(ToolIcons::liveIcon(lines));
    spotlight->setIcon(ToolIcons::spotlightIcon(lines));
    fading->setIcon(ToolIcons::fadingIcon(lines));
    clickThrough->setIcon(ToolIcons::clickThroughIcon(lines));
}

// A widget does not take over the actions added to it, so the same ones can go to several windows
// and share one checked and enabled state. A new command must be added to this list as well, or
// its key stays dead.
void CommandActions::addTo(QWidget &window) const
{
    window.addActions({ undo, redo, copy, save, whitePage, blackPage, removeSelected, wider,
        thinner, zoom, spotlight, fading, live, clickThrough, switchOff });
    window.addActions(colours);
    window.addActions(tools);
}

// Neither action is in addTo(), so a window that holds the drawing needs both calls, in either
// order.
void CommandActions::addKeyboardTourTo(QWidget &window) const
{
    window.addActions({ keyboardToTools, keyboardToStrip });
}

// Reads the document afresh and keeps nothing, so it has to be called again after each change of
// the history.
void CommandActions::showHistory(const Document &document) const
{
    undo->setEnabled(document.canUndo());
    redo->setEnabled(document.canRedo());
    // The text is set in both cases so that the limit goes away again once it no longer applies.
    // With a reach of 50 it reads 撤销（最多 50 步）.
    undo->setText(document.historyShortened()
            ? QCoreApplication::translate("CommandActions", "撤销（最多 %1 步）")
                  .arg(document.undoReach())
            : QCoreApplication::translate("CommandActions", "撤销"));
}

// value() gives null for an index outside the list, so -1, for example, leaves the present mark
// alone. setChecked() emits toggled but not triggered, so code listening for triggered does not
// take this for the user's choice.
void CommandActions::showTool(int index) const
{
    if (QAction *tool = tools.value(index))
        tool->setChecked(true);
}

// The menu lists the very actions the windows carry, so texts, check marks and enabled states
// follow without further work. Meant for an empty menu: a second call would add the separators and
// the colour submenu again.
void CommandActions::fillMenu(QMenu &menu) const
{
    menu.addActions({ undo, redo });
    menu.addSeparator();
    menu.addActions(tools);
    menu.addAction(removeSelected);
    menu.addSeparator();
    menu.addActions({ copy, save });
    menu.addSeparator();
    menu.addActions({ live, clickThrough, whitePage, blackPage });
    QMenu *colourMenu = menu.addMenu(QCoreApplication::translate("CommandActions", "画笔颜色"));
    colourMenu->addActions(colours);
    menu.addActions({ wider, thinner, zoom, spotlight, fading });
    menu.addSeparator();
    menu.addAction(switchOff);
}
