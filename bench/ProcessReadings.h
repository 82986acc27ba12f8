// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <chrono>

// What the bench reads of a running program: its resident memory, and the stages its trace
// (TAVRIN_TRACE=1) reports on the system's monotonic clock.

// The steady clock, in milliseconds: the clock the program's trace writes.
inline double nowMs()
{
    return std::chrono::duration<double, std::milli>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Resident memory in MB of a process ("self" for this one).
inline double residentMegabytes(const QString &process = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// Each stage's first report at or after `since` (ms), as ms after `since`.
inline QMap<QString, double> stagesAfter(const QString &trace, double since)
{
    QMap<QString, double> stages;
    for (const QString &line : trace.split('\n')) {
        const QStringList fields = line.split(' ');
        if (fields.size() != 3 || fields[0] != QLatin1String("tavrin-trace"))
            continue;
        const double at = fields[2].toDouble() / 1000.0 - since;
        if (at >= 0 && !stages.contains(fields[1]))
            stages.insert(fields[1], at);
    }
    return stages;
}
