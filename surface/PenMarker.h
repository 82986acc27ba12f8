// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ToolKind.h"

#include <QImage>
#include <QWidget>

// A small badge that rides beside the pointer over the drawing surface and shows the tool in use.
// It never takes pointer events, so the surface below keeps receiving them.
class PenMarker : public QWidget
{
    Q_OBJECT
public:
    explicit PenMarker(QWidget *parent = nullptr);
    static constexpr QPoint offsetFromPointer { 10, 10 };
    static constexpr int side = 18;

    void showTool(ToolKind kind);
    ToolKind tool() const { return m_tool; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QImage drawBadge(ToolKind kind, qreal devicePixelRatio);

    ToolKind m_tool = ToolKind::Pen;
    QImage m_badge; // drawn once per tool: the marker is repainted on every pointer move
};
