// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Document.h"
#include "SelectionRules.h"
#include "Tool.h"

#include <QObject>
#include <QPointer>
#include <memory>

class Canvas;
class PenSettings;
class SelectionFrame;
class ViewZoom;
class QWidget;

// Picks up what was drawn: a click selects the item under it, a drag on empty space a rubber
// band of items, Shift+click adds or takes one out. A drag moves the selection and a corner
// handle sizes it (Shift keeps its proportions); the pen's colour and width, chosen while items
// are selected, go to them; Delete takes them away. Each change is one step.
class SelectTool : public QObject, public Tool
{
public:
    SelectTool(Document &document, PenSettings &pen, Canvas &surface, const ViewZoom &zoom);
    ~SelectTool() override;

    void press(const PointerInput &input) override;
    void move(const PointerInput &input) override;
    void release(const PointerInput &input) override;
    void finish() override;
    bool cancel() override;
    bool removeSelected() override;

    const ItemList &selection() const { return m_selection; }

private:
    enum class Gesture { None, Move, Resize, Band };

    void select(ItemList items);
    void replaced(const ItemList &from, const ItemList &to);
    void keepPresent();
    // The selected items each changed so, one step (merging a run of width changes).
    void change(const std::function<std::shared_ptr<const Item>(const Item &)> &how, bool merging);
    void placeAll(const QTransform &transform);
    void endGesture();
    void showFrame();
    // A few view pixels, in document pixels at the zoom in use.
    qreal viewReach(qreal pixels) const;

    Document &m_document;
    const ViewZoom &m_zoom;
    QPointer<SelectionFrame> m_frame; // a child of the surface
    ItemList m_selection;
    Gesture m_gesture = Gesture::None;
    QPointF m_pressedAt;
    ItemList m_pressedItems; // the selection as it was pressed
    std::shared_ptr<const Item> m_pressedOn; // the item a click went to
    QRectF m_pressedFrame;
    SelectionRules::Corner m_corner = SelectionRules::Corner::None;
    QRectF m_band;
    bool m_moved = false;
};
