#include "PictureSaver.h"

#include "FileWriting.h"
#include "ImageEncoding.h"

#include <QDir>

PictureSaver::PictureSaver(SaveDialog dialog, Encoding encoding)
    : m_dialog(std::move(dialog)), m_encoding(encoding)
{ }

std::optional<QString> PictureSaver::save(const QImage &picture, QWidget *owner)
{
    const auto path = m_dialog.askFileName(owner);
    if (!path)
        return std::nullopt;
    const QByteArray bytes
        = m_encoding == Encoding::Png ? encodePng(picture) : encodeForFileName(picture, *path);
    if (bytes.isEmpty())
        return saveFailureMessage(*path, QStringLiteral("图片无法编码。"));
    if (const auto failure = writeFileSafely(*path, bytes))
        return saveFailureMessage(*path, *failure);
    m_dialog.remember(*path);
    return std::nullopt;
}

QString saveFailureMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("无法保存文件 %1：\n%2").arg(QDir::toNativeSeparators(path), reason);
}
