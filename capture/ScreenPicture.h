// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>
#include <memory>

class ScreenPicture;

// The screen's pixels kept by the window system rather than copied to the program: a window can
// show them at once, as its background, and the program reads them when it needs them.
class HeldScreen
{
public:
    virtual ~HeldScreen() = default;
    // The pixels, read from the window system now: an empty picture says why none came.
    virtual ScreenPicture read() const = 0;
    // The window shows the pixels wherever it is uncovered and has not painted itself (false:
    // it cannot), or stops.
    virtual bool showIn(unsigned long window) const = 0;
    virtual void stopShowingIn(unsigned long window) const = 0;
    // The window system may hold other programs back from the copy until the windows that show
    // it are asked for, so that a window manager takes them all at once; it goes on at the
    // latest when the event loop next turns.
    virtual void resume() const = 0;
};

// A picture of the screen, held decoded, so that freezing the screen needs no encoding; a save
// encodes what the drawing shows. An empty picture says why nothing was captured.
class ScreenPicture
{
public:
    ScreenPicture() = default;
    static ScreenPicture fromImage(const QImage &image);
    static ScreenPicture none(const QString &why);
    // Kept by the window system: image() is empty until the pixels are read from it.
    static ScreenPicture held(std::shared_ptr<const HeldScreen> screen);

    bool isEmpty() const { return m_image.isNull() && !m_held; }
    bool isHeld() const { return bool(m_held); }
    const HeldScreen *heldScreen() const { return m_held.get(); }
    QImage image() const { return m_image; }
    QString whyEmpty() const { return m_whyEmpty; }

private:
    QImage m_image;
    std::shared_ptr<const HeldScreen> m_held;
    QString m_whyEmpty;
};

Q_DECLARE_METATYPE(ScreenPicture)
