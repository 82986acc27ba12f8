#pragma once

#include "CopyMode.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class ScreenPicture;

// A drawing surface: a background (a picture, else a colour) with a layer of strokes above it.
// Strokes survive a change of background picture; clearing removes strokes and lets the background
// show through. A hidden canvas keeps its content and can be drawn on, cleared and copied.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    QColor backgroundColour() const { return m_backgroundColour; }
    void setBackgroundColour(const QColor &colour);
    void setBackgroundPicture(const ScreenPicture &picture);
    bool hasBackgroundPicture() const { return !m_background.isNull(); }

    int penWidth() const { return m_penWidth; }
    void setPenWidth(int width) { m_penWidth = width; }
    QColor penColour() const { return m_penColour; }
    void setPenColour(const QColor &colour) { m_penColour = colour; }
    QColor textColour() const { return m_textColour; }
    void setTextColour(const QColor &colour) { m_textColour = colour; }

    void clear();
    void clear(const QRect &region);
    void drawLine(const QPoint &from, const QPoint &to);
    void copy(const QRect &source, Canvas &destination, const QPoint &at, CopyMode mode) const;

    // What the surface shows in the region: background and strokes together.
    QImage shownImage(const QRect &region) const;
    // Whether any stroke pixels are held; a cleared canvas holds no stroke memory.
    bool holdsStrokes() const { return !m_strokes.isNull(); }

signals:
    void pressed(const QPoint &at);
    void released(const QPoint &at);
    void moved(const QPoint &at);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage &strokeLayer();
    void paintBackground(QPainter &painter, const QRect &region) const;
    void composeInto(QImage &target, const QRect &region, const QPoint &at, CopyMode mode) const;
    bool copyBackgroundRows(QImage &target, const QRect &region, const QPoint &at) const;
    void markDrawn(const QRect &area);

    QColor m_backgroundColour = Qt::white;
    QColor m_penColour = Qt::black;
    QColor m_textColour = Qt::black;
    int m_penWidth = 5;
    QImage m_background;
    QImage m_strokes; // allocated on first use, released by a whole clear
    QRect m_drawnBounds; // where the stroke layer may hold anything
    bool m_strokesCoverAll = false; // the stroke layer is opaque everywhere: it alone is shown
};
