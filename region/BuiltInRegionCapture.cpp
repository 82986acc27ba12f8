// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuiltInRegionCapture.h"

#include "RegionOverlay.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>

// Runs a region screenshot from start to end inside one blocking call: run() shows an overlay on
// the frozen picture, waits in a nested event loop until the overlay reports the end, then copies
// or saves the selected part. The return value carries only failures, so a cancelled run and a
// successful one both give nullopt; m_done and m_savedTo, reset at each start, tell them apart.
BuiltInRegionCapture::BuiltInRegionCapture()
    : m_saver(SaveDialog(QCoreApplication::translate("RegionCapture", "保存截图"),
                  { QCoreApplication::translate("RegionCapture", "PNG 图片 (*.png)"),
                      QCoreApplication::translate("RegionCapture", "JPEG 图片 (*.jpg *.jpeg)"),
                      QCoreApplication::translate("RegionCapture", "BMP 图片 (*.bmp)") },
                  QStringLiteral("png")),
        PictureSaver::Encoding::ByExtension)
{ }

std::optional<QString> BuiltInRegionCapture::run(
    WId owner, const ScreenPicture &screen, bool fullScreen)
{
    m_done = Done::Nothing;
    m_savedTo.clear();
    if (screen.isEmpty())
        return QCoreApplication::translate("RegionCapture", "无法截取屏幕。\n%1")
            .arg(screen.whyEmpty());

    // Null when the handle belongs to no widget of this process; the overlay then has no parent.
    QWidget *ownerWindow = QWidget::find(owner);
    RegionOverlay overlay(screen.image(), ownerWindow);
    QEventLoop loop;
    QObject::connect(&overlay, &RegionOverlay::finished, &loop, &QEventLoop::quit);
    // A desktop that places every window lets one cover the screen when it asks for that.
    if (fullScreen)
        overlay.showFullScreen();
    else
        overlay.show();
    overlay.raise();
    overlay.activateWindow();
    overlay.grabKeyboard();
    loop.exec();
    overlay.hide();

    switch (overlay.outcome()) {
    case RegionOverlay::Outcome::Copy:
        QGuiApplication::clipboard()->setImage(overlay.selectedImage());
        m_done = Done::Copied;
        return std::nullopt;
    case RegionOverlay::Outcome::Save: {
        const auto failure = m_saver.save(overlay.selectedImage(), ownerWindow, &m_savedTo);
        // save() also returns nullopt when the user cancels the dialog; only a filled path proves
        // that a file was written.
        if (!m_savedTo.isEmpty())
            m_done = Done::Saved;
        return failure;
    }
    case RegionOverlay::Outcome::Cancelled:
        return std::nullopt;
    }
    return std::nullopt;
}
