// SPDX-License-Identifier: GPL-3.0-or-later
#include "FadingInk.h"

#include "Canvas.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QWidget>

// Shows a picture over the surface that fades out, then goes.
class FadeOverlay : public QWidget
{
public:
    // Stays hidden between fades. The frame timer runs only during a fade, and the tick that finds
    // the time used up stops it, hides the overlay and frees the picture.
    explicit FadeOverlay(QWidget *surface) : QWidget(surface)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        m_frame.setInterval(16);
        connect(&m_frame, &QTimer::timeout, this, [this] {
            if (m_clock.elapsed() < FadingInk::fadeMs) {
                update();
                return;
            }
            m_frame.stop();
            hide();
            m_picture = QImage();
        });
        hide();
    }

    void fadeOut(QImage picture)
    {
        m_picture = std::move(picture);
        // The surface may have changed size while the overlay was hidden, so the geometry is taken
        // anew for each fade.
        setGeometry(parentWidget()->rect());
        show();
        raise();
        m_clock.start();
        m_frame.start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // At 150 ms of the 600 the opacity is 1 - 150/600 = 0.75. A paint can come after the end
        // but before the tick that hides the overlay; it then draws nothing.
        const qreal left = 1.0 - qreal(m_clock.elapsed()) / FadingInk::fadeMs;
        if (left <= 0)
            return;
        QPainter painter(this);
        painter.setOpacity(left);
        painter.drawImage(QPointF(), m_picture);
    }

private:
    QImage m_picture;
    QTimer m_frame;
    QElapsedTimer m_clock;
};

FadingInk::FadingInk(Canvas &surface, QObject *parent)
    : QObject(parent), m_surface(surface), m_overlay(new FadeOverlay(&surface))
{
    m_stay.setSingleShot(true);
    m_stay.setInterval(stayMs);
    connect(&m_stay, &QTimer::timeout, this, &FadingInk::fadeNow);
    connect(&surface.document(), &Document::drawn, this, &FadingInk::drawn);
    // Moved or changed, the group's items fade all the same.
    connect(&surface.document(), &Document::itemsReplaced, this,
        [this](const ItemList &from, const ItemList &to) {
            // An edit makes a new item, so the group must take over the new pointer or fadeNow()
            // would not find it in the document. Matching goes by position: with from = [a, b] and
            // to = [c, d], a group holding b now holds d.
            for (auto &item : m_group) {
                const auto found = std::find(from.begin(), from.end(), item);
                if (found != from.end() && size_t(found - from.begin()) < to.size())
                    item = to[size_t(found - from.begin())];
            }
        });
}

void FadingInk::setOn(bool on)
{
    m_on = on;
    if (!on) {
        // What was drawn meanwhile stays.
        m_stay.stop();
        m_group.clear();
    }
}

void FadingInk::drawn(const std::shared_ptr<const Item> &item)
{
    if (!m_on)
        return;
    m_group.push_back(item);
    // The group stays a few seconds after its last item.
    m_stay.start();
}

void FadingInk::fadeNow()
{
    // A direct call can come before the timer's end; the pending timeout must not fire as well.
    m_stay.stop();
    if (m_group.empty())
        return;
    Document &document = m_surface.document();
    // The group as it shows now, painted on its own, fades out over the drawing without it.
    const qreal ratio = m_surface.devicePixelRatioF();
    QImage picture(
        (QSizeF(m_surface.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        const ViewZoom &zoom = m_surface.zoom();
        // Scaling comes before translating, so a point p lands at (p - origin) * factor: with
        // factor 2 and origin (100, 50), (110, 60) lands at (20, 20).
        painter.scale(zoom.factor(), zoom.factor());
        painter.translate(-zoom.origin());
        // Walking the document's list, not the group, keeps its painting order and skips group
        // items it no longer holds.
        for (const auto &item : document.items()) {
            if (std::find(m_group.begin(), m_group.end(), item) != m_group.end())
                item->paint(painter);
        }
    }
    // Only after the picture is painted, since the loop above finds the items in the document.
    document.withdraw(m_group);
    m_group.clear();
    m_overlay->fadeOut(std::move(picture));
}
