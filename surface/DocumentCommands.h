#pragma once

#include "Document.h"

#include <QUndoCommand>

// The drawing steps, each undone and redone on the document's layer without replaying others.

class AddItemCommand : public QUndoCommand
{
public:
    // With a record, the item is on the layer already (drawn as the pointer moved) and the record
    // holds what lay under it.
    AddItemCommand(Document &document, std::shared_ptr<const Item> item,
        std::unique_ptr<UnderRecord> painted = nullptr);
    void redo() override;
    void undo() override;

private:
    Document &m_document;
    std::shared_ptr<const Item> m_item;
    std::unique_ptr<UnderRecord> m_under;
    bool m_painted;
};

class ClearCommand : public QUndoCommand
{
public:
    explicit ClearCommand(Document &document);
    void redo() override;
    void undo() override;

private:
    Document &m_document;
    ItemList m_items;
    QImage m_pixels;
    bool m_inverted = false;
};

class InvertCommand : public QUndoCommand
{
public:
    explicit InvertCommand(Document &document);
    void redo() override;
    void undo() override { redo(); }

private:
    Document &m_document;
};
