// SPDX-License-Identifier: GPL-3.0-or-later
#include "X11Display.h"

#include <QGuiApplication>

namespace {

QNativeInterface::QX11Application *x11()
{
    return qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

} // namespace

Display *qtX11Display()
{
    return x11() ? x11()->display() : nullptr;
}

xcb_connection_t *qtXcbConnection()
{
    return x11() ? x11()->connection() : nullptr;
}
