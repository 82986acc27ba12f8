// SPDX-License-Identifier: GPL-3.0-or-later
#include "PortalHotkey.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>

#include <unistd.h>

namespace {

// Obtains a global shortcut from the desktop portal over D-Bus as a chain of asynchronous steps:
// start() reads the interface's version, then a session is created, then the shortcut is bound in
// it. A step sent by request() is answered twice: by the method reply, which matters only when it
// is an error, and by a Response signal, which response() matches by object path and hands on
// according to m_stage. Failures go through fail(); success ends in bound(), and from then on
// activated() turns the portal's signal into pressed().
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString shortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString shortcutId = QStringLiteral("toggle-drawing-mode");
// A portal that asks the user which key to give may take a while; one that hangs must not keep
// the program from saying the key does nothing.
constexpr int callTimeoutMs = 120000;

// On the bus this is a structure of a string and a string-to-variant map, (sa{sv}). Both operators
// below must keep the fields in this order.
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

// The one shortcut, as it is asked for.
QVariant shortcutsAsked(const QString &description, const QString &trigger)
{
    const QList<PortalShortcut> shortcuts { { shortcutId,
        { { QStringLiteral("description"), description },
            { QStringLiteral("preferred_trigger"), trigger } } } };
    return QVariant::fromValue(shortcuts);
}

} // namespace

PortalHotkey::PortalHotkey(const QString &description, const QString &trigger, QObject *parent)
    : QObject(parent), m_description(description), m_trigger(trigger)
{
    // Qt can marshal a custom type held in a variant only once it is registered, the element as
    // well as the list, so this comes before any call that carries shortcutsAsked().
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
}

PortalHotkey::~PortalHotkey()
{
    if (m_session.isEmpty())
        return;
    // The portal ends the session when the program leaves the bus anyway; saying so is polite.
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(portalService, m_session,
            QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Close")),
        QDBus::NoBlock);
}

void PortalHotkey::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fail(QStringLiteral("there is no D-Bus session bus"));
        return;
    }
    // The bus name as it stands in request paths: ":1.42" becomes "1_42", and the prefix then ends
    // in "/request/1_42/". The Response connection names no object path, since each request has
    // its own; response() filters by path instead.
    const QString sender = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    m_requestPrefix = portalPath + QStringLiteral("/request/") + sender + QLatin1Char('/');
    // Listening before asking leaves no gap in which a quick answer could be missed.
    bus.connect(portalService, QString(), QStringLiteral("org.freedesktop.portal.Request"),
        QStringLiteral("Response"), this, SLOT(response(QDBusMessage)));
    bus.connect(portalService, portalPath, shortcutsInterface, QStringLiteral("Activated"), this,
        SLOT(activated(QDBusMessage)));
    m_stage = Stage::Checking;
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath,
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << shortcutsInterface << QStringLiteral("version");
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        checked(watcher->reply());
    });
}

// Only whether the property could be read counts; the version it holds is not looked at.
void PortalHotkey::checked(const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        fail(QStringLiteral("this desktop offers programs no keys of their own"));
        return;
    }
    createSession();
}

void PortalHotkey::createSession()
{
    m_stage = Stage::CreatingSession;
    const QString token = nextToken();
    // KDE Plasma 5.27 takes the shortcuts from the session's options (an early form of the
    // interface) and gives none bound later; the later portals take them from the bind.
    request(QStringLiteral("CreateSession"),
        { QVariantMap { { QStringLiteral("handle_token"), token },
            { QStringLiteral("session_handle_token"), QStringLiteral("tavrin%1").arg(::getpid()) },
            { QStringLiteral("shortcuts"), shortcutsAsked(m_description, m_trigger) } } },
        token);
}

void PortalHotkey::sessionCreated(uint code, const QVariantMap &results)
{
    m_session = results.value(QStringLiteral("session_handle")).toString();
    if (code != 0 || m_session.isEmpty()) {
        // m_session stays empty unless the session was created, which is how the destructor knows
        // whether there is one to close.
        m_session.clear();
        fail(QStringLiteral("this desktop offers programs no keys of their own"));
        return;
    }
    bindShortcut();
}

void PortalHotkey::bindShortcut()
{
    m_stage = Stage::Binding;
    const QString token = nextToken();
    // The handle arrived as a string but goes back as an object path, the D-Bus type this argument
    // has.
    request(QStringLiteral("BindShortcuts"),
        { QVariant::fromValue(QDBusObjectPath(m_session)), shortcutsAsked(m_description, m_trigger),
            QString(), QVariantMap { { QStringLiteral("handle_token"), token } } },
        token);
}

void PortalHotkey::shortcutBound(uint code, const QVariantMap &results)
{
    if (code != 0) {
        fail(QStringLiteral("the desktop refused the shortcut"));
        return;
    }
    QList<PortalShortcut> shortcuts;
    const QVariant given = results.value(QStringLiteral("shortcuts"));
    // A list of structures inside a variant arrives still marshalled and is unpacked here. If the
    // entry is missing the list stays empty, and so does the key.
    if (given.canConvert<QDBusArgument>())
        given.value<QDBusArgument>() >> shortcuts;
    QString key;
    for (const PortalShortcut &shortcut : shortcuts) {
        if (shortcut.id == shortcutId)
            key = shortcut.properties.value(QStringLiteral("trigger_description")).toString();
    }
    // A bind can be answered with code 0 and still give the shortcut no key; that counts as a
    // refusal.
    if (key.isEmpty()) {
        fail(QStringLiteral("another program holds it"));
        return;
    }
    // Set before the signal, so that a slot on bound() can already read boundKey().
    m_boundKey = key;
    m_stage = Stage::Bound;
    emit bound();
}

QString PortalHotkey::nextToken()
{
    // The counter keeps the names of one process apart: process 4711 asks as "tavrin4711_1", then
    // as "tavrin4711_2".
    return QStringLiteral("tavrin%1_%2").arg(::getpid()).arg(++m_requests);
}

void PortalHotkey::request(
    const QString &method, const QList<QVariant> &arguments, const QString &token)
{
    // Set before the call goes out. It matches only if the caller also put the same token into the
    // arguments as handle_token.
    m_awaited = m_requestPrefix + token;
    QDBusMessage call
        = QDBusMessage::createMethodCall(portalService, portalPath, shortcutsInterface, method);
    call.setArguments(arguments);
    auto *watcher = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(call, callTimeoutMs), this);
    // The stage at sending is kept, so an error reply that comes after the chain has moved on or
    // failed is ignored.
    const Stage stage = m_stage;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, stage] {
        watcher->deleteLater();
        const QDBusMessage reply = watcher->reply();
        if (m_stage == stage && reply.type() == QDBusMessage::ErrorMessage)
            fail(QStringLiteral("the desktop's shortcuts did not answer (%1)")
                     .arg(reply.errorMessage()));
    });
}

void PortalHotkey::response(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (message.path() != m_awaited || arguments.size() < 2)
        return;
    // Cleared before the dispatch, not after: sessionCreated() may send the bind request at once,
    // which sets a new awaited path that must survive.
    m_awaited.clear();
    const uint code = arguments.at(0).toUInt();
    const QVariantMap results = qdbus_cast<QVariantMap>(arguments.at(1));
    if (m_stage == Stage::CreatingSession)
        sessionCreated(code, results);
    else if (m_stage == Stage::Binding)
        shortcutBound(code, results);
}

void PortalHotkey::activated(const QDBusMessage &message)
{
    const QList<QVariant> arguments = message.arguments();
    if (m_stage != Stage::Bound || arguments.size() < 2)
        return;
    // The signal names the session and the shortcut it is for; both must be this object's own.
    const QString session = arguments.at(0).value<QDBusObjectPath>().path();
    if (session == m_session && arguments.at(1).toString() == shortcutId)
        emit pressed();
}

void PortalHotkey::fail(const QString &why)
{
    // The first failure is final, which keeps refused() to a single telling; clearing the awaited
    // path below makes a late Response go unheard.
    if (m_stage == Stage::Failed)
        return;
    m_stage = Stage::Failed;
    m_awaited.clear();
    emit refused(why);
}
