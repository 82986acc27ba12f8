#pragma once

#include <QString>
#include <optional>

class QWidget;

// Asks for the name of the file to save. Each question starts with an empty name, in the pictures
// folder the first time and then where the last save went. Other windows, the tray icon among
// them, keep working while it asks.
class SaveDialog {
public:
    static const QString title;

    std::optional<QString> askFileName(QWidget *parent);
    void remember(const QString &savedFile);
    QString folder() const;

private:
    QString m_lastFolder;
};
