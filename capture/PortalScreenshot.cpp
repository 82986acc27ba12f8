#include "PortalScreenshot.h"

#include <QBuffer>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <cmath>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

QString fileOf(const QVariantMap &results)
{
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    return uri.isLocalFile() ? uri.toLocalFile() : QString();
}

// Removes the portal's file, only when it is a plain file of this user (never what a link
// points to).
void removeTheFile(const QString &path)
{
    if (path.isEmpty())
        return;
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

QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

bool onKde()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP")
        .split(':')
        .contains(QStringLiteral("KDE"), Qt::CaseInsensitive);
}

// KDE's portal saves its picture in the user's pictures folder before it hands it over, and
// refuses when that folder does not exist (a fresh account that never logged in to Plasma): the
// folder that the desktop's settings name is made then, as the desktop's first login would.
void makeMissingPicturesFolder()
{
    const QString folder = picturesFolder();
    if (!folder.isEmpty() && !QFileInfo::exists(folder))
        QDir().mkpath(folder);
}

QString refusal(uint code)
{
    const QString why = code == 1
        ? QStringLiteral("the screenshot was refused")
        : QStringLiteral("the desktop portal could not take the screenshot");
    const QString folder = picturesFolder();
    if (folder.isEmpty() || QFileInfo::exists(folder))
        return why;
    return why
        + QStringLiteral(" (the portal may need the pictures folder %1, which does not exist: "
                         "make it, e.g. mkdir -p \"%1\", and switch on again)")
              .arg(folder);
}

QSize desktopDeviceSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSizeF size = QSizeF(screen->virtualGeometry().size()) * screen->devicePixelRatio();
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

// The whole file, when it is a regular file of this user; opening never waits (a FIFO) and
// never follows a link.
std::optional<QByteArray> readOwnFile(const QString &path, qint64 mostBytes)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid()
        || info.st_size > mostBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
#endif
    return file.readAll();
}

} // namespace

// Hears every answer of the portal to this program. The one awaited is kept; any other (an
// answer that came too late, a second answer) only leaves a file behind, which is removed.
class PortalResponses : public QObject
{
    Q_OBJECT
public:
    explicit PortalResponses(QDBusConnection bus) : m_bus(std::move(bus))
    {
        const QString sender
            = m_bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
        m_ownPrefix = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/").arg(sender);
        m_listening = m_bus.connect(portalService, QString(), requestInterface,
            QStringLiteral("Response"), this, SLOT(response(QDBusMessage)));
    }
    ~PortalResponses() override
    {
        m_bus.disconnect(portalService, QString(), requestInterface, QStringLiteral("Response"),
            this, SLOT(response(QDBusMessage)));
    }

    QString pathFor(const QString &token) const { return m_ownPrefix + token; }
    bool listening() const { return m_listening; }

    void await(const QString &path)
    {
        m_awaited = path;
        answered = false;
        code = 2;
        results.clear();
    }
    void stopAwaiting() { m_awaited.clear(); }
    bool refused() const { return answered && code != 0; }

    bool answered = false;
    uint code = 2;
    QVariantMap results;

signals:
    void arrived();
    void cancelled();

private slots:
    void response(const QDBusMessage &message)
    {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() < 2 || !message.path().startsWith(m_ownPrefix))
            return;
        const QVariantMap answer = qdbus_cast<QVariantMap>(arguments.at(1));
        if (message.path() != m_awaited || answered) {
            removeTheFile(fileOf(answer));
            return;
        }
        answered = true;
        code = arguments.at(0).toUInt();
        results = answer;
        emit arrived();
    }

private:
    QDBusConnection m_bus;
    QString m_ownPrefix;
    QString m_awaited;
    bool m_listening = false;
};

PortalScreenshot::PortalScreenshot(int answerTimeoutMs, QSize screen)
    : m_timeoutMs(answerTimeoutMs), m_screen(screen)
{ }

PortalScreenshot::~PortalScreenshot() = default;

ScreenPicture PortalScreenshot::grab()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return ScreenPicture::none(QStringLiteral("there is no D-Bus session bus"));
    // Listening before asking leaves no gap in which a quick answer could be missed.
    if (!m_responses)
        m_responses = std::make_unique<PortalResponses>(bus);
    m_cancelled = false;
    bool noticeShown = false;
    ScreenPicture picture = ask(bus, &noticeShown);
    // KDE's portal asks the user nothing here, so its refusal is no one's answer but a failure
    // of its own, now and then even with its folder there (seen right after another request):
    // asked once more, it answers.
    if (picture.isEmpty() && !m_cancelled && m_responses->refused() && onKde()) {
        makeMissingPicturesFolder();
        picture = ask(bus, &noticeShown);
    }
    if (!noticeShown || picture.isEmpty() || m_cancelled)
        return m_cancelled ? ScreenPicture::none(QStringLiteral("the screenshot was cancelled"))
                           : picture;
    // The notice was on screen while the portal may still have been taking its picture (a
    // desktop that asks the user first takes it after the answer): asked again without it, the
    // portal answers at once, and the picture is the desktop's alone.
    noticeWaiting(false);
    QEventLoop settle;
    QTimer::singleShot(noticeGoneMs, &settle, &QEventLoop::quit);
    settle.exec(QEventLoop::ExcludeUserInputEvents);
    const ScreenPicture again = ask(bus, nullptr);
    return again.isEmpty() ? picture : again;
}

ScreenPicture PortalScreenshot::ask(QDBusConnection &bus, bool *noticeShown)
{
    const QString token = QStringLiteral("tavrin%1_%2").arg(::getpid()).arg(++m_requests);
    m_responses->await(m_responses->pathFor(token));

    QDBusMessage call = QDBusMessage::createMethodCall(portalService,
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    call << QString()
         << QVariantMap { { QStringLiteral("handle_token"), token },
                { QStringLiteral("interactive"), false } };
    QElapsedTimer asked;
    asked.start();
    const QDBusMessage reply = bus.call(call, QDBus::Block, m_timeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_responses->stopAwaiting();
        return ScreenPicture::none(
            QStringLiteral("the desktop portal is not available (%1)").arg(reply.errorMessage()));
    }
    bool noticed = false;
    if (!m_responses->answered && !waitForAnswer(noticeShown ? &noticed : nullptr, asked)) {
        // Closed, the request takes the portal's question with it where the portal still can;
        // an answer given anyway comes late, and its file is removed.
        closeRequest(bus, m_responses->pathFor(token));
        m_responses->stopAwaiting();
        if (m_cancelled)
            return ScreenPicture::none(QStringLiteral("the screenshot was cancelled"));
        if (!noticed)
            return ScreenPicture::none(QStringLiteral("the desktop portal did not answer"));
        return ScreenPicture::none(
            QStringLiteral("the desktop portal did not answer within %1 seconds (a desktop that "
                           "asks whether programs may take screenshots forgets its question "
                           "then: switch drawing mode on again and choose Allow in time)")
                .arg(m_timeoutMs / 1000));
    }
    if (noticeShown && noticed)
        *noticeShown = true;
    // From here on an answer to this request is late: its file goes as soon as it comes.
    m_responses->stopAwaiting();
    reportStage("portal-answered");
    const QString file = fileOf(m_responses->results);
    if (m_responses->code != 0) {
        removeTheFile(file);
        return ScreenPicture::none(refusal(m_responses->code));
    }
    if (file.isEmpty())
        return ScreenPicture::none(QStringLiteral("the desktop portal gave no picture file"));
    ScreenPicture read = readAnswerFile(file, m_screen.isEmpty() ? desktopDeviceSize() : m_screen);
    reportStage("portal-decoded");
    return read;
}

bool PortalScreenshot::waitForAnswer(bool *noticeShown, const QElapsedTimer &asked)
{
    QEventLoop wait;
    QObject::connect(m_responses.get(), &PortalResponses::arrived, &wait, &QEventLoop::quit);
    QObject::connect(m_responses.get(), &PortalResponses::cancelled, &wait, &QEventLoop::quit);
    QTimer::singleShot(
        std::max<qint64>(0, m_timeoutMs - asked.elapsed()), &wait, &QEventLoop::quit);
    // A portal that keeps the user waiting gets a word on screen, rather than nothing at all.
    bool noticed = false;
    QTimer notice;
    notice.setSingleShot(true);
    QObject::connect(&notice, &QTimer::timeout, &wait, [&] {
        noticed = noticeWaiting(true);
        if (noticed)
            wait.quit();
    });
    if (noticeShown)
        notice.start(noticeAfterMs);
    // Clicks wait meanwhile: this is the freeze itself.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    if (noticeShown)
        *noticeShown = noticed;
    // Past the notice, the desktop is most likely asking the user whether the program may take
    // screenshots, and answers when the user does; the way out stays open meanwhile (whoever
    // shows the notice lets the keys that switch drawing mode off through). The time limit set
    // above still holds.
    if (noticed && !m_responses->answered && !m_cancelled)
        wait.exec();
    return m_responses->answered && !m_cancelled;
}

void PortalScreenshot::cancel()
{
    m_cancelled = true;
    if (m_responses)
        emit m_responses->cancelled();
}

void PortalScreenshot::closeRequest(QDBusConnection &bus, const QString &path)
{
    bus.call(QDBusMessage::createMethodCall(
                 portalService, path, requestInterface, QStringLiteral("Close")),
        QDBus::NoBlock);
}

ScreenPicture PortalScreenshot::readAnswerFile(const QString &path, QSize screen)
{
    constexpr qint64 mebibyte = 1024 * 1024;
    const qint64 screenBytes = qint64(screen.width()) * screen.height() * 4;
    // No picture file of this screen is larger than its pixels, nor than the toolkit's own limit.
    const std::optional<QByteArray> bytes
        = readOwnFile(path, std::max<qint64>(2 * screenBytes, 256 * mebibyte));
    removeTheFile(path);
    if (!bytes)
        return ScreenPicture::none(
            QStringLiteral("the desktop portal's answer is not a picture file of this user"));
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The toolkit's limit (128 MiB) is below one picture of a large desktop: the limit is what
    // this screen's picture needs, with room for a decoder's own copy.
    const int previousLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(
        int(std::max<qint64>(previousLimit, (screenBytes * 5 / 4 + mebibyte - 1) / mebibyte)));
    const QImage picture = reader.read();
    QImageReader::setAllocationLimit(previousLimit);
    if (picture.isNull())
        return ScreenPicture::none(
            QStringLiteral("the desktop portal's picture cannot be read (%1)")
                .arg(reader.errorString()));
    return ScreenPicture::fromImage(picture.convertToFormat(QImage::Format_RGB32));
}

#include "PortalScreenshot.moc"
