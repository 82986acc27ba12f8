// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ToolKind.h"

#include <QColor>
#include <QObject>

// What the next stroke is drawn with: the pen's colour and width and the tool in use. The one
// home of these values: tools read them when a stroke begins, and the controls that show them
// (the width slider and its preview, the colour button, the tool strip) follow their signals.
class PenSettings : public QObject
{
    Q_OBJECT
public:
    static constexpr int narrowest = 1;
    static constexpr int widest = 30;
    static constexpr int widthAtStart = 5;

    explicit PenSettings(QObject *parent = nullptr) : QObject(parent) { }

    QColor colour() const { return m_colour; }
    int width() const { return m_width; }
    ToolKind tool() const { return m_tool; }

    void setColour(const QColor &colour);
    // Any width: a drawing surface keeps what it is given; the controls keep to 1 to 30.
    void setWidth(int width);
    // One step wider or thinner, within 1 to 30.
    void changeWidth(int step);
    void setTool(ToolKind tool);

signals:
    void colourChanged(const QColor &colour);
    // A colour was chosen, the one in use again too: what is selected takes it.
    void colourChosen(const QColor &colour);
    void widthChanged(int width);
    void toolChanged(ToolKind tool);

private:
    QColor m_colour = Qt::black;
    int m_width = widthAtStart;
    ToolKind m_tool = ToolKind::Pen;
};
