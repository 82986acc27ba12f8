/*
 * Keeps one table of tools, built on the first call, and looks tools up in it by position. The
 * rows must therefore stand in ToolKind's order.
 */
#include "ToolKind.h"

const std::vector<ToolDescription> &toolCatalogue()
{
    static const std::vector<ToolDescription> tools {
        { ToolKind::Pen, QStringLiteral("钢笔"), QKeySequence(Qt::Key_P) },
        { ToolKind::Line, QStringLiteral("直线"), QKeySequence(Qt::Key_L) },
        { ToolKind::Arrow, QStringLiteral("箭头"), QKeySequence(Qt::Key_A) },
        { ToolKind::Rectangle, QStringLiteral("矩形"), QKeySequence(Qt::Key_R) },
        { ToolKind::Ellipse, QStringLiteral("椭圆"), QKeySequence(Qt::Key_E) },
        { ToolKind::Text, QStringLiteral("文字"), QKeySequence(Qt::Key_T) },
        { ToolKind::Highlighter, QStringLiteral("荧光笔"), QKeySequence(Qt::Key_H) },
        { ToolKind::Eraser, QStringLiteral("橡皮擦"), QKeySequence(Qt::Key_X) },
        { ToolKind::Nib, QStringLiteral("斜笔尖"), QKeySequence(Qt::Key_N) },
        { ToolKind::Laser, QStringLiteral("激光笔"), QKeySequence(Qt::Key_Q) },
    };
    return tools;
}

const ToolDescription &describe(ToolKind kind)
{
    // Pen is 0 and Laser 9. A kind without a row makes at() throw, but swapped rows would silently
    // give another tool's name and key.
    return toolCatalogue().at(size_t(kind));
}
