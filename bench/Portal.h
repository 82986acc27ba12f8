// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Samples.h"

#include <QImage>
#include <QString>

struct PortalResults
{
    QString error;
    Samples total; // from the switch-on handler to the picture read, through the portal
    Samples portal; // from the handler until the portal answers
    Samples decode; // reading the portal's file
    Samples show; // from the picture read to the drawing window painted
    Samples grim, pngDecode; // references: grim of the same screen, a decode of its file
};

// Runs the real program on a headless sway desktop of this size and switches it on from its
// tray item, timing the freeze through the desktop portal.
PortalResults measurePortal(QSize size, const QImage &desktop);
