// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;
class QPushButton;
class QTimer;

// A short notice over the drawing that a save or a copy worked: where the file went, with a
// button that opens its folder. It is part of the drawing window, so it is never in a picture
// the program takes, and it goes by itself after a few seconds or when the user draws.
class ResultNotice : public QFrame
{
    Q_OBJECT
public:
    explicit ResultNotice(QWidget *parent);

    static constexpr int shownMs = 6000;
    static constexpr int longestTextPx = 720;

    void showSaved(const QString &path);
    void showCopied();
    // Any other word about what was just done.
    void showNote(const QString &text);
    QString text() const;

signals:
    void openFolderRequested(const QString &folder);
    // Shown (the owner places it) or hidden.
    void shown();
    void hidden();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showText(const QString &text);

    QLabel *m_text;
    QPushButton *m_openFolder;
    QTimer *m_hideTimer;
    QString m_folder;
};
