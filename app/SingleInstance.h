#pragma once

#include <QObject>

class QLocalServer;

// Answers later starts of Tavrin: each asks the running one to toggle drawing mode, as a primary
// click on its tray icon would, so a desktop shortcut that runs `tavrin` becomes a hotkey. Only
// the start that holds the instance lock listens, on a socket in the user's private folder.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject *parent = nullptr);

    // The caller holds the lock, so a socket already there is a crashed run's leftover.
    bool listen();

signals:
    void toggleRequested();

private:
    void answer();

    QString m_socketPath;
    QLocalServer *m_server;
};
