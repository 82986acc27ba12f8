// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

class QMenu;

// A compact colour button: it shows the current colour, and a click opens a palette of common pen
// colours with a way to any other colour.
class ColourPicker : public QWidget
{
    Q_OBJECT
public:
    explicit ColourPicker(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);
    static const QList<QColor> &paletteColours();
    // Opens the palette, as a click or Space does.
    void activate() { openPalette(); }

signals:
    void colourChanged(const QColor &colour);
    // The dialog for any other colour opened (true) or was answered (false).
    void dialogShown(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openPalette();
    void choose(const QColor &colour);
    void chooseAnyColour();
    QMenu *buildPalette();

    QColor m_colour = Qt::black;
};
