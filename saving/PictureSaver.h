#pragma once

#include "SaveDialog.h"

#include <QImage>
#include <optional>

class QWidget;

// The one way a picture reaches a file: ask for the name over the owner window, encode, write the
// file whole or not at all, and start the next question in the same folder.
class PictureSaver
{
public:
    enum class Encoding {
        Png, // PNG bytes whatever the name
        ByExtension, // the format the name's extension names, PNG for any other
    };
    PictureSaver(SaveDialog dialog, Encoding encoding);

    // Nothing when saved or cancelled; otherwise the message for the user.
    std::optional<QString> save(const QImage &picture, QWidget *owner);

private:
    SaveDialog m_dialog;
    Encoding m_encoding;
};

// The message for a file that could not be written.
QString saveFailureMessage(const QString &path, const QString &reason);
