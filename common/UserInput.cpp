// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserInput.h"

// Sorts event types into input that begins something and user input at large. The wider test names
// only the moves, the releases and the fired shortcut and leaves the rest to the narrower one, so
// a type added to the first switch counts as user input too.
bool beginsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TabletPress:
    case QEvent::TouchBegin:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return beginsUserInput(type);
    }
}
