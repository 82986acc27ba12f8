// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QList>

class Document;
class QAction;
class QMenu;
class QPalette;
class QObject;
class QWidget;

// The commands of drawing mode with their keys, as actions that both windows carry (so the keys
// work in whichever has the keyboard) and that the menu of the frozen screen lists.
struct CommandActions
{
    QAction *undo = nullptr;
    QAction *redo = nullptr;
    QAction *copy = nullptr;
    QAction *save = nullptr;
    QAction *whitePage = nullptr;
    QAction *blackPage = nullptr;
    QList<QAction *> colours; // keys 1 to 6, in the order of penColours()
    QList<QAction *> tools; // one of them checked, in the order of toolCatalogue()
    QAction *removeSelected = nullptr; // Delete: what the select tool holds
    QAction *wider = nullptr;
    QAction *thinner = nullptr;
    QAction *zoom = nullptr;
    QAction *spotlight = nullptr; // S, on and off
    QAction *fading = nullptr; // G: ink that fades by itself, on and off
    // Live desktop or frozen picture under the ink; in live mode, input to the windows below.
    QAction *live = nullptr;
    QAction *clickThrough = nullptr;
    QAction *switchOff = nullptr;
    // Tab and Shift+Tab on the drawing: the keyboard goes to the tool window's controls, or
    // backwards to the strip's buttons.
    QAction *keyboardToTools = nullptr;
    QAction *keyboardToStrip = nullptr;

    static CommandActions create(QObject *owner);
    // The pen colours of the keys 1 to 6: red, green, blue, yellow, orange, pink.
    static const QList<QColor> &penColours();
    void addTo(QWidget &window) const;
    // The icons in the lines of the theme's text: drawn again when the theme changes.
    void drawIcons(const QPalette &palette) const;
    // Only on the windows that hold the drawing: in the tool windows Tab moves between controls.
    void addKeyboardTourTo(QWidget &window) const;
    void fillMenu(QMenu &menu) const;
    // Whether undo and redo can act, and how far back undo reaches once older steps were let go.
    void showHistory(const Document &document) const;
    // Marks the tool in use.
    void showTool(int index) const;
};
