#include "SingleInstance.h"

#include "ToggleRequest.h"

#include <QLocalServer>
#include <QLocalSocket>

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
}

bool SingleInstance::listen()
{
    QLocalServer::removeServer(m_socketPath);
    return m_server->listen(m_socketPath);
}

void SingleInstance::answer()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        client->setReadBufferSize(ToggleRequest::lineLimit);
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] {
            if (!client->canReadLine()) {
                // A line longer than any request is no request: no growing buffer for it.
                if (client->bytesAvailable() >= ToggleRequest::lineLimit)
                    client->abort();
                return;
            }
            const bool toggle
                = client->readLine(ToggleRequest::lineLimit) == ToggleRequest::request;
            if (toggle) {
                client->write(ToggleRequest::acknowledgement);
                client->flush();
            }
            client->disconnectFromServer();
            // Switching runs event loops of its own, in which this connection may end and go:
            // it runs once the socket's handler has returned.
            if (toggle)
                QMetaObject::invokeMethod(
                    this, &SingleInstance::toggleRequested, Qt::QueuedConnection);
        });
    }
}
