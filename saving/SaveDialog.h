// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Asks for the name of a file to save. Each question starts with an empty name, in the pictures
// folder the first time and then where the last save went. Other windows, the tray icon among
// them, keep working while it asks.
class SaveDialog
{
public:
    SaveDialog(QString title, QStringList nameFilters, QString defaultSuffix = {});

    std::optional<QString> askFileName(QWidget *parent);
    void remember(const QString &savedFile);
    QString folder() const;

private:
    QString m_title;
    QStringList m_nameFilters;
    QString m_defaultSuffix;
    QString m_lastFolder;
};
