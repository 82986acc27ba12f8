// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolKind.h"

#include <QCoreApplication>

// Lists the tools with their translated names and shortcut keys, and looks one up by its kind. The
// rows stand in the order of the ToolKind enumerators, because describe uses the kind's number as
// the row's index: Eraser is 7, and so is its row counted from 0. A tool added or moved in the
// enum needs its row at the same place here, or describe returns another tool's name and key.
std::vector<ToolDescription> toolCatalogue()
{
    // Built at each call, in the language of the moment.
    return {
        { ToolKind::Pen, QCoreApplication::translate("ToolKind", "钢笔"), QKeySequence(Qt::Key_P) },
        { ToolKind::Line, QCoreApplication::translate("ToolKind", "直线"),
            QKeySequence(Qt::Key_L) },
        { ToolKind::Arrow, QCoreApplication::translate("ToolKind", "箭头"),
            QKeySequence(Qt::Key_A) },
        { ToolKind::Rectangle, QCoreApplication::translate("ToolKind", "矩形"),
            QKeySequence(Qt::Key_R) },
        { ToolKind::Ellipse, QCoreApplication::translate("ToolKind", "椭圆"),
            QKeySequence(Qt::Key_E) },
        { ToolKind::Text, QCoreApplication::translate("ToolKind", "文字"),
            QKeySequence(Qt::Key_T) },
        { ToolKind::Highlighter, QCoreApplication::translate("ToolKind", "荧光笔"),
            QKeySequence(Qt::Key_H) },
        { ToolKind::Eraser, QCoreApplication::translate("ToolKind", "橡皮擦"),
            QKeySequence(Qt::Key_X) },
        { ToolKind::Nib, QCoreApplication::translate("ToolKind", "斜笔尖"),
            QKeySequence(Qt::Key_N) },
        { ToolKind::Laser, QCoreApplication::translate("ToolKind", "激光笔"),
            QKeySequence(Qt::Key_Q) },
        { ToolKind::Badge, QCoreApplication::translate("ToolKind", "编号"),
            QKeySequence(Qt::Key_B) },
        { ToolKind::Pixelate, QCoreApplication::translate("ToolKind", "马赛克"),
            QKeySequence(Qt::Key_U) },
        { ToolKind::Select, QCoreApplication::translate("ToolKind", "选择"),
            QKeySequence(Qt::Key_V) },
    };
}

// Builds the whole list to return one copy of a row. A kind past the last row makes at() throw
// std::out_of_range.
ToolDescription describe(ToolKind kind)
{
    return toolCatalogue().at(size_t(kind));
}
