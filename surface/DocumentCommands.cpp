#include "DocumentCommands.h"

namespace {

QRectF boundsOf(const ItemList &items)
{
    QRectF area;
    for (const auto &item : items)
        area |= item->bounds();
    return area;
}

// What a command and its bookkeeping cost besides the pixels and items it holds.
constexpr size_t commandOverhead = 160;

} // namespace

DocumentCommand::~DocumentCommand()
{
    holds(0);
}

void DocumentCommand::forget()
{
    if (m_forgotten)
        return;
    m_forgotten = true;
    release();
    holds(0);
}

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
    count();
}

void AddItemCommand::count()
{
    holds(commandOverhead + (m_item ? m_item->bytes() : 0) + (m_under ? m_under->bytes() : 0));
}

void AddItemCommand::redo()
{
    if (!m_painted) {
        m_under = std::make_unique<UnderRecord>();
        m_document.paintItem(*m_item, m_under.get());
    }
    m_painted = false;
    m_document.m_items.push_back(m_item);
    count();
    emit m_document.changed(m_item->bounds());
}

void AddItemCommand::undo()
{
    m_document.m_layer.restore(*m_under);
    m_under.reset();
    m_document.m_items.pop_back();
    count();
    emit m_document.changed(m_item->bounds());
}

void AddItemCommand::release()
{
    m_under.reset();
    m_item.reset();
}

ClearCommand::ClearCommand(Document &document) : DocumentCommand(document) { }

void ClearCommand::redo()
{
    m_items.swap(m_document.m_items);
    m_document.m_layer.take();
    m_inverted = m_document.m_inverted;
    m_document.m_inverted = false;
    // The items are the document's own again once the wipe is undone; until then, this step's.
    size_t held = commandOverhead;
    for (const auto &item : m_items)
        held += item->bytes();
    holds(held);
    // Only where the items were shows something else, unless the inversion ended too.
    if (m_inverted)
        m_document.changedAll();
    else
        emit m_document.changed(boundsOf(m_items));
}

void ClearCommand::undo()
{
    m_document.m_items.swap(m_items);
    // The steps before this one restore pixels under their items: the layer must be as it was,
    // so the items are painted again in their order on an empty layer.
    m_document.m_layer.take();
    for (const auto &item : m_document.m_items)
        m_document.paintItem(*item, nullptr);
    m_document.m_inverted = m_inverted;
    holds(commandOverhead);
    if (m_inverted)
        m_document.changedAll();
    else
        emit m_document.changed(boundsOf(m_document.m_items));
}

void ClearCommand::release()
{
    m_items.clear();
}

void InvertCommand::redo()
{
    m_document.m_inverted = !m_document.m_inverted;
    m_document.changedAll();
}
