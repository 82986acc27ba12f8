/*
 * Runs a save dialog that starts in folder() and returns the chosen path or nothing, leaving it to
 * the caller to pass the saved file to remember() for the next start.
 */
#include "SaveDialog.h"

#include "SaveFilter.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

const QString SaveDialog::title = QStringLiteral("保存的文件名");

std::optional<QString> SaveDialog::askFileName(QWidget *parent)
{
    QFileDialog dialog(parent, title, folder());
    dialog.setObjectName(QStringLiteral("通用对话框"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(SaveFilter::toNameFilters(SaveFilter::stored));
    // Waiting in a local loop rather than exec(): exec() would block the tray icon as well.
    QEventLoop loop;
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // open() returns at once; the loop then waits for finished(), connected beforehand so that it
    // cannot be missed.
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
    // A remembered folder may have been removed since, so the choice falls through to pictures,
    // then home.
    if (!m_lastFolder.isEmpty() && QDir(m_lastFolder).exists())
        return m_lastFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}
