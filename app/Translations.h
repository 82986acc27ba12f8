#pragma once

class QCoreApplication;

// The program speaks Chinese: the toolkit's own dialogs and buttons (the file dialog, the colour
// dialog, the question before replacing a file) are loaded in Chinese too, whatever the system's
// language. False when the toolkit's translations are not installed.
bool loadToolkitTranslations(QCoreApplication &application);
