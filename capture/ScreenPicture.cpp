// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenPicture.h"

// Each factory fills the pixels, the held screen or neither, and an empty result carries a reason,
// so callers can test isEmpty() and then show whyEmpty().
ScreenPicture ScreenPicture::fromImage(const QImage &image)
{
    ScreenPicture picture;
    picture.m_image = image;
    if (image.isNull())
        picture.m_whyEmpty = QStringLiteral("the picture is empty");
    return picture;
}

ScreenPicture ScreenPicture::none(const QString &why)
{
    ScreenPicture picture;
    picture.m_whyEmpty = why;
    return picture;
}

ScreenPicture ScreenPicture::held(std::shared_ptr<const HeldScreen> screen)
{
    ScreenPicture picture;
    picture.m_held = std::move(screen);
    // The member is tested because the move has already emptied `screen`.
    if (!picture.m_held)
        picture.m_whyEmpty = QStringLiteral("the picture is empty");
    return picture;
}
