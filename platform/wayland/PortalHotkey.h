// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class QDBusMessage;

// The program's key on a Wayland desktop, asked of the desktop portal's global shortcuts
// (org.freedesktop.portal.GlobalShortcuts): a session of the program's own, one shortcut bound in
// it with the key the program prefers, and every activation of it told. The desktop may give the
// shortcut another key, or none (the key is another program's): it is asked, never forced.
class PortalHotkey : public QObject
{
    Q_OBJECT
public:
    // `trigger` in the portal's notation of keys ("LOGO+ALT+d").
    PortalHotkey(const QString &description, const QString &trigger, QObject *parent = nullptr);
    ~PortalHotkey() override;

    // Asks the portal; the answer comes as bound() or refused().
    void start();
    // The key the desktop gave the shortcut, as it describes it; empty until bound.
    QString boundKey() const { return m_boundKey; }

signals:
    void bound();
    void pressed();
    // Why the shortcut cannot switch drawing mode; told once.
    void refused(const QString &why);

private slots:
    void response(const QDBusMessage &message);
    void activated(const QDBusMessage &message);

private:
    enum class Stage { Idle, Checking, CreatingSession, Binding, Bound, Failed };
    void checked(const QDBusMessage &reply);
    void createSession();
    void sessionCreated(uint code, const QVariantMap &results);
    void bindShortcut();
    void shortcutBound(uint code, const QVariantMap &results);
    // A request's own name, as the portal's request objects are named.
    QString nextToken();
    // Sends a portal call whose answer comes as a Response on the request object of `token`.
    void request(const QString &method, const QList<QVariant> &arguments, const QString &token);
    void fail(const QString &why);

    QString m_description;
    QString m_trigger;
    Stage m_stage = Stage::Idle;
    QString m_requestPrefix;
    QString m_awaited;
    QString m_session;
    QString m_boundKey;
    int m_requests = 0;
};
