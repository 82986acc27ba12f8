#pragma once

#include <QRect>

// The whole desktop, every monitor where it is, in the toolkit's logical coordinates: what the
// drawing window covers and what a screen picture shows. Empty when there is no screen.
QRect desktopGeometry();
