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
// A window without a look of its own and without an id is the program's ink, taken out of sight
// over the live desktop: the programs below repaint what it uncovers, with a compositing manager
// or without, so its place must stay the same for two frames.
ScreenPicture takeSettledPicture(
    const std::function<ScreenPicture()> &grab, const QList<VanishingWindows::Window> &vanishing);
