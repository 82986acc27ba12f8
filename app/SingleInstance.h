// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "launcher/CommandLine.h"

#include <QObject>

class QLocalServer;
class QLocalSocket;
class QTimer;

// Answers later starts of Tavrin: each asks the running one to toggle drawing mode, as a primary
// click on its tray icon would, so a desktop shortcut that runs `tavrin` becomes a hotkey; or,
// from the command line, to switch it on, off, or to end. Only
// the start that holds the instance lock listens, on a socket in the user's private folder.
// A later start sends its one line at once, so a connection that stays silent is no later start:
// it is closed after a short while, and the newest connections are kept when too many are open,
// so that nothing the same user runs can use up the program's files or stop it listening.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);

    static constexpr int silenceLimitMs = 2000;
    static constexpr int openLimit = 8;
    // How often the listener is checked; the toolkit closes it when accepting fails.
    static constexpr int watchIntervalMs = 5000;

    // The caller holds the lock, so a socket already there is a crashed run's leftover.
    bool listen();
    bool isListening() const;
    int openConnections() const { return int(m_open.size()); }

signals:
    void requested(CommandLine::Request request);

private:
    void answer();
    void take(QLocalSocket *client);
    void read(QLocalSocket *client);
    void forget(QLocalSocket *client);
    void retire(QLocalSocket *client);
    void keepListening();

    QString m_socketPath;
    QLocalServer *m_server;
    QTimer *m_watch;
    std::vector<QLocalSocket *> m_open; // oldest first
};
