#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A picture of the screen. It is held decoded, so that freezing the screen needs no encoding, and
// turned into a self-contained PNG file only when its bytes are asked for. An empty picture says
// why nothing was captured.
class ScreenPicture
{
public:
    ScreenPicture() = default;
    static ScreenPicture fromImage(const QImage &image);
    static ScreenPicture fromBytes(const QByteArray &bytes);
    static ScreenPicture none(const QString &why);

    bool isEmpty() const { return m_image.isNull(); }
    QImage image() const { return m_image; }
    QByteArray bytes() const;
    QString whyEmpty() const { return m_whyEmpty; }

private:
    QImage m_image;
    mutable QByteArray m_bytes;
    QString m_whyEmpty;
};
