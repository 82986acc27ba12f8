// SPDX-License-Identifier: GPL-3.0-or-later
// tavrin-test-kwin-shot FILE: the whole KDE Plasma desktop as KWin shows it, saved as a PNG file.
// KWin hands the pixels over a pipe (org.kde.KWin.ScreenShot2); its checks on the caller are off
// in the tests' desktop (KWIN_SCREENSHOT_NO_PERMISSION_CHECKS).
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QImage>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return 1;
    // Read while KWin writes: the pipe holds far less than a screen.
    QByteArray pixels;
    std::thread reader([&] {
        char chunk[65536];
        for (ssize_t got; (got = ::read(pipe[0], chunk, sizeof chunk)) > 0;)
            pixels.append(chunk, qsizetype(got));
    });
    QDBusMessage reply;
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.kde.KWin"),
            QStringLiteral("/org/kde/KWin/ScreenShot2"), QStringLiteral("org.kde.KWin.ScreenShot2"),
            QStringLiteral("CaptureWorkspace"));
        call << QVariantMap { { QStringLiteral("include-cursor"), false },
            { QStringLiteral("native-resolution"), true } }
             << QVariant::fromValue(QDBusUnixFileDescriptor(pipe[1]));
        // The message holds a copy of the pipe's end; with the message gone, only KWin holds it,
        // and the pipe ends when KWin has written the picture.
        ::close(pipe[1]);
        reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 15000);
    }
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // KWin may still hold the pipe: no waiting for its end.
        std::fprintf(stderr, "%s\n", qPrintable(reply.errorMessage()));
        std::_Exit(1);
    }
    reader.join();
    ::close(pipe[0]);
    const QVariantMap about = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const int width = about.value(QStringLiteral("width")).toInt();
    const int height = about.value(QStringLiteral("height")).toInt();
    const int stride = about.value(QStringLiteral("stride")).toInt();
    const auto format = QImage::Format(about.value(QStringLiteral("format")).toInt());
    if (width <= 0 || height <= 0 || pixels.size() < qsizetype(stride) * height) {
        std::fprintf(stderr, "KWin's picture is incomplete\n");
        return 1;
    }
    const QImage picture(
        reinterpret_cast<const uchar *>(pixels.constData()), width, height, stride, format);
    return picture.convertToFormat(QImage::Format_RGB32).save(QString::fromLocal8Bit(argv[1])) ? 0
                                                                                               : 1;
}
