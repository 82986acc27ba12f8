#include "Document.h"

#include "DocumentCommands.h"

#include <QPainter>
#include <cstring>

Document::Document(QObject *parent) : QObject(parent) { }

Document::~Document()
{
    // Commands refer to the document: they go first.
    m_history.clear();
}

void Document::setSize(const QSize &logical, qreal devicePixelRatio)
{
    if (logical == m_size && devicePixelRatio == m_layer.devicePixelRatio())
        return;
    m_size = logical;
    m_layer.setSize(logical, devicePixelRatio);
    changedAll();
}

void Document::setBackgroundColour(const QColor &colour)
{
    m_backgroundColour = colour;
    changedAll();
}

void Document::setBackgroundPicture(const QImage &picture)
{
    m_background = picture;
    changedAll();
}

void Document::setPage(const QColor &colour)
{
    m_page = colour;
    changedAll();
}

void Document::add(std::shared_ptr<const Item> item)
{
    if (!m_keepsHistory) {
        paintItem(*item, nullptr);
        emit changed(item->bounds());
        return;
    }
    m_history.push(new AddItemCommand(*this, std::move(item)));
}

void Document::clear()
{
    if (!m_keepsHistory) {
        m_layer.take();
        m_inverted = false;
        changedAll();
        return;
    }
    if (m_items.empty() && m_layer.isEmpty() && !m_inverted)
        return;
    m_history.push(new ClearCommand(*this));
}

void Document::invert()
{
    if (m_keepsHistory)
        m_history.push(new InvertCommand(*this));
    else
        InvertCommand(*this).redo();
}

void Document::beginStroke(const QColor &colour, qreal width)
{
    endStroke();
    // While the picture shows inverted, ink is kept inverted, so that it shows as chosen.
    const QColor ink = m_inverted ? QColor(~colour.rgb() | 0xff000000u) : colour;
    m_liveStroke = std::make_shared<Stroke>(ink, width);
    m_liveRecord = m_keepsHistory ? std::make_unique<UnderRecord>() : nullptr;
}

void Document::extendStroke(const QPointF &point)
{
    if (!m_liveStroke)
        return;
    const int segment = m_liveStroke->add(point);
    const QRectF reach = m_liveStroke->segmentBounds(segment);
    m_layer.paint(reach, m_liveRecord.get(),
        [&](QPainter &painter) { m_liveStroke->paintSegment(painter, segment); });
    emit changed(reach);
}

void Document::endStroke()
{
    if (!m_liveStroke)
        return;
    const bool drawn = m_liveStroke->segmentCount() > 0;
    std::shared_ptr<const Item> stroke = std::move(m_liveStroke);
    m_liveStroke.reset();
    if (m_keepsHistory && drawn)
        m_history.push(new AddItemCommand(*this, std::move(stroke), std::move(m_liveRecord)));
    m_liveRecord.reset();
}

void Document::paintItem(const Item &item, UnderRecord *record)
{
    m_layer.paint(item.bounds(), record, [&](QPainter &painter) { item.paint(painter); });
}

void Document::changedAll()
{
    emit changed(QRectF(QPointF(0, 0), QSizeF(m_size)));
}

QImage Document::render(const QRect &area) const
{
    const QRect device = m_layer.toDevice(area);
    QImage shown(device.size(), QImage::Format_RGB32);
    shown.setDevicePixelRatio(m_layer.devicePixelRatio());
    if (!device.isEmpty())
        composeInto(shown, device);
    return shown;
}

void Document::paint(QPainter &painter, const QRect &area) const
{
    const QRect device = m_layer.toDevice(area);
    if (device.isEmpty())
        return;
    const QRectF target(
        QPointF(device.topLeft()) / devicePixelRatio(), QSizeF(device.size()) / devicePixelRatio());
    if (m_inverted) {
        painter.drawImage(target, render(area));
        return;
    }
    if (pictureShown() && m_background.size() == m_layer.deviceSize()) {
        painter.drawImage(target, m_background, device);
    } else {
        // A picture of another size (a scaled screen's picture in logical pixels, say) is
        // stretched over the whole surface.
        painter.fillRect(target, plainColour());
        if (pictureShown()) {
            painter.save();
            painter.setClipRect(target, Qt::IntersectClip);
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_size)), m_background);
            painter.restore();
        }
    }
    if (!m_layer.isEmpty())
        painter.drawImage(target, m_layer.image(), device);
}

// The background, the layer over it and the inversion, for the device area, into a target of
// that area's size.
void Document::composeInto(QImage &target, const QRect &device) const
{
    const bool exact = pictureShown() && m_background.size() == m_layer.deviceSize()
        && (m_background.format() == QImage::Format_RGB32
            || m_background.format() == QImage::Format_ARGB32_Premultiplied);
    if (exact) {
        // Row copies: a 4K save or invert should cost little more than a memcpy.
        for (int y = 0; y < device.height(); ++y)
            std::memcpy(target.scanLine(y),
                m_background.constScanLine(device.top() + y) + device.left() * 4,
                size_t(device.width()) * 4);
    } else {
        target.fill(plainColour());
        if (pictureShown()) {
            QPainter painter(&target);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(-QPointF(device.topLeft()) / devicePixelRatio());
            painter.drawImage(QRectF(QPointF(0, 0), QSizeF(m_size)), m_background);
        }
    }
    if (!m_layer.isEmpty()) {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), m_layer.image(), device);
    }
    if (m_inverted)
        target.invertPixels();
}
