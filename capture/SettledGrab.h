#pragma once

#include "ScreenPicture.h"
#include "VanishingWindows.h"

#include <functional>

// A picture of the live desktop once the program's own windows and menus are really gone from
// the screen. Without a compositing manager that is as soon as the server has unmapped them.
// With one, grabs are taken until the places where windows were hidden a moment ago (with their
// shadows) neither show those windows nor change between two frames (a fade ends), within a
// deadline; another program's menu, whose look is unknown, must stay still for longer. Returns
// the last grab when the deadline passes.
ScreenPicture takeSettledPicture(
    const std::function<ScreenPicture()> &grab, const QList<VanishingWindows::Window> &vanishing);
