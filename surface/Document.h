// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Item.h"
#include "RasterLayer.h"
#include "Stroke.h"

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <memory>
#include <vector>

using ItemList = std::vector<std::shared_ptr<const Item>>;

// What is drawn: a background (the frozen picture, else a colour), the ordered items over it, and
// their undo history. A drawing step is an item, a wipe of everything, or an invert of the whole
// picture. The items' pixels are kept rendered in a layer at device resolution, so that showing,
// saving and copying never replay the history.
class Document : public QObject
{
    Q_OBJECT
public:
    explicit Document(QObject *parent = nullptr);
    ~Document() override;

    void setSize(const QSize &logical, qreal devicePixelRatio);
    QSize size() const { return m_size; }
    qreal devicePixelRatio() const { return m_layer.devicePixelRatio(); }

    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const { return m_backgroundColour; }
    // A picture in device pixels; a null picture shows the background colour.
    void setBackgroundPicture(const QImage &picture);
    const QImage &backgroundPicture() const { return m_background; }
    // A plain page shown in place of the picture (an invalid colour: the picture again). The
    // items stay where they are; the page is a way of looking, not a drawing step.
    void setPage(const QColor &colour);
    QColor page() const { return m_page; }
    // The live desktop shows through where nothing is drawn: the picture is not shown, and what
    // the document shows (and renders) is transparent there, unless a page covers it.
    void setSeeThrough(bool seeThrough);
    bool isSeeThrough() const { return m_seeThrough; }

    // One step each.
    void add(std::shared_ptr<const Item> item);
    void clear(); // wipes the items and the inversion; nothing when there is nothing to wipe
    // Takes these items away, the others staying as drawn: one step, whose undo brings them all
    // back. Nothing for items no longer on the drawing.
    void withdraw(const ItemList &items);
    void invert();
    // Puts each item of `to` in place of the item of `from` at the same index, where that one
    // lay among the others: one step. Consecutive steps that say `merging` and go on from where
    // the last left the same items are one step (a slider dragged across widths, say).
    void replace(const ItemList &from, const ItemList &to, bool merging = false);

    // Items changed as the pointer moves (moved, sized), shown as they change and one step when
    // the change ends. showEdit() takes the same items, in the same order, as they are now.
    void beginEdit(const ItemList &items);
    void showEdit(const ItemList &items);
    void endEdit();
    bool editInProgress() const { return !m_editFrom.empty(); }

    // An item drawn as the pointer moves, shown as it grows and one step when it ends.
    void beginLive(std::shared_ptr<const Item> item);
    // Adds to what the live item shows: `painting` draws its new part within `reach`.
    void growLive(const QRectF &reach, const std::function<void(QPainter &)> &painting);
    // Adds one piece of the live stroke to what it shows.
    void growLive(const Stroke &stroke, int piece);
    // Shows the live item anew within the area, over what lay under it.
    void redrawLive(const QRectF &area);
    // Puts another item in place of the live one, shown anew.
    void replaceLive(std::shared_ptr<const Item> item);
    // One step, when the live item painted anything; nothing otherwise.
    void endLive();
    // Takes the live item away again, leaving no step.
    void dropLive();
    bool liveInProgress() const { return m_live != nullptr; }

    // The colour to keep for ink that should show as `colour`: while the picture shows inverted,
    // ink is kept inverted, so that it shows as chosen.
    QColor ink(const QColor &colour) const;

    bool isInverted() const { return m_inverted; }
    const ItemList &items() const { return m_items; }
    bool holdsPixels() const { return !m_layer.isEmpty(); }
    // Whether a new picture would show as it is: nothing drawn over it, no page, not inverted.
    bool showsPictureAlone() const
    {
        return m_items.empty() && !holdsPixels() && !m_page.isValid() && !m_inverted;
    }
    // Where the document may show anything (logical coordinates): see-through, where anything
    // may be drawn; else (a page, the picture) all of it.
    QRectF drawnArea() const;
    QUndoStack &history() { return m_history; }

    // The history keeps within a budget of memory: past it, the oldest steps let go of what
    // their undo needs, and can no longer be undone. Steps are never more than stepLimit.
    static constexpr int stepLimit = 20000;
    void setHistoryBudget(size_t bytes);
    size_t historyBudget() const { return m_historyBudget; }
    size_t historyBytes() const { return m_historyBytes; }
    bool canUndo() const;
    bool canRedo() const { return m_history.canRedo(); }
    // How many steps an undo can go back now.
    int undoReach() const;
    // Whether older steps were let go of to keep to the budget.
    bool historyShortened() const { return m_historyShortened; }
    void undo();
    void redo();

    // What the area (logical coordinates) shows, at device resolution.
    QImage render(const QRect &area) const;
    // The window a view paints into: one without an alpha channel shows the see-through
    // document's ink only where it is shaped to it, so the ink's pixels go in unblended.
    enum class Window { Translucent, Opaque };
    // Paints what the area shows with a painter in logical coordinates.
    void paint(QPainter &painter, const QRect &area, Window window = Window::Translucent) const;

    // The budget for a machine with this much memory: a small part of it, at most 256 MiB.
    static size_t budgetFor(quint64 physicalMemory);

    // What the drawing steps of the history do and undo, each shown at once. Only the steps
    // call these: anything else draws through add(), clear(), invert() and the live item.
    // Puts the item on top; painted already when `under` holds what lay below it, else painted
    // now with what lies below kept in `under`.
    void stackItem(std::shared_ptr<const Item> item, UnderRecord &under, bool painted);
    // Takes the top item away, with what lay below it back.
    void unstackItem(const UnderRecord &under);
    // Takes every item and the inversion away; returns them as they were.
    ItemList wipe(bool &wasInverted);
    // Puts wiped items back, painted again in their order.
    void unwipe(ItemList items, bool inverted);
    void toggleInverted();
    // Puts each of `to` in place of the same index of `from`, painted again where either lies.
    void swapItems(const ItemList &from, const ItemList &to);
    // What the history holds for undo changed by this many bytes.
    void accountHistory(ptrdiff_t change)
    {
        m_historyBytes = size_t(ptrdiff_t(m_historyBytes) + change);
    }

signals:
    // The area (logical coordinates) shows something else now.
    void changed(const QRectF &area);
    // What undo and redo can do changed.
    void historyChanged();
    // A new item was drawn (not one brought back by a redo or an undo).
    void drawn(const std::shared_ptr<const Item> &item);
    // Items took the places of others, by an edit, its undo or its redo (`to[i]` where `from[i]`
    // was).
    void itemsReplaced(const ItemList &from, const ItemList &to);

private:
    void paintItem(const Item &item, UnderRecord *record);
    // Paints the area's items again, in their order.
    void repaintItems(const QRectF &area);
    void composeInto(QImage &target, const QRect &deviceArea) const;
    void paintNegative(
        QPainter &painter, QImage &pixels, const QRect &device, const QRectF &target) const;
    // What lies under the items: the page, else the picture, else the background colour.
    bool pictureShown() const
    {
        return !m_page.isValid() && !m_seeThrough && !m_background.isNull();
    }
    // A picture of the screen in logical pixels (a scaled screen's generic grab) fills the
    // surface; one in device pixels is shown 1:1 from the top-left corner, whatever its size.
    bool pictureInLogicalPixels() const;
    QRectF pictureArea() const;
    // The device pixels of a logical area, within the document.
    QRect toDevice(const QRect &area) const;
    void fitLayer();
    QColor plainColour() const;
    void changedAll();
    void keepToBudget();

    QSize m_size;
    qreal m_ratio = 1;
    QSize m_deviceSize;
    QColor m_backgroundColour = Qt::white;
    QImage m_background;
    QColor m_page;
    bool m_seeThrough = false;
    RasterLayer m_layer;
    ItemList m_items;
    bool m_inverted = false;
    std::shared_ptr<const Item> m_live;
    std::unique_ptr<UnderRecord> m_liveRecord;
    bool m_livePainted = false;
    ItemList m_editFrom;
    ItemList m_editNow;
    QUndoStack m_history;
    size_t m_historyBytes = 0;
    size_t m_historyBudget;
    bool m_historyShortened = false;
};
