// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop without the freedesktop notification bus: no desktop notices.
#include "DesktopNotices.h"

DesktopNotices::DesktopNotices(QObject *parent, const QString &connectionName)
    : QObject(parent), m_connection(connectionName)
{ }

bool DesktopNotices::available() const
{
    return false;
}

void DesktopNotices::show(const QString &, const QString &, const QString &, int) { }

void DesktopNotices::withdraw() { }

void DesktopNotices::actionInvoked(uint, const QString &) { }

void DesktopNotices::closed(uint, uint) { }
