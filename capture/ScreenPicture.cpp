#include "ScreenPicture.h"

#include "saving/ImageEncoding.h"

ScreenPicture ScreenPicture::fromImage(const QImage &image)
{
    ScreenPicture picture;
    picture.m_image = image;
    if (image.isNull())
        picture.m_whyEmpty = QStringLiteral("the picture is empty");
    return picture;
}

ScreenPicture ScreenPicture::fromBytes(const QByteArray &bytes)
{
    ScreenPicture picture = fromImage(QImage::fromData(bytes));
    if (!picture.isEmpty())
        picture.m_bytes = bytes;
    return picture;
}

ScreenPicture ScreenPicture::none(const QString &why)
{
    ScreenPicture picture;
    picture.m_whyEmpty = why;
    return picture;
}

QByteArray ScreenPicture::bytes() const
{
    if (m_bytes.isEmpty() && !m_image.isNull())
        m_bytes = encodePng(m_image);
    return m_bytes;
}
