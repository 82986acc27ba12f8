// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a session logging out, Ctrl+C in a terminal) into a Qt signal, so the
// program ends through its normal exit. block() must run before any thread starts.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    static void block();
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received();

private:
    void drain();

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};
