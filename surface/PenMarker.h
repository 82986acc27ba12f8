#pragma once

#include <QImage>
#include <QWidget>

// A small pen nib that rides beside the pointer over the drawing surface. It never takes
// pointer events, so the surface below keeps receiving them.
class PenMarker : public QWidget
{
    Q_OBJECT
public:
    explicit PenMarker(QWidget *parent = nullptr);
    static constexpr QPoint offsetFromPointer { 10, 10 };

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QImage drawNib(qreal devicePixelRatio);

    QImage m_nib; // drawn once: the marker is repainted on every pointer move
};
