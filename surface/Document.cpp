// SPDX-License-Identifier: GPL-3.0-or-later
#include "Document.h"

#include "DocumentCommands.h"

#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// The device pixels a painter wrote when it filled `target`: its clips leave out what other
// widgets keep (children painted over the view, say), and those pixels must stay as they are.
QRegion paintedRegion(QPainter &painter, const QRectF &target)
{
    QRegion region(painter.deviceTransform().mapRect(target).toAlignedRect());
    if (const QRegion system = painter.paintEngine()->systemClip(); !system.isEmpty())
        region &= system;
    if (painter.hasClipping())
        region &= painter.deviceTransform().map(painter.clipRegion());
    return region;
}

// Opaque 32-bit pixels copied, each XORed with `flip` (0x00ffffff: the negative).
void copyPixels(const QImage &from, const QRect &area, QImage &to, QPoint at, quint32 flip)
{
    const QRect source = area & from.rect() & to.rect().translated(area.topLeft() - at);
    const QPoint shift = at - area.topLeft();
    for (int y = source.top(); y <= source.bottom(); ++y) {
        const auto *in = reinterpret_cast<const quint32 *>(from.constScanLine(y)) + source.left();
        auto *out
            = reinterpret_cast<quint32 *>(to.scanLine(y + shift.y())) + source.left() + shift.x();
        for (int x = 0; x < source.width(); ++x)
            out[x] = (in[x] | 0xff000000u) ^ flip;
    }
}

// The ink's own colour where it shows at all, whatever its coverage: a window without an alpha
// channel, shaped to the ink, shows these pixels alone over the live desktop, and blended over
// the black it stands on, the soft edges would darken.
void copyUnblended(const QImage &from, const QRect &area, QImage &to, QPoint at)
{
    const QRect source = area & from.rect() & to.rect().translated(area.topLeft() - at);
    const QPoint shift = at - area.topLeft();
    for (int y = source.top(); y <= source.bottom(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(from.constScanLine(y)) + source.left();
        auto *out
            = reinterpret_cast<QRgb *>(to.scanLine(y + shift.y())) + source.left() + shift.x();
        for (int x = 0; x < source.width(); ++x) {
            const uint alpha = qAlpha(in[x]);
            if (alpha == 255)
                out[x] = in[x];
            else if (alpha != 0)
                out[x] = qUnpremultiply(in[x]) | 0xff000000u;
        }
    }
}

// Every colour component c becomes 255 - c; the top byte (unused, or an opaque alpha) stays.
void invertInPlace(QImage &image, const QRegion &area)
{
    for (const QRect &part : area) {
        const QRect rows = part & image.rect();
        for (int y = rows.top(); y <= rows.bottom(); ++y) {
            quint32 *pixel = reinterpret_cast<quint32 *>(image.scanLine(y)) + rows.left();
            for (int x = 0; x < rows.width(); ++x)
                pixel[x] ^= 0x00ffffffu;
        }
    }
}

quint64 physicalMemory()
{
#ifdef Q_OS_UNIX
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        return quint64(pages) * quint64(pageSize);
#endif
#ifdef Q_OS_WIN
    MEMORYSTATUSEX status {};
    status.dwLength = sizeof(status);
    if (GlobalMemoryStatusEx(&status))
        return status.ullTotalPhys;
#endif
    return 0;
}

} // namespace

Document::Document(QObject *parent) : QObject(parent), m_historyBudget(budgetFor(physicalMemory()))
{
    m_history.setUndoLimit(stepLimit);
    connect(&m_history, &QUndoStack::indexChanged, this, &Document::historyChanged);
}

size_t Document::budgetFor(quint64 physicalMemory)
{
    constexpr quint64 mebibyte = 1024 * 1024;
    constexpr quint64 most = 256 * mebibyte;
    if (physicalMemory == 0)
        return size_t(most);
    // A sixteenth of the machine, but never so little that a few full-screen steps cannot be kept.
    return size_t(qBound(32 * mebibyte, physicalMemory / 16, most));
}

void Document::setHistoryBudget(size_t bytes)
{
    m_historyBudget = bytes;
    keepToBudget();
}

bool Document::canUndo() const
{
    const int index = m_history.index();
    if (index == 0)
        return false;
    const auto *last = static_cast<const DocumentCommand *>(m_history.command(index - 1));
    return !last->forgotten();
}

int Document::undoReach() const
{
    int reach = 0;
    for (int i = m_history.index() - 1; i >= 0; --i) {
        if (static_cast<const DocumentCommand *>(m_history.command(i))->forgotten())
            break;
        ++reach;
    }
    return reach;
}

void Document::undo()
{
    if (canUndo())
        m_history.undo();
}

void Document::redo()
{
    m_history.redo();
}

// The oldest steps go first; steps still to be redone are kept, as what was undone last.
void Document::keepToBudget()
{
    const int done = m_history.index();
    for (int i = 0; i < done && m_historyBytes > m_historyBudget; ++i) {
        auto *step = const_cast<DocumentCommand *>(
            static_cast<const DocumentCommand *>(m_history.command(i)));
        if (step->forgotten())
            continue;
        step->forget();
        m_historyShortened = true;
    }
    emit historyChanged();
}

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
    m_ratio = devicePixelRatio;
    fitLayer();
    changedAll();
}

void Document::fitLayer()
{
    QSize device = RasterLayer::deviceSizeOf(m_size, m_ratio);
    // The screen's own picture tells its device size where the logical size was rounded: within
    // a scale step of the computed size, it is the size.
    const int step = int(std::ceil(m_ratio));
    const QSize picture = m_background.size();
    if (!m_background.isNull() && m_ratio != 1 && std::abs(picture.width() - device.width()) < step
        && std::abs(picture.height() - device.height()) < step)
        device = picture;
    m_deviceSize = device;
    m_layer.setSize(m_size, m_ratio, device);
}

QRect Document::toDevice(const QRect &area) const
{
    return m_layer.toDevice(area) & QRect(QPoint(0, 0), m_deviceSize);
}

bool Document::pictureInLogicalPixels() const
{
    return m_ratio != 1 && m_background.size() == m_size;
}

void Document::setBackgroundColour(const QColor &colour)
{
    m_backgroundColour = colour;
    changedAll();
}

void Document::setBackgroundPicture(const QImage &picture)
{
    m_background = picture;
    // The last picture's size stays while there is none: the layer is not resized back and forth
    // at every freeze.
    if (!picture.isNull())
        fitLayer();
    changedAll();
}

void Document::setPage(const QColor &colour)
{
    m_page = colour;
    changedAll();
}

void Document::setSeeThrough(bool seeThrough)
{
    if (seeThrough == m_seeThrough)
        return;
    m_seeThrough = seeThrough;
    // Going live, the picture goes: what is drawn is what changes. The rest of a view need not
    // be painted again at once, as long as the view shows nothing of it (shaped to the ink, or
    // a window that starts out clear).
    if (seeThrough && !m_inverted)
        emit changed(drawnArea());
    else
        changedAll();
}

QRectF Document::drawnArea() const
{
    if (m_page.isValid() || !m_seeThrough)
        return QRectF(QPointF(0, 0), QSizeF(m_size));
    const QRect device = m_layer.touchedArea();
    return QRectF(
        QPointF(device.topLeft()) / devicePixelRatio(), QSizeF(device.size()) / devicePixelRatio());
}

QColor Document::plainColour() const
{
    if (m_page.isValid())
        return m_page;
    return m_seeThrough ? QColor(Qt::transparent) : m_backgroundColour;
}

void Document::add(std::shared_ptr<const Item> item)
{
    m_history.push(new AddItemCommand(*this, item));
    keepToBudget();
    emit drawn(item);
}

void Document::withdraw(const ItemList &items)
{
    ItemList present;
    for (const auto &item : items) {
        if (std::find(m_items.begin(), m_items.end(), item) != m_items.end())
            present.push_back(item);
    }
    if (present.empty())
        return;
    m_history.push(new WithdrawCommand(*this, std::move(present)));
    keepToBudget();
}

void Document::replace(const ItemList &from, const ItemList &to, bool merging)
{
    if (from.size() != to.size() || from == to)
        return;
    m_history.push(new ReplaceItemsCommand(*this, from, to, merging));
    keepToBudget();
}

void Document::beginEdit(const ItemList &items)
{
    endEdit();
    m_editFrom = items;
    m_editNow = items;
}

void Document::showEdit(const ItemList &items)
{
    if (m_editFrom.empty() || items.size() != m_editNow.size())
        return;
    swapItems(m_editNow, items);
    m_editNow = items;
}

void Document::endEdit()
{
    if (m_editFrom.empty())
        return;
    ItemList from = std::exchange(m_editFrom, {});
    ItemList now = std::exchange(m_editNow, {});
    if (from == now)
        return;
    m_history.push(new ReplaceItemsCommand(*this, std::move(from), std::move(now), false, true));
    keepToBudget();
}

void Document::clear()
{
    if (m_items.empty() && m_layer.isEmpty() && !m_inverted)
        return;
    m_history.push(new ClearCommand(*this));
    keepToBudget();
}

void Document::invert()
{
    m_history.push(new InvertCommand(*this));
    keepToBudget();
}

QColor Document::ink(const QColor &colour) const
{
    if (!m_inverted)
        return colour;
    QColor inverted = QColor::fromRgb(~colour.rgb() | 0xff000000u);
    inverted.setAlpha(colour.alpha());
    return inverted;
}

void Document::beginLive(std::shared_ptr<const Item> item)
{
    endLive();
    m_live = std::move(item);
    m_liveRecord = std::make_unique<UnderRecord>();
    m_livePainted = false;
}

void Document::growLive(const QRectF &reach, const std::function<void(QPainter &)> &painting)
{
    if (!m_live)
        return;
    m_layer.paint(reach, m_liveRecord.get(), painting);
    m_livePainted = true;
    emit changed(reach);
}

void Document::growLive(const Stroke &stroke, int piece)
{
    growLive(
        stroke.pieceBounds(piece), [&](QPainter &painter) { stroke.paintPiece(painter, piece); });
}

void Document::redrawLive(const QRectF &area)
{
    if (!m_live)
        return;
    // Whole tiles come back, so the item is painted again over all of them.
    const QRectF restored = m_layer.restore(*m_liveRecord, area);
    const QRectF reach = restored | area;
    m_layer.paint(reach, m_liveRecord.get(), [&](QPainter &painter) { m_live->paint(painter); });
    m_livePainted = true;
    emit changed(reach);
}

void Document::replaceLive(std::shared_ptr<const Item> item)
{
    if (!m_live)
        return;
    const QRectF before = m_live->bounds();
    m_layer.restore(*m_liveRecord);
    m_live = std::move(item);
    m_layer.paint(
        m_live->bounds(), m_liveRecord.get(), [&](QPainter &painter) { m_live->paint(painter); });
    m_livePainted = true;
    emit changed(before | m_live->bounds());
}

void Document::endLive()
{
    if (!m_live)
        return;
    std::shared_ptr<const Item> item = std::move(m_live);
    m_live.reset();
    if (m_livePainted) {
        m_history.push(new AddItemCommand(*this, item, std::move(m_liveRecord)));
        keepToBudget();
        emit drawn(item);
    }
    m_liveRecord.reset();
}

void Document::dropLive()
{
    if (!m_live)
        return;
    m_layer.restore(*m_liveRecord);
    emit changed(m_live->bounds());
    m_live.reset();
    m_liveRecord.reset();
}

void Document::stackItem(std::shared_ptr<const Item> item, UnderRecord &under, bool painted)
{
    if (!painted)
        paintItem(*item, &under);
    const QRectF bounds = item->bounds();
    m_items.push_back(std::move(item));
    emit changed(bounds);
}

void Document::unstackItem(const UnderRecord &under)
{
    m_layer.restore(under);
    const QRectF bounds = m_items.back()->bounds();
    m_items.pop_back();
    emit changed(bounds);
}

namespace {

QRectF boundsOf(const ItemList &items)
{
    QRectF area;
    for (const auto &item : items)
        area |= item->bounds();
    return area;
}

} // namespace

ItemList Document::wipe(bool &wasInverted)
{
    ItemList items;
    items.swap(m_items);
    m_layer.take();
    wasInverted = std::exchange(m_inverted, false);
    // Only where the items were shows something else, unless the inversion ended too.
    if (wasInverted)
        changedAll();
    else
        emit changed(boundsOf(items));
    return items;
}

void Document::unwipe(ItemList items, bool inverted)
{
    m_items = std::move(items);
    // The steps before the wipe restore pixels under their items: the layer must be as it was,
    // so the items are painted again in their order on an empty layer.
    m_layer.take();
    for (const auto &item : m_items)
        paintItem(*item, nullptr);
    m_inverted = inverted;
    if (inverted)
        changedAll();
    else
        emit changed(boundsOf(m_items));
}

void Document::swapItems(const ItemList &from, const ItemList &to)
{
    QRegion device;
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        const auto found = std::find(m_items.begin(), m_items.end(), from[i]);
        if (found == m_items.end())
            continue;
        *found = to[i];
        // Each place on its own: an item moved across the screen repaints where it was and
        // where it is, not all that lies between.
        device |= m_layer.toDevice(from[i]->bounds());
        device |= m_layer.toDevice(to[i]->bounds());
    }
    for (const QRect &part : device) {
        const QRectF area(
            QPointF(part.topLeft()) / devicePixelRatio(), QSizeF(part.size()) / devicePixelRatio());
        m_layer.repaint(part, [&](QPainter &painter) {
            for (const auto &item : m_items) {
                if (item->bounds().intersects(area))
                    item->paint(painter);
            }
        });
        emit changed(area);
    }
    emit itemsReplaced(from, to);
}

void Document::toggleInverted()
{
    m_inverted = !m_inverted;
    changedAll();
}

void Document::paintItem(const Item &item, UnderRecord *record)
{
    m_layer.paint(item.bounds(), record, [&](QPainter &painter) { item.paint(painter); });
}

QRectF Document::pictureArea() const
{
    if (pictureInLogicalPixels())
        return QRectF(QPointF(0, 0), QSizeF(m_size));
    return QRectF(QPointF(0, 0), QSizeF(m_background.size()) / m_ratio);
}

void Document::changedAll()
{
    emit changed(QRectF(QPointF(0, 0), QSizeF(m_size)));
}

QImage Document::render(const QRect &area) const
{
    const QRect device = toDevice(area);
    QImage shown(device.size(),
        plainColour().alpha() == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(m_layer.devicePixelRatio());
    if (!device.isEmpty())
        composeInto(shown, device);
    return shown;
}

void Document::paint(QPainter &painter, const QRect &area, Window window) const
{
    const QRect device = toDevice(area);
    if (device.isEmpty())
        return;
    const QRectF target(
        QPointF(device.topLeft()) / devicePixelRatio(), QSizeF(device.size()) / devicePixelRatio());
    const bool exact = pictureShown() && m_background.size() == m_deviceSize;
    // A widget's painter draws into its window's back buffer: the engine's device.
    QPaintDevice *const drawnInto
        = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    QImage *const pixels = dynamic_cast<QImage *>(drawnInto);
    // Over the whole picture every painted pixel is opaque, in a back buffer with an alpha
    // channel too: flipping the colour bits alone makes the negative.
    const bool inPlace = exact && pixels
        && (pixels->format() == QImage::Format_RGB32 || pixels->format() == QImage::Format_ARGB32
            || pixels->format() == QImage::Format_ARGB32_Premultiplied)
        && painter.deviceTransform().type() <= QTransform::TxTranslate;
    if (m_inverted && inPlace) {
        paintNegative(painter, *pixels, device, target);
        return;
    }
    if (m_inverted) {
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target, render(area));
        painter.restore();
        return;
    }
    if (exact) {
        painter.drawImage(target, m_background, device);
    } else {
        // Where the desktop shows through, what was there before goes.
        painter.save();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(target, plainColour());
        painter.restore();
        if (pictureShown()) {
            painter.save();
            painter.setClipRect(target, Qt::IntersectClip);
            painter.drawImage(pictureArea(), m_background);
            painter.restore();
        }
    }
    // Only where anything is drawn: the rest of the layer is clear.
    const QRect drawn = device & m_layer.touchedArea();
    if (drawn.isEmpty())
        return;
    if (plainColour().alpha() == 0 && window == Window::Opaque && pixels
        && painter.deviceTransform().type() <= QTransform::TxTranslate) {
        const QPoint offset = painter.deviceTransform().mapRect(target).toAlignedRect().topLeft()
            - device.topLeft();
        for (const QRect &part : paintedRegion(painter, target) & QRegion(drawn.translated(offset)))
            copyUnblended(m_layer.image(), part.translated(-offset), *pixels, part.topLeft());
        return;
    }
    painter.drawImage(QRectF(QPointF(drawn.topLeft()) / devicePixelRatio(),
                          QSizeF(drawn.size()) / devicePixelRatio()),
        m_layer.image(), drawn);
}

// The negative written straight into the back buffer, each pixel of the picture read once and
// written turned: a screen rendered apart first would cost a screen's worth of fresh memory and
// three more passes. Only where ink lies is the picture drawn as it is, the ink over it, and the
// two turned together.
void Document::paintNegative(
    QPainter &painter, QImage &pixels, const QRect &device, const QRectF &target) const
{
    const QRegion painted = paintedRegion(painter, target);
    const QPoint offset
        = painter.deviceTransform().mapRect(target).toAlignedRect().topLeft() - device.topLeft();
    const QRect drawn = device & m_layer.touchedArea();
    const QRegion inked = painted & QRegion(drawn.translated(offset));
    for (const QRect &part : painted - inked)
        copyPixels(m_background, part.translated(-offset), pixels, part.topLeft(), 0x00ffffffu);
    if (inked.isEmpty())
        return;
    for (const QRect &part : inked)
        copyPixels(m_background, part.translated(-offset), pixels, part.topLeft(), 0);
    painter.drawImage(QRectF(QPointF(drawn.topLeft()) / devicePixelRatio(),
                          QSizeF(drawn.size()) / devicePixelRatio()),
        m_layer.image(), drawn);
    invertInPlace(pixels, inked);
}

// The background, the layer over it and the inversion, for the device area, into a target of
// that area's size.
void Document::composeInto(QImage &target, const QRect &device) const
{
    const bool exact = pictureShown() && m_background.size() == m_deviceSize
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
            painter.drawImage(pictureArea(), m_background);
        }
    }
    const QRect drawn = device & m_layer.touchedArea();
    if (!drawn.isEmpty()) {
        QPainter painter(&target);
        painter.drawImage(QPointF(drawn.topLeft() - device.topLeft()) / devicePixelRatio(),
            m_layer.image(), drawn);
    }
    if (m_inverted)
        target.invertPixels();
}
