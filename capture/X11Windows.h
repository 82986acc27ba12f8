#pragma once

#include <functional>
#include <vector>

// Waits, with a short deadline, until each window, and the frame a window manager may have put
// around it, is no longer mapped. Between checks `whileWaiting` runs.
void waitUntilUnmapped(
    const std::vector<unsigned long> &windows, const std::function<void()> &whileWaiting);
// A round trip to the X server: every request sent so far has been carried out.
void syncWithServer();
