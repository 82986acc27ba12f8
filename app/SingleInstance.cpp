// SPDX-License-Identifier: GPL-3.0-or-later
#include "SingleInstance.h"

#include "ToggleRequest.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>

SingleInstance::SingleInstance(QString socketPath, QObject *parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_server(new QLocalServer(this)),
      m_watch(new QTimer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Connections not yet taken stay few: the rest wait in the kernel's queue, costing no file.
    m_server->setMaxPendingConnections(2);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::answer);
    m_watch->setInterval(watchIntervalMs);
    connect(m_watch, &QTimer::timeout, this, &SingleInstance::keepListening);
}

bool SingleInstance::listen()
{
    QLocalServer::removeServer(m_socketPath);
    const bool listening = m_server->listen(m_socketPath);
    if (listening)
        m_watch->start();
    return listening;
}

bool SingleInstance::isListening() const
{
    return m_server->isListening();
}

void SingleInstance::answer()
{
    while (QLocalSocket *client = m_server->nextPendingConnection())
        take(client);
    keepListening();
}

void SingleInstance::take(QLocalSocket *client)
{
    if (int(m_open.size()) >= openLimit) {
        // A later start speaks at once; the oldest connection has had its chance.
        QLocalSocket *oldest = m_open.front();
        forget(oldest);
        oldest->abort();
    }
    m_open.push_back(client);
    client->setReadBufferSize(ToggleRequest::lineLimit);
    connect(client, &QLocalSocket::disconnected, this, [this, client] { forget(client); });
    connect(client, &QLocalSocket::readyRead, this, [this, client] { read(client); });
    auto *silence = new QTimer(client);
    silence->setSingleShot(true);
    connect(silence, &QTimer::timeout, this, [this, client] {
        forget(client);
        client->abort();
    });
    silence->start(silenceLimitMs);
    // A request already there when the connection is taken.
    if (client->bytesAvailable() > 0)
        read(client);
}

void SingleInstance::read(QLocalSocket *client)
{
    if (!client->canReadLine()) {
        // A line longer than any request is no request: no growing buffer for it.
        if (client->bytesAvailable() >= ToggleRequest::lineLimit) {
            forget(client);
            client->abort();
        }
        return;
    }
    const auto request
        = CommandLine::fromLine(client->readLine(ToggleRequest::lineLimit).toStdString());
    if (request) {
        client->write(ToggleRequest::acknowledgement);
        client->flush();
        retire(client);
    } else {
        forget(client);
        client->disconnectFromServer();
    }
    // Switching runs event loops of its own, in which this connection may end and go: it runs
    // once the socket's handler has returned.
    if (request) {
        QMetaObject::invokeMethod(
            this, [this, asked = *request] { emit requested(asked); }, Qt::QueuedConnection);
    }
}

// Read from no more, and no longer counted as open; it goes once the start that asked hangs up
// (or the silence limit ends it): on Windows, closing a pipe's own end drops what the other end
// has not read yet, the answer among it.
void SingleInstance::retire(QLocalSocket *client)
{
    const auto found = std::find(m_open.begin(), m_open.end(), client);
    if (found != m_open.end())
        m_open.erase(found);
    client->disconnect(this);
    if (client->state() == QLocalSocket::UnconnectedState) {
        client->deleteLater();
        return;
    }
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
}

// The connection no longer counts as open; it goes once the event loop is back.
void SingleInstance::forget(QLocalSocket *client)
{
    const auto found = std::find(m_open.begin(), m_open.end(), client);
    if (found == m_open.end())
        return;
    m_open.erase(found);
    client->disconnect(this);
    client->deleteLater();
}

void SingleInstance::keepListening()
{
    if (m_server->isListening())
        return;
    std::fprintf(stderr, "Tavrin: stopped listening for later starts (%s); listening again.\n",
        qPrintable(m_server->errorString()));
    if (!listen())
        std::fprintf(stderr,
            "Tavrin: cannot listen for later starts (%s); starting tavrin again will not switch "
            "drawing mode.\n",
            qPrintable(m_server->errorString()));
}
