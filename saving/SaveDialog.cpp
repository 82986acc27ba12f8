// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveDialog.h"

#include <QCoreApplication>

#include "common/DialogLoop.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QToolTip>

#include "NameLimit.h"

#include <climits>

namespace {

// The dialog turns its button off for a name the file system cannot hold and says nothing; the
// user is told why beside the name field instead.
void explainTooLongNames(QFileDialog &dialog)
{
    auto *nameField = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!nameField)
        return;
    QObject::connect(
        nameField, &QLineEdit::textChanged, nameField, [nameField](const QString &text) {
            const QString name = QFileInfo(text).fileName();
            if (!NameLimit::fits(name)) {
                QToolTip::showText(nameField->mapToGlobal(QPoint(0, nameField->height())),
                    NameLimit::explanation(), nameField);
            } else {
                QToolTip::hideText();
            }
        });
}

} // namespace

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
    // Each type shows as the program names it, without the patterns the dialog would add.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
#ifdef Q_OS_WIN
    // The system's own dialog adds the chosen type's extension to a name that has another one
    // (name.png saved as name.png.bmp), and the toolkit, raising the hidden window it stands in,
    // takes the keyboard from it: the toolkit's dialog writes exactly the name typed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
#endif
    dialog.setNameFilters(m_nameFilters);
    dialog.setDefaultSuffix(m_defaultSuffix);
    explainTooLongNames(dialog);
    if (waitForAnswer(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void SaveDialog::remember(const QString &savedFile)
{
    m_lastFolder = QFileInfo(savedFile).absolutePath();
}

QString SaveDialog::folder() const
{
    // The remembered folder may have been removed since, so it is checked at each question before
    // falling back to the pictures folder and then the home folder.
    if (!m_lastFolder.isEmpty() && QDir(m_lastFolder).exists())
        return m_lastFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}
