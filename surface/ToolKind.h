// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QMetaType>
#include <QString>
#include <vector>

// The drawing tools a user can choose, in the order the menu and the tool strip list them.
enum class ToolKind {
    Pen,
    Line,
    Arrow,
    Rectangle,
    Ellipse,
    Text,
    Highlighter,
    Eraser,
    Nib,
    Laser,
    Badge,
    Pixelate,
    Select,
};

struct ToolDescription
{
    ToolKind kind;
    QString name;
    QKeySequence key;
};

Q_DECLARE_METATYPE(ToolKind)

std::vector<ToolDescription> toolCatalogue();
ToolDescription describe(ToolKind kind);
