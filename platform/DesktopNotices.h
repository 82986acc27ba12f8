// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// The desktop's own notices (the freedesktop notification server), for what the program has to
// say while none of its windows shows: a region screenshot saved or copied while drawing mode is
// off, a desktop without a tray. Sent without waiting for the answer; without a server running,
// nothing is sent.
class DesktopNotices : public QObject
{
    Q_OBJECT
public:
    // On the session bus, or on the connection of this name (a test's own bus).
    explicit DesktopNotices(QObject *parent = nullptr, const QString &connectionName = {});

    // Whether the desktop has a notification server now.
    bool available() const;
    static constexpr int shownMs = 6000;
    static constexpr int serverDefaultMs = -1; // as long as the server keeps its notices
    // A notice with a button that opens the folder, when `folder` is not empty. It replaces the
    // one shown before.
    void show(const QString &summary, const QString &body, const QString &folder,
        int timeoutMs = shownMs);
    // Takes the notice back: drawing mode freezes the screen, and it must not be in the picture.
    void withdraw();
    // The server's number for the notice that shows; 0 for none.
    uint shown() const { return m_shown; }

signals:
    void openFolderRequested(const QString &folder);

private slots:
    void actionInvoked(uint id, const QString &action);
    void closed(uint id, uint reason);

private:
    QString m_connection;
    uint m_shown = 0;
    QString m_folder;
};
