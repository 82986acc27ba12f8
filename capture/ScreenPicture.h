// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>

// A picture of the screen, held decoded, so that freezing the screen needs no encoding; a save
// encodes what the drawing shows. An empty picture says why nothing was captured.
class ScreenPicture
{
public:
    ScreenPicture() = default;
    static ScreenPicture fromImage(const QImage &image);
    static ScreenPicture none(const QString &why);

    bool isEmpty() const { return m_image.isNull(); }
    QImage image() const { return m_image; }
    QString whyEmpty() const { return m_whyEmpty; }

private:
    QImage m_image;
    QString m_whyEmpty;
};

Q_DECLARE_METATYPE(ScreenPicture)
