/*
 * Lets the user pick a region on a still picture of the screen, then puts it on the clipboard or
 * writes it to a file. The call blocks in a nested event loop while the overlay is up; a save then
 * passes through the dialog, the encoder and the file writer in turn. An empty optional means
 * success or a cancelled step alike, and a string is a message ready to show.
 */
#include "BuiltInRegionCapture.h"

#include "FileWriting.h"
#include "PendingEvents.h"
#include "RegionOverlay.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>

BuiltInRegionCapture::BuiltInRegionCapture()
    : m_saveDialog(QStringLiteral("保存截图"),
        { QStringLiteral("PNG 图片 (*.png)"), QStringLiteral("JPEG 图片 (*.jpg *.jpeg)"),
            QStringLiteral("BMP 图片 (*.bmp)") },
        QStringLiteral("png"))
{ }

std::optional<QString> BuiltInRegionCapture::run(
    WId owner, const std::function<ScreenPicture()> &takeSnapshot)
{
    // A menu just chosen from must be off the screen before the picture is taken.
    processPendingEvents();
    const ScreenPicture screen = takeSnapshot();
    if (screen.isEmpty())
        return QStringLiteral("无法截取屏幕。\n%1").arg(screen.whyEmpty());

    // Null when the id belongs to no widget of this process; overlay and dialog then get no owner.
    QWidget *ownerWindow = QWidget::find(owner);
    RegionOverlay overlay(screen.image(), ownerWindow);
    QEventLoop loop;
    QObject::connect(&overlay, &RegionOverlay::finished, &loop, &QEventLoop::quit);
    overlay.show();
    overlay.raise();
    overlay.activateWindow();
    overlay.grabKeyboard();
    loop.exec();
    overlay.hide();

    switch (overlay.outcome()) {
    case RegionOverlay::Outcome::Copy:
        QGuiApplication::clipboard()->setImage(overlay.selectedImage());
        return std::nullopt;
    case RegionOverlay::Outcome::Save:
        return save(overlay.selectedImage(), ownerWindow);
    case RegionOverlay::Outcome::Cancelled:
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> BuiltInRegionCapture::save(const QImage &region, QWidget *owner)
{
    const auto path = m_saveDialog.askFileName(owner);
    if (!path)
        return std::nullopt;
    if (const auto failure = writeFileSafely(*path, encodeForFileName(region, *path)))
        return QStringLiteral("无法保存文件 %1：\n%2")
            .arg(QDir::toNativeSeparators(*path), *failure);
    // Reached only once the file is written, so a failed path is not remembered.
    m_saveDialog.remember(*path);
    return std::nullopt;
}

QByteArray encodeForFileName(const QImage &image, const QString &fileName)
{
    QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (format == "jpeg")
        format = "jpg";
    // A missing or unsupported suffix gets PNG bytes under the unchanged name: "shot.xyz" holds a
    // PNG, while "shot.JPEG" has become "jpg" by now.
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "png";
    if (format == "png")
        return encodePng(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(92);
    writer.write(image);
    return bytes;
}
