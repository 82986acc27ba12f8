// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextItem.h"
#include "Tool.h"

#include <QFont>
#include <QObject>
#include <QPointF>
#include <QPointer>

class Document;
class PenSettings;
class TextBox;
class ViewZoom;
class QWidget;

// Text: a click opens a text box there; what is typed is put on the picture when the box is done
// (Enter, Esc, the keyboard gone elsewhere), at a click elsewhere, and whenever the tool finishes
// (a tool change, a save, a switch-off). Typed words are never dropped.
class TextTool : public QObject, public Tool
{
    Q_OBJECT
public:
    // The box opens on the view, placed through its zoom.
    TextTool(Document &document, const PenSettings &pen, QWidget &view, const ViewZoom &zoom);
    ~TextTool() override;

    void press(const PointerInput &input) override;
    void move(const PointerInput &) override { }
    void release(const PointerInput &) override { }
    void finish() override;

    // The text's pixel size for a pen width: 12 plus twice the width (14 to 72 pixels).
    static int pixelSizeFor(int penWidth) { return TextItem::pixelSizeFor(penWidth); }

private:
    void commit();

    Document &m_document;
    const PenSettings &m_pen;
    QWidget &m_view;
    const ViewZoom &m_zoom;
    // The box is a child of the surface, which may go first when the program ends.
    QPointer<TextBox> m_box;
    QPointF m_at; // where the text goes, in the surface's logical coordinates
    QFont m_font;
    bool m_committing = false;
};
