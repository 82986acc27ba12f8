#pragma once

// Handles the window events already queued, and waits until windows just hidden have really left
// the screen (on X11 the server and the window manager unmap them asynchronously), so that a
// snapshot taken next does not show them.
void processPendingEvents();
