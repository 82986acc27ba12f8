// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SaveDialog.h"

#include <QImage>
#include <functional>
#include <optional>

class QWidget;

// The one way a picture reaches a file: ask for the name over the owner window, encode, write the
// file whole or not at all, and start the next question in the same folder. When the format does
// not depend on the name, the picture is encoded on another thread while the user types, so that
// little is left to do once the name is chosen; a cancelled question throws the encoding away.
class PictureSaver
{
public:
    enum class Encoding {
        Png, // PNG bytes whatever the name
        ByExtension, // the format the name's extension names, PNG for any other
    };
    using Question = std::function<std::optional<QString>(QWidget *owner)>;
    // Empty bytes mean the picture could not be encoded.
    using Encoder = std::function<QByteArray(const QImage &picture, const QString &fileName)>;

    PictureSaver(SaveDialog dialog, Encoding encoding);
    // The parts given: for tests, which answer and encode as they need.
    PictureSaver(Question ask, Encoder encode, Encoding encoding);
    PictureSaver(const PictureSaver &) = delete;
    PictureSaver &operator=(const PictureSaver &) = delete;

    // Nothing when saved or cancelled; otherwise the message for the user. `savedTo`, when
    // given, is the file written, or empty when nothing was.
    std::optional<QString> save(const QImage &picture, QWidget *owner, QString *savedTo = nullptr);

private:
    std::optional<SaveDialog> m_dialog;
    Question m_ask;
    Encoder m_encode;
    Encoding m_encoding;
};

// The message for a file that could not be written.
QString saveFailureMessage(const QString &path, const QString &reason);
