// SPDX-License-Identifier: GPL-3.0-or-later
#include "DocumentCommands.h"

#include <algorithm>
#include <utility>

namespace {

// What a command and its bookkeeping cost besides the pixels and items it holds.
constexpr size_t commandOverhead = 160;

} // namespace

DocumentCommand::~DocumentCommand()
{
    // Takes this step's bytes out of the document's total, so the document must outlive its steps.
    holds(0);
}

// Drops what the step keeps for undo and redo; the flag makes a second call do nothing.
void DocumentCommand::forget()
{
    if (m_forgotten)
        return;
    m_forgotten = true;
    release();
    holds(0);
}

// Takes the new total, not a change: going from 500 bytes to 160 accounts -340.
void DocumentCommand::holds(size_t bytes)
{
    m_document.accountHistory(ptrdiff_t(bytes) - ptrdiff_t(m_bytes));
    m_bytes = bytes;
}

AddItemCommand::AddItemCommand(
    Document &document, std::shared_ptr<const Item> item, std::unique_ptr<UnderRecord> painted)
    : DocumentCommand(document), m_item(std::move(item)), m_under(std::move(painted)),
      m_painted(m_under != nullptr)
{
    // A record handed in means the item is painted already, so the redo that QUndoStack runs on
    // push stacks it without painting.
    count();
}

void AddItemCommand::count()
{
    holds(commandOverhead + (m_item ? m_item->bytes() : 0) + (m_under ? m_under->bytes() : 0));
}

void AddItemCommand::redo()
{
    if (!m_painted)
        m_under = std::make_unique<UnderRecord>();
    m_document.stackItem(m_item, *m_under, m_painted);
    // Undo drops the record, so a later redo has to paint the item and fill a new one.
    m_painted = false;
    count();
}

void AddItemCommand::undo()
{
    m_document.unstackItem(*m_under);
    m_under.reset();
    count();
}

void AddItemCommand::release()
{
    m_under.reset();
    m_item.reset();
}

ClearCommand::ClearCommand(Document &document) : DocumentCommand(document) { }

void ClearCommand::redo()
{
    m_items = m_document.wipe(m_inverted);
    // The items are the document's own again once the wipe is undone; until then, this step's.
    size_t held = commandOverhead;
    for (const auto &item : m_items)
        held += item->bytes();
    holds(held);
}

void ClearCommand::undo()
{
    // The items go back to the document, so only the overhead stays counted: two items of 1000
    // bytes count 2160 after redo, 160 after undo.
    m_document.unwipe(std::move(m_items), m_inverted);
    m_items.clear();
    holds(commandOverhead);
}

void ClearCommand::release()
{
    m_items.clear();
}

WithdrawCommand::WithdrawCommand(Document &document, ItemList items)
    : DocumentCommand(document), m_withdrawn(std::move(items))
{ }

void WithdrawCommand::redo()
{
    // Wipes everything, then puts back what stays, in its old order. Withdrawing B from A, B, C
    // leaves A, C, while m_all keeps all three for undo.
    m_all = m_document.wipe(m_inverted);
    ItemList staying;
    for (const auto &item : m_all) {
        // Compares pointers, so an equal copy of an item does not match.
        if (std::find(m_withdrawn.begin(), m_withdrawn.end(), item) == m_withdrawn.end())
            staying.push_back(item);
    }
    m_document.unwipe(std::move(staying), m_inverted);
    size_t held = commandOverhead;
    for (const auto &item : m_withdrawn)
        held += item->bytes();
    holds(held);
}

void WithdrawCommand::undo()
{
    // This value is dropped: undo restores the inversion that redo found.
    bool inverted = false;
    m_document.wipe(inverted);
    m_document.unwipe(std::move(m_all), m_inverted);
    m_all.clear();
    holds(commandOverhead);
}

void WithdrawCommand::release()
{
    m_withdrawn.clear();
    m_all.clear();
}

ReplaceItemsCommand::ReplaceItemsCommand(
    Document &document, ItemList from, ItemList to, bool merging, bool done)
    : DocumentCommand(document), m_from(std::move(from)), m_to(std::move(to)), m_merging(merging),
      m_done(done)
{ }

// The items the document does not hold are this step's own.
void ReplaceItemsCommand::count(const ItemList &held)
{
    size_t bytes = commandOverhead;
    for (const auto &item : held)
        bytes += item->bytes();
    holds(bytes);
}

void ReplaceItemsCommand::redo()
{
    // An edit shown already skips its first swap only; clearing the flag lets a redo after an undo
    // swap again.
    if (!std::exchange(m_done, false))
        m_document.swapItems(m_from, m_to);
    count(m_from);
}

void ReplaceItemsCommand::undo()
{
    m_document.swapItems(m_to, m_from);
    count(m_to);
}

bool ReplaceItemsCommand::mergeWith(const QUndoCommand *other)
{
    // The cast relies on QUndoStack offering only commands with the same id.
    const auto *next = static_cast<const ReplaceItemsCommand *>(other);
    if (forgotten() || next->m_from != m_to)
        return false;
    // Keeps the first `from` and takes the last `to`: A to B, then B to C, becomes A to C, undone
    // in one go.
    m_to = next->m_to;
    count(m_from);
    return true;
}

void ReplaceItemsCommand::release()
{
    m_from.clear();
    m_to.clear();
}

void InvertCommand::redo()
{
    m_document.toggleInverted();
}
