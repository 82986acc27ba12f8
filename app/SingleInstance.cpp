#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

const QByteArray toggleRequest = "toggle\n";
const QByteArray acknowledgement = "ok\n";
constexpr int replyTimeoutMs = 2000;

} // namespace

SingleInstance::SingleInstance(QObject *parent) : QObject(parent), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

QString SingleInstance::socketPath()
{
    // Qt makes sure the runtime folder belongs to the user and is closed to everyone else.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .absoluteFilePath(QStringLiteral("tavrin.socket"));
}

bool SingleInstance::askRunningInstanceToToggle()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(replyTimeoutMs))
        return false;
    socket.write(toggleRequest);
    if (!socket.waitForBytesWritten(replyTimeoutMs))
        return false;
    while (socket.bytesAvailable() < acknowledgement.size()) {
        if (!socket.waitForReadyRead(replyTimeoutMs))
            return false;
    }
    return socket.readAll().startsWith(acknowledgement);
}

bool SingleInstance::listen()
{
    if (m_server->listen(socketPath()))
        return true;
    // Nobody answered on it (asked before), so the socket is a crashed run's leftover.
    QLocalServer::removeServer(socketPath());
    return m_server->listen(socketPath());
}

void SingleInstance::answer()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine())
                return;
            if (client->readLine() == toggleRequest) {
                client->write(acknowledgement);
                client->flush();
                emit toggleRequested();
            }
            client->disconnectFromServer();
        });
    }
}
