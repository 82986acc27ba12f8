#include "DocumentCommands.h"

AddItemCommand::AddItemCommand(
    Document &document, std::shared_ptr<const Item> item, std::unique_ptr<UnderRecord> painted)
    : m_document(document), m_item(std::move(item)), m_under(std::move(painted)),
      m_painted(m_under != nullptr)
{ }

void AddItemCommand::redo()
{
    if (!m_painted) {
        m_under = std::make_unique<UnderRecord>();
        m_document.paintItem(*m_item, m_under.get());
    }
    m_painted = false;
    m_document.m_items.push_back(m_item);
    emit m_document.changed(m_item->bounds());
}

void AddItemCommand::undo()
{
    m_document.m_layer.restore(*m_under);
    m_under.reset();
    m_document.m_items.pop_back();
    emit m_document.changed(m_item->bounds());
}

ClearCommand::ClearCommand(Document &document) : m_document(document) { }

void ClearCommand::redo()
{
    m_items.swap(m_document.m_items);
    m_pixels = m_document.m_layer.take();
    m_inverted = m_document.m_inverted;
    m_document.m_inverted = false;
    m_document.changedAll();
}

void ClearCommand::undo()
{
    m_document.m_items.swap(m_items);
    m_document.m_layer.put(std::move(m_pixels));
    m_pixels = QImage();
    m_document.m_inverted = m_inverted;
    m_document.changedAll();
}

InvertCommand::InvertCommand(Document &document) : m_document(document) { }

void InvertCommand::redo()
{
    m_document.m_inverted = !m_document.m_inverted;
    m_document.changedAll();
}
