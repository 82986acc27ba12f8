// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CaptureBackend.h"

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

// Takes whole-screen snapshots through a chain of backends, best first; when every backend fails
// the picture is empty and names each reason. One snapshot at a time: a request while one is
// under way is answered by it.
class ScreenCapture : public QObject
{
    Q_OBJECT
public:
    explicit ScreenCapture(
        std::vector<std::unique_ptr<CaptureBackend>> chain, QObject *parent = nullptr);

    // With `held`, a picture the window system keeps will do (ScreenPicture::held).
    void request(bool held = false);
    bool busy() const { return m_current >= 0; }
    // The snapshot under way gives up: the backend waiting stops, no other is tried, and the
    // answer, an empty picture, comes at once.
    void cancel();
    void keepWarm();
    void releaseMemory();
    // Whether the best backend answers a request for a held picture with one.
    bool holdsPictures() const { return !m_chain.empty() && m_chain.front()->holdsPictures(); }
    void setStageReporter(const std::function<void(const char *)> &reporter);
    void setWaitNotice(const std::function<void(bool)> &notice);
    std::vector<QString> backendNames() const;

signals:
    void pictureTaken(const ScreenPicture &picture);

private:
    void tryBackend(int index);
    void backendFinished(int index, const ScreenPicture &picture);

    std::vector<std::unique_ptr<CaptureBackend>> m_chain;
    int m_current = -1;
    bool m_held = false;
    QStringList m_reasons;
};
