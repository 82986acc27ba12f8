#pragma once

#include <QWidget>

// A small pen nib that rides beside the pointer over the drawing surface. It never takes
// pointer events, so the surface below keeps receiving them.
class PenMarker : public QWidget {
    Q_OBJECT
public:
    explicit PenMarker(QWidget *parent = nullptr);
    static constexpr QPoint offsetFromPointer { 10, 10 };

protected:
    void paintEvent(QPaintEvent *event) override;
};
