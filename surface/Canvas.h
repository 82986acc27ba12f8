// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Document.h"
#include "PenSettings.h"
#include "PointerInput.h"
#include "ViewZoom.h"

#include <QColor>
#include <QImage>
#include <QWidget>

// A drawing surface: the view of a document (a background, a picture or else a colour, with
// drawn items above it), with the pen settings that tools draw with: its own, or ones it shares.
// Every operation is an operation on the document; the view repaints only what changed, at device
// resolution. A hidden canvas keeps its content.
class Canvas : public QWidget
{
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent = nullptr);

    // The document, sized to the surface first (a hidden widget is told of no resize).
    Document &document();
    const Document &document() const { return m_document; }

    QColor backgroundColour() const { return m_document.backgroundColour(); }
    void setBackgroundColour(const QColor &colour) { document().setBackgroundColour(colour); }
    // A picture in device pixels; a null one shows the background colour.
    void setBackgroundPicture(const QImage &picture) { document().setBackgroundPicture(picture); }
    bool hasBackgroundPicture() const { return !m_document.backgroundPicture().isNull(); }

    // The pen this surface reads and writes; shared, its values are in one place only.
    PenSettings &penSettings() { return *m_pen; }
    void usePenSettings(PenSettings &pen) { m_pen = &pen; }
    int penWidth() const { return m_pen->width(); }
    void setPenWidth(int width) { m_pen->setWidth(width); }
    QColor penColour() const { return m_pen->colour(); }
    void setPenColour(const QColor &colour) { m_pen->setColour(colour); }
    // Text takes the pen's colour.
    QColor textColour() const { return m_pen->colour(); }

    void clear();

    // What the surface shows in the region (logical coordinates), at device resolution.
    QImage shownImage(const QRect &region);
    QImage shownImage() { return shownImage(rect()); }
    // Whether any drawn pixels are held; a cleared canvas holds no memory for them.
    bool holdsStrokes() const { return m_document.holdsPixels(); }

    // The magnifier: pointer positions the surface reports are always document positions.
    const ViewZoom &zoom() const { return m_zoom; }
    void zoomAround(qreal factor, const QPointF &viewPoint);
    // Zooms in a few frames, for the eye to follow.
    void zoomSmoothly(qreal factor, const QPointF &viewPoint);
    // Where the zoom is going: quick wheel notches add up, even while it is still moving.
    qreal zoomTarget() const;

signals:
    void pressed(const PointerInput &input);
    void released(const PointerInput &input);
    void moved(const PointerInput &input);
    // The secondary button went down at this place of the screen.
    void menuRequested(const QPoint &globalAt);
    // The wheel turned by `steps` notches (up is positive) over this view position.
    void wheelTurned(qreal steps, Qt::KeyboardModifiers modifiers, const QPointF &viewAt);
    // What a layer over the surface shows changed (a selection's frame, the spotlight): a window
    // shaped to what shows follows it.
    void overlaysChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;

private:
    void fitDocument();

    Document m_document;
    ViewZoom m_zoom;
    class QVariantAnimation *m_zoomAnimation = nullptr;
    PenSettings m_ownPen;
    PenSettings *m_pen = &m_ownPen;
};
