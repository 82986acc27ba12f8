#pragma once

#include <QObject>

class QLocalServer;

// One Tavrin per user. A second start asks the running one to toggle drawing mode, as a primary
// click on its tray icon would, and then ends: a desktop shortcut that runs `tavrin` becomes a
// hotkey. The channel is a local socket in the user's private runtime folder, open to that user
// only.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QObject *parent = nullptr);

    static QString socketPath();
    // True when a running Tavrin took the request.
    static bool askRunningInstanceToToggle();
    // Starts answering later starts; a socket left behind by a crash is replaced.
    bool listen();

signals:
    void toggleRequested();

private:
    void answer();

    QLocalServer *m_server;
};
