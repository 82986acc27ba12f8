// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Document.h"

#include <QUndoCommand>

// The drawing steps, each undone and redone on the document's layer without replaying others.
// Each tells the document what it holds for its undo, so that the history keeps to its budget:
// the oldest steps let go of it first, and can no longer be undone.
class DocumentCommand : public QUndoCommand
{
public:
    explicit DocumentCommand(Document &document) : m_document(document) { }
    ~DocumentCommand() override;

    size_t bytes() const { return m_bytes; }
    bool forgotten() const { return m_forgotten; }
    // Lets go of everything the step's undo needs; the step stays done.
    void forget();

protected:
    virtual void release() = 0;
    // Tells the document how much the step holds now.
    void holds(size_t bytes);

    Document &m_document;

private:
    size_t m_bytes = 0;
    bool m_forgotten = false;
};

class AddItemCommand : public DocumentCommand
{
public:
    // With a record, the item is on the layer already (drawn as the pointer moved) and the record
    // holds what lay under it.
    AddItemCommand(Document &document, std::shared_ptr<const Item> item,
        std::unique_ptr<UnderRecord> painted = nullptr);
    void redo() override;
    void undo() override;

private:
    void release() override;
    void count();

    std::shared_ptr<const Item> m_item;
    std::unique_ptr<UnderRecord> m_under;
    bool m_painted;
};

// Keeps the items it wiped, not their pixels: an undo paints them again, so a wipe costs the
// size of the drawing, not of the screen.
class ClearCommand : public DocumentCommand
{
public:
    explicit ClearCommand(Document &document);
    void redo() override;
    void undo() override;

private:
    void release() override;

    ItemList m_items;
    bool m_inverted = false;
};

// Takes some items away and keeps them, as a wipe does; the rest are painted again in their
// order, and an undo paints them all again.
class WithdrawCommand : public DocumentCommand
{
public:
    WithdrawCommand(Document &document, ItemList items);
    void redo() override;
    void undo() override;

private:
    void release() override;

    ItemList m_withdrawn;
    ItemList m_all; // as they were, while withdrawn
    bool m_inverted = false;
};

// Puts changed items in place of others and back, painting again only where they lie.
class ReplaceItemsCommand : public DocumentCommand
{
public:
    // `done`: the document shows the new items already.
    ReplaceItemsCommand(
        Document &document, ItemList from, ItemList to, bool merging, bool done = false);
    void redo() override;
    void undo() override;
    int id() const override { return m_merging ? mergingId : -1; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    static constexpr int mergingId = 1;
    void release() override;
    void count(const ItemList &held);

    ItemList m_from;
    ItemList m_to;
    bool m_merging;
    bool m_done;
};

class InvertCommand : public DocumentCommand
{
public:
    explicit InvertCommand(Document &document) : DocumentCommand(document) { }
    void redo() override;
    void undo() override { redo(); }

private:
    void release() override { }
};
