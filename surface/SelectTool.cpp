// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectTool.h"

#include "Canvas.h"
#include "PenSettings.h"
#include "SelectionFrame.h"
#include "ViewZoom.h"

#include <QTransform>
#include <QWidget>

// Keeps the selected items and turns pointer input into one of three gestures: moving them,
// resizing them by a handle, or drawing a band that selects. Moves and resizes are shown through
// the document's edit calls, from beginEdit at the press to endEdit in endGesture, which every way
// of ending passes through. The document's signals keep the selection in step when items are
// replaced or vanish, and the pen's signals restyle it. Colour follows colourChosen, so choosing
// the current colour again still applies it.
SelectTool::SelectTool(Document &document, PenSettings &pen, Canvas &surface, const ViewZoom &zoom)
    : m_document(document), m_zoom(zoom), m_frame(new SelectionFrame(zoom, &surface))
{
    connect(m_frame, &SelectionFrame::changed, &surface, &Canvas::overlaysChanged);
    connect(&document, &Document::itemsReplaced, this, &SelectTool::replaced);
    connect(&document, &Document::historyChanged, this, &SelectTool::keepPresent);
    connect(&pen, &PenSettings::colourChosen, this, [this](const QColor &colour) {
        const QColor ink = m_document.ink(colour);
        change([&ink](const Item &item) { return item.recoloured(ink); }, false);
    });
    connect(&pen, &PenSettings::widthChanged, this, [this](int width) {
        change([width](const Item &item) { return item.withPenWidth(width); }, true);
    });
}

// The gesture ends first, because ending a band still updates the frame.
SelectTool::~SelectTool()
{
    finish();
    delete m_frame;
}

// Converts a distance on the screen to drawing units, so that handles and items are as easy to hit
// at any zoom: at factor 2, 4 pixels are 2 units.
qreal SelectTool::viewReach(qreal pixels) const
{
    return pixels / m_zoom.factor();
}

void SelectTool::press(const PointerInput &input)
{
    // A gesture still open is completed before its state is overwritten.
    endGesture();
    m_pressedAt = input.at;
    m_moved = false;
    const bool adding = input.modifiers & Qt::ShiftModifier;
    m_pressedFrame = SelectionRules::frameOf(m_selection);
    // Handles are tested before items, so a handle lying over another item still resizes the
    // selection.
    m_corner = m_selection.empty()
        ? SelectionRules::Corner::None
        : SelectionRules::cornerAt(m_pressedFrame, input.at, viewReach(SelectionFrame::handleSide));
    // Shift on a handle keeps the proportions: it adds nothing.
    if (m_corner != SelectionRules::Corner::None) {
        m_gesture = Gesture::Resize;
        m_pressedItems = m_selection;
        m_document.beginEdit(m_selection);
        return;
    }
    m_pressedOn = SelectionRules::topmostAt(m_document.items(), input.at, viewReach(4));
    // Shift on an item adds or removes it and starts no gesture, so the moves that follow do
    // nothing.
    if (adding && m_pressedOn) {
        select(SelectionRules::toggled(m_selection, m_pressedOn));
        m_pressedOn.reset();
        return;
    }
    if (m_pressedOn) {
        // Pressing an item already selected keeps the whole selection, so that a drag moves all of
        // it. Whether it was a click on that item alone is known only at the release.
        if (!SelectionRules::holds(m_selection, m_pressedOn))
            select({ m_pressedOn });
        m_gesture = Gesture::Move;
        m_pressedItems = m_selection;
        m_document.beginEdit(m_selection);
        return;
    }
    if (!adding)
        select({});
    // What the band catches is added to these items: the earlier selection with Shift, none
    // without.
    m_pressedItems = m_selection;
    m_gesture = Gesture::Band;
    m_band = QRectF(input.at, input.at);
    showFrame();
}

void SelectTool::move(const PointerInput &input)
{
    if (m_gesture == Gesture::None)
        return;
    // Once set it stays set, so a drag that returns to its start does not count as a click.
    m_moved = m_moved || input.at != m_pressedAt;
    switch (m_gesture) {
    case Gesture::Move:
        placeAll(QTransform::fromTranslate(
            input.at.x() - m_pressedAt.x(), input.at.y() - m_pressedAt.y()));
        break;
    case Gesture::Resize: {
        // Computed from the frame at the press, like the placing below, so each move replaces the
        // previous result instead of adding to it.
        const QRectF frame = SelectionRules::resized(
            m_pressedFrame, m_corner, input.at, input.modifiers & Qt::ShiftModifier);
        placeAll(SelectionRules::sizing(
            m_pressedFrame, SelectionRules::outlineOf(m_pressedItems), frame));
        break;
    }
    case Gesture::Band:
        m_band = QRectF(m_pressedAt, input.at);
        showFrame();
        break;
    case Gesture::None:
        break;
    }
}

// Each item from where it was pressed: a long drag gathers no rounding.
void SelectTool::placeAll(const QTransform &transform)
{
    // With a press at x = 100, moves to 103 and 110 shift the pressed items by 3 and then by 10.
    // Back at the start the transform is the identity and the pressed items themselves are shown.
    // An item that gives no placed version stays as it was, so the list keeps its length and
    // order.
    ItemList placed;
    placed.reserve(m_pressedItems.size());
    for (const auto &item : m_pressedItems) {
        auto moved = transform.isIdentity() ? nullptr : item->placed(transform);
        placed.push_back(moved ? moved : item);
    }
    m_document.showEdit(placed);
}

void SelectTool::release(const PointerInput &input)
{
    // Copied because endGesture resets both.
    const Gesture gesture = m_gesture;
    const auto clicked = m_pressedOn;
    // The band takes in the release point, and must do so before endGesture collects what is
    // inside.
    if (gesture == Gesture::Band)
        m_band = QRectF(m_pressedAt, input.at);
    endGesture();
    // A click without a drag on one of several selected items: that one alone.
    if (gesture == Gesture::Move && !m_moved && clicked && m_selection.size() > 1)
        select({ clicked });
}

void SelectTool::endGesture()
{
    // Set to None before anything else, so that slots called by endEdit, and showFrame called by
    // select, find no gesture under way and draw no band.
    const Gesture gesture = std::exchange(m_gesture, Gesture::None);
    m_pressedOn.reset();
    switch (gesture) {
    case Gesture::Move:
    case Gesture::Resize:
        m_document.endEdit();
        break;
    case Gesture::Band: {
        ItemList taken = m_pressedItems;
        // Items already held are skipped, so a Shift band over selected items lists none of them
        // twice.
        for (const auto &item : SelectionRules::inside(m_document.items(), m_band)) {
            if (!SelectionRules::holds(taken, item))
                taken.push_back(item);
        }
        m_band = QRectF();
        select(std::move(taken));
        break;
    }
    case Gesture::None:
        break;
    }
    m_pressedItems.clear();
}

void SelectTool::finish()
{
    endGesture();
}

// Ends the gesture as a release would, then clears the selection. The result tells whether there
// was a selection to clear, including one that the band just ending has made.
bool SelectTool::cancel()
{
    endGesture();
    if (m_selection.empty())
        return false;
    select({});
    return true;
}

bool SelectTool::removeSelected()
{
    endGesture();
    if (m_selection.empty())
        return false;
    // The selection is emptied before the items are withdrawn, so the document's signals find
    // nothing left to adjust and the frame is already gone.
    const ItemList going = std::exchange(m_selection, {});
    showFrame();
    m_document.withdraw(going);
    return true;
}

void SelectTool::change(
    const std::function<std::shared_ptr<const Item>(const Item &)> &how, bool merging)
{
    // During a gesture the items at the press are the basis of each move, and a change made now
    // would be lost from them.
    if (m_selection.empty() || m_gesture != Gesture::None)
        return;
    ItemList from;
    ItemList to;
    for (const auto &item : m_selection) {
        // Items that return nothing are left out of both lists, so from and to stay paired by
        // index. The selection is not altered here: it follows in replaced, when the document
        // reports the pairs.
        if (auto changed = how(*item)) {
            from.push_back(item);
            to.push_back(std::move(changed));
        }
    }
    if (!from.empty())
        m_document.replace(from, to, merging);
}

void SelectTool::select(ItemList items)
{
    m_selection = std::move(items);
    showFrame();
}

// Each selected item takes the new item at the same index and keeps its place in the selection.
void SelectTool::replaced(const ItemList &from, const ItemList &to)
{
    bool any = false;
    for (auto &selected : m_selection) {
        for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
            if (selected == from[i]) {
                selected = to[i];
                any = true;
                // Stops at the first match, so with A to B and B to C in one call, a selected A
                // becomes B and not C.
                break;
            }
        }
    }
    if (any)
        showFrame();
}

// An undo, a wipe or a fade may take selected items off the drawing.
void SelectTool::keepPresent()
{
    ItemList present;
    for (const auto &item : m_selection) {
        if (SelectionRules::holds(m_document.items(), item))
            present.push_back(item);
    }
    // The kept items are a subset, so equal counts mean that nothing was lost and the frame can
    // stay as it is.
    if (present.size() != m_selection.size())
        select(std::move(present));
}

// The band is passed on only during its gesture; otherwise an empty rectangle stands for no band.
void SelectTool::showFrame()
{
    if (m_frame)
        m_frame->showSelection(m_selection, m_gesture == Gesture::Band ? m_band : QRectF());
}
