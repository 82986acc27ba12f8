// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureSaver.h"

#include <QCoreApplication>

#include "FileWriting.h"
#include "ImageEncoding.h"

#include <QDir>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// Waits for the encoding without blocking the windows (or the tray icon) meanwhile.
QByteArray resultOf(QFuture<QByteArray> &encoding)
{
    if (!encoding.isFinished()) {
        QFutureWatcher<QByteArray> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<QByteArray>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(encoding);
        // The second check covers an encoding that ended meanwhile. One that ends after it is
        // reported through this thread's events, so the loop still gets its quit.
        if (!encoding.isFinished())
            loop.exec();
    }
    return encoding.result();
}

} // namespace

PictureSaver::PictureSaver(SaveDialog dialog, Encoding encoding)
    : m_dialog(std::move(dialog)), m_encoding(encoding)
{
    // The lambda holds this, so the saver must stay at one address for as long as m_ask may run.
    m_ask = [this](QWidget *owner) { return m_dialog->askFileName(owner); };
    m_encode = [encoding](const QImage &picture, const QString &fileName) {
        return encoding == Encoding::Png ? encodePng(picture)
                                         : encodeForFileName(picture, fileName);
    };
}

PictureSaver::PictureSaver(Question ask, Encoder encode, Encoding encoding)
    : m_ask(std::move(ask)), m_encode(std::move(encode)), m_encoding(encoding)
{ }

// Gives nullopt both when the file was written and when the user cancelled; savedTo, which may be
// null, is filled only in the first case.
std::optional<QString> PictureSaver::save(const QImage &picture, QWidget *owner, QString *savedTo)
{
    if (savedTo)
        savedTo->clear();
    std::optional<QFuture<QByteArray>> early;
    // PNG needs no file name, so its encoding starts while the user is still choosing one; with
    // ByExtension the format is unknown until then.
    if (m_encoding == Encoding::Png)
        early = QtConcurrent::run(
            [encode = m_encode, picture] { return encode(picture, QString()); });
    const auto path = m_ask(owner);
    // A cancelled question leaves the encoding to finish on its own; nobody waits for it.
    if (!path)
        return std::nullopt;
    QFuture<QByteArray> encoding
        = early ? *early : QtConcurrent::run([encode = m_encode, picture, name = *path] {
              return encode(picture, name);
          });
    const QByteArray bytes = resultOf(encoding);
    // No bytes means the encoding failed; stopping here keeps an existing file of that name from
    // being replaced by an empty one.
    if (bytes.isEmpty())
        return saveFailureMessage(
            *path, QCoreApplication::translate("PictureSaver", "图片无法编码。"));
    if (const auto failure = writeFileSafely(*path, bytes))
        return saveFailureMessage(*path, *failure);
    if (m_dialog)
        m_dialog->remember(*path);
    if (savedTo)
        *savedTo = *path;
    return std::nullopt;
}

QString saveFailureMessage(const QString &path, const QString &reason)
{
    // Both values go in through one arg() call, so a path containing "%2" stays as it is instead
    // of taking in the reason.
    return QCoreApplication::translate("PictureSaver", "无法保存文件 %1：\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}
