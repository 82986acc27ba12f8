// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultNotice.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// Shows one line of text, with a folder button for saves only, and hides itself when its timer
// runs out or the button is clicked. The three show methods set the folder and button, then meet
// in showText(), which fits the text, shows the frame and starts the timer. The owner follows
// shown() and hidden() to place it.
ResultNotice::ResultNotice(QWidget *parent)
    : QFrame(parent), m_text(new QLabel(this)), m_openFolder(new QPushButton(this)),
      m_hideTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("结果通知"));
    // The look of the program's other notices over the picture: light text on a dark pane.
    setStyleSheet(QStringLiteral("ResultNotice { background: rgba(30, 30, 30, 230); "
                                 "border-radius: 6px; } QLabel { color: white; }"));
    m_openFolder->setText(tr("打开文件夹"));
    m_openFolder->setObjectName(QStringLiteral("打开文件夹"));
    m_openFolder->setFocusPolicy(Qt::NoFocus);
    m_openFolder->setAccessibleDescription(tr("在文件管理器中打开保存的文件所在的文件夹"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 10, 8);
    layout->setSpacing(12);
    layout->addWidget(m_text);
    layout->addWidget(m_openFolder);
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(shownMs);
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_openFolder, &QPushButton::clicked, this, [this] {
        hide();
        emit openFolderRequested(m_folder);
    });
    hide();
}

void ResultNotice::showSaved(const QString &path)
{
    // Saving /tmp/a/b.png leaves /tmp/a for the button to pass on.
    m_folder = QFileInfo(path).absolutePath();
    m_openFolder->show();
    showText(tr("已保存到 %1").arg(QDir::toNativeSeparators(path)));
}

void ResultNotice::showCopied()
{
    // The same notice is used again, so a folder and button from an earlier save must go.
    m_folder.clear();
    m_openFolder->hide();
    showText(tr("画面已复制到剪贴板"));
}

void ResultNotice::showNote(const QString &text)
{
    m_folder.clear();
    m_openFolder->hide();
    showText(text);
}

QString ResultNotice::text() const
{
    // The text as displayed, so a long one comes back already cut.
    return m_text->text();
}

void ResultNotice::showText(const QString &text)
{
    // A long path is cut in its middle, where its least telling part is.
    m_text->setText(fontMetrics().elidedText(text, Qt::ElideMiddle, longestTextPx));
    // Assistive tools get the full text, not the cut one.
    setAccessibleName(text);
    adjustSize();
    show();
    raise();
    // A notice already visible gets no show event, yet its size may have changed, so the owner is
    // told here as well.
    emit shown();
    // Starting a running timer restarts it: each new text gets its full 6 seconds.
    m_hideTimer->start();
}

void ResultNotice::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    emit shown();
}

void ResultNotice::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    emit hidden();
}
