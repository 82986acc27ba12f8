// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalScreenshot.h"

#include <QBuffer>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDir>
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

PortalScreenshot::PortalScreenshot(int timeoutMs, QSize screen, bool refusalIsAFailure)
    : m_timeoutMs(timeoutMs), m_screen(screen), m_refusalIsAFailure(refusalIsAFailure),
      m_timeout(new QTimer(this)), m_notice(new QTimer(this)), m_settle(new QTimer(this))
{
    for (QTimer *timer : { m_timeout, m_notice, m_settle })
        timer->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &PortalScreenshot::timedOut);
    connect(m_notice, &QTimer::timeout, this, &PortalScreenshot::noticeDue);
    connect(m_settle, &QTimer::timeout, this, [this] { ask(false); });
}

PortalScreenshot::~PortalScreenshot()
{
    if (m_busy)
        closeRequest();
}

void PortalScreenshot::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        emit finished(ScreenPicture::none(QStringLiteral("there is no D-Bus session bus")));
        return;
    }
    // Listening before asking leaves no gap in which a quick answer could be missed.
    if (!m_responses) {
        m_responses = std::make_unique<PortalResponses>(bus);
        connect(m_responses.get(), &PortalResponses::arrived, this, &PortalScreenshot::answered);
    }
    m_busy = true;
    m_askedAgain = false;
    m_noticeShown = false;
    m_withoutNotice = false;
    m_withNotice = ScreenPicture();
    ask(true);
}

void PortalScreenshot::ask(bool withNotice)
{
    const QString token = QStringLiteral("tavrin%1_%2").arg(::getpid()).arg(++m_requests);
    m_awaitedPath = m_responses->pathFor(token);
    m_responses->await(m_awaitedPath);
    QDBusMessage call = QDBusMessage::createMethodCall(portalService,
        QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
    call << QString()
         << QVariantMap { { QStringLiteral("handle_token"), token },
                { QStringLiteral("interactive"), false } };
    auto *watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call, m_timeoutMs), this);
    const int request = m_requests;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, watcher, request](QDBusPendingCallWatcher *) {
            watcher->deleteLater();
            replied(request, watcher->reply());
        });
    m_timeout->start(m_timeoutMs);
    // A portal that keeps the user waiting gets a word on screen, rather than nothing at all.
    if (withNotice && !m_noticeShown)
        m_notice->start(noticeAfterMs);
}

void PortalScreenshot::replied(int request, const QDBusMessage &reply)
{
    if (!m_busy || request != m_requests || reply.type() != QDBusMessage::ErrorMessage)
        return;
    m_responses->stopAwaiting();
    gotPicture(ScreenPicture::none(
        QStringLiteral("the desktop portal is not available (%1)").arg(reply.errorMessage())));
}

void PortalScreenshot::noticeDue()
{
    if (m_busy && !m_responses->answered)
        m_noticeShown = noticeWaiting(true) || m_noticeShown;
}

void PortalScreenshot::timedOut()
{
    if (!m_busy)
        return;
    // Closed, the request takes the portal's question with it where the portal still can; an
    // answer given anyway comes late, and its file is removed.
    closeRequest();
    m_responses->stopAwaiting();
    if (!m_noticeShown) {
        gotPicture(ScreenPicture::none(QStringLiteral("the desktop portal did not answer")));
        return;
    }
    gotPicture(ScreenPicture::none(
        QStringLiteral("the desktop portal did not answer within %1 seconds (a desktop that "
                       "asks whether programs may take screenshots forgets its question then: "
                       "switch drawing mode on again and choose Allow in time)")
            .arg(m_timeoutMs / 1000)));
}

void PortalScreenshot::answered()
{
    if (!m_busy)
        return;
    m_timeout->stop();
    m_notice->stop();
    // From here on an answer to this request is late: its file goes as soon as it comes.
    m_responses->stopAwaiting();
    m_awaitedPath.clear();
    reportStage("portal-answered");
    const QString file = fileOf(m_responses->results);
    if (m_responses->code != 0) {
        removeTheFile(file);
        // A portal that asks the user nothing refuses only by a failure of its own, now and
        // then even with its folder there (seen right after another request): asked once more,
        // it answers.
        if (m_refusalIsAFailure && !m_askedAgain && !m_withoutNotice) {
            m_askedAgain = true;
            makeMissingPicturesFolder();
            ask(true);
            return;
        }
        gotPicture(ScreenPicture::none(refusal(m_responses->code)));
        return;
    }
    if (file.isEmpty()) {
        gotPicture(ScreenPicture::none(QStringLiteral("the desktop portal gave no picture file")));
        return;
    }
    const ScreenPicture read
        = readAnswerFile(file, m_screen.isEmpty() ? desktopDeviceSize() : m_screen);
    reportStage("portal-decoded");
    gotPicture(read);
}

void PortalScreenshot::gotPicture(const ScreenPicture &picture)
{
    m_timeout->stop();
    m_notice->stop();
    if (m_withoutNotice) {
        finish(picture.isEmpty() ? m_withNotice : picture);
        return;
    }
    if (!m_noticeShown || picture.isEmpty()) {
        finish(picture);
        return;
    }
    // The notice was on screen while the portal may still have been taking its picture (a
    // desktop that asks the user first takes it after the answer): asked again without it, the
    // portal answers at once, and the picture is the desktop's alone.
    m_withNotice = picture;
    m_withoutNotice = true;
    noticeWaiting(false);
    m_settle->start(noticeGoneMs);
}

void PortalScreenshot::finish(const ScreenPicture &picture)
{
    m_busy = false;
    m_withNotice = ScreenPicture();
    emit finished(picture);
}

void PortalScreenshot::cancel()
{
    if (!m_busy)
        return;
    m_timeout->stop();
    m_notice->stop();
    m_settle->stop();
    closeRequest();
    if (m_responses)
        m_responses->stopAwaiting();
    finish(ScreenPicture::none(QStringLiteral("the screenshot was cancelled")));
}

void PortalScreenshot::closeRequest()
{
    if (m_awaitedPath.isEmpty())
        return;
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(portalService, m_awaitedPath,
                                           requestInterface, QStringLiteral("Close")),
        QDBus::NoBlock);
    m_awaitedPath.clear();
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
