/*
 * Asks the user where to save a file and returns the chosen path, or nothing when the dialog is
 * dismissed. The dialog opens in the folder of the file last passed to remember(). Accepting a
 * name does not record it, so the caller has to call remember() itself.
 */
#include "SaveDialog.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

SaveDialog::SaveDialog(QString title, QStringList nameFilters, QString defaultSuffix)
    : m_title(std::move(title)), m_nameFilters(std::move(nameFilters)),
      m_defaultSuffix(std::move(defaultSuffix))
{ }

std::optional<QString> SaveDialog::askFileName(QWidget *parent)
{
    QFileDialog dialog(parent, m_title, folder());
    dialog.setObjectName(QStringLiteral("通用对话框"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(m_nameFilters);
    dialog.setDefaultSuffix(m_defaultSuffix);
    // Waiting in a local loop rather than exec(): exec() would block the tray icon as well.
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // open() returns at once; the finished signal ends the loop, so it has to be connected before
    // this.
    dialog.open();
    loop.exec();
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void SaveDialog::remember(const QString &savedFile)
{
    m_lastFolder = QFileInfo(savedFile).absolutePath();
}

QString SaveDialog::folder() const
{
    // The remembered folder may be gone by now, so it is checked on each call before falling back
    // to pictures, then home.
    if (!m_lastFolder.isEmpty() && QDir(m_lastFolder).exists())
        return m_lastFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}
