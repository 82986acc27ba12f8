// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Document.h"

#include <QTimer>

class Canvas;
class FadeOverlay;

// Ink that goes by itself, as a telestrator's does: while on, what is drawn stays until a few
// seconds after the last stroke or figure, then all of it fades out together and leaves the
// drawing as one step, which Ctrl+Z brings back (to stay). What was drawn before it was switched
// on stays too.
class FadingInk : public QObject
{
    Q_OBJECT
public:
    explicit FadingInk(Canvas &surface, QObject *parent = nullptr);

    static constexpr int stayMs = 3000;
    static constexpr int fadeMs = 600;

    void setOn(bool on);
    bool isOn() const { return m_on; }
    // The items that go at the next fade.
    const ItemList &group() const { return m_group; }
    // Fades the group now (the timer's end; a test's).
    void fadeNow();

private:
    void drawn(const std::shared_ptr<const Item> &item);

    Canvas &m_surface;
    FadeOverlay *m_overlay; // shows the group fading out, over the surface
    QTimer m_stay;
    ItemList m_group;
    bool m_on = false;
};
