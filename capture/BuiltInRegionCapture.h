#pragma once

#include "SaveDialog.h"
#include "ScreenPicture.h"

#include <QWidget>
#include <functional>
#include <optional>

// The program's own region screenshot: the user selects a region of the screen as it was when
// asked, and copies it to the clipboard or saves it to a file. Returns what went wrong.
class BuiltInRegionCapture
{
public:
    BuiltInRegionCapture();

    std::optional<QString> run(WId owner, const std::function<ScreenPicture()> &takeSnapshot);

private:
    std::optional<QString> save(const QImage &region, QWidget *owner);

    SaveDialog m_saveDialog;
};

// The picture encoded in the format its file name's extension names; PNG for any other name.
QByteArray encodeForFileName(const QImage &image, const QString &fileName);
