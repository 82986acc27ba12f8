// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class PenSettings;

// The pen-width preview: a nearly upright bar as wide as the next stroke, on white. It paints
// itself from the pen settings whenever their width changes.
class WidthPreview : public QWidget
{
    Q_OBJECT
public:
    WidthPreview(const PenSettings &pen, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PenSettings &m_pen;
};
