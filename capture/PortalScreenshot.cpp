#include "PortalScreenshot.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");

// Waits for the Response signal of one portal request.
class PortalAnswer : public QObject
{
    Q_OBJECT
public:
    bool answered = false;
    uint code = 2;
    QVariantMap results;

public slots:
    void response(uint responseCode, const QVariantMap &answer)
    {
        answered = true;
        code = responseCode;
        results = answer;
        emit arrived();
    }

signals:
    void arrived();
};

// Removes the portal's file, only when it is a plain file of this user (never what a link
// points to).
void removeTheFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_uid != ::getuid())
        return;
#endif
    QFile::remove(path);
}

// Asks for the screenshot and waits for the portal's answer; a problem comes back in words.
QString askForScreenshot(
    QDBusConnection &bus, const QString &token, int timeoutMs, PortalAnswer &answer)
{
    // The request's object path is known in advance: listening before asking leaves no gap in
    // which a quick answer could be missed.
    const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath
        = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
    const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");
    bus.connect(portalService, requestPath, requestInterface, QStringLiteral("Response"), &answer,
        SLOT(response(uint, QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService,
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    call << QString()
         << QVariantMap { { QStringLiteral("handle_token"), token },
                { QStringLiteral("interactive"), false } };
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    QString problem;
    if (reply.type() == QDBusMessage::ErrorMessage) {
        problem
            = QStringLiteral("the desktop portal is not available (%1)").arg(reply.errorMessage());
    } else if (!answer.answered) {
        QEventLoop wait;
        QObject::connect(&answer, &PortalAnswer::arrived, &wait, &QEventLoop::quit);
        QTimer::singleShot(timeoutMs, &wait, &QEventLoop::quit);
        // Clicks wait meanwhile: this is the freeze itself.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    bus.disconnect(portalService, requestPath, requestInterface, QStringLiteral("Response"),
        &answer, SLOT(response(uint, QVariantMap)));
    return problem;
}

} // namespace

ScreenPicture PortalScreenshot::grab()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ScreenPicture::none(QStringLiteral("there is no D-Bus session bus"));
    PortalAnswer answer;
    const QString token = QStringLiteral("tavrin%1_%2").arg(::getpid()).arg(++m_requests);
    if (const QString problem = askForScreenshot(bus, token, m_timeoutMs, answer);
        !problem.isEmpty())
        return ScreenPicture::none(problem);
    if (!answer.answered)
        return ScreenPicture::none(QStringLiteral("the desktop portal did not answer"));
    reportStage("portal-answered");
    if (answer.code != 0)
        return ScreenPicture::none(answer.code == 1
                ? QStringLiteral("the screenshot was refused")
                : QStringLiteral("the desktop portal could not take the screenshot"));
    const QUrl uri(answer.results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile())
        return ScreenPicture::none(QStringLiteral("the desktop portal gave no picture file"));
    const QString file = uri.toLocalFile();
    QImage picture(file);
    removeTheFile(file);
    if (picture.isNull())
        return ScreenPicture::none(QStringLiteral("the desktop portal's picture cannot be read"));
    ScreenPicture read = ScreenPicture::fromImage(picture.convertToFormat(QImage::Format_RGB32));
    reportStage("portal-decoded");
    return read;
}

#include "PortalScreenshot.moc"
