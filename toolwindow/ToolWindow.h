// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <optional>

class ColourPicker;
class PenSettings;
class QPushButton;
class QSlider;

// The small palette that floats above the frozen screen: pen width with its preview, pen colour,
// the screenshot label, and the picture commands. Its pen controls show and set the pen
// settings; for the rest it reports what the user does and leaves the acting to whoever listens.
class ToolWindow : public QWidget
{
    Q_OBJECT
public:
    ToolWindow(PenSettings &pen, QWidget *owner);

    // The outer size at the designed font; a larger font makes it larger (outerSizeNow).
    static constexpr QSize outerSize { 273, 114 };
    QSize outerSizeNow() const;
    // How much larger than designed the window is drawn, for its font.
    double scale() const { return m_scale; }
    // How long after showing a move is the window manager's framing, not the user's.
    static constexpr int settlingMs = 1500;

    // Puts the window where it opens for a pointer there (see ToolWindowPlace): where the user
    // last moved it, or the corner of the pointer's monitor farthest from it.
    void placeAwayFrom(const QPoint &pointer);
    // The keyboard comes in from the drawing, at the first control or the last.
    void takeKeyboard(bool atFirst);
    // Tab or Shift+Tab while it has the keyboard.
    void moveKeyboard(bool forward) { focusNextPrevChild(forward); }

    QString switchCaption() const;
    void setSwitchCaption(const QString &caption);

signals:
    // The colour dialog opened (true) or was answered (false).
    void dialogShown(bool shown);
    void screenshotLabelPressed();
    void invertClicked();
    void saveClicked();
    void clearClicked();
    void switchClicked();
    // The window is somewhere else now, or has another frame: frameGeometry() says where.
    void placed();
    // The desktop's theme changed: pictures drawn in its colours are drawn again.
    void themeChanged();
    // Tab past the last control (forward) or Shift+Tab before the first.
    void keyboardLeaves(bool forward);
    // The close box was used; the window itself stays open.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildPenWidthBox(PenSettings &pen);
    void buildColourBox(PenSettings &pen);
    void buildEffectsBox();
    void buildCommandButtons();
    void fitOuterSize();
    void growWithFont();
    void keepWhereShown();

    QPushButton *m_switchButton = nullptr;
    // Where the window was asked to show, and how often it was put back there since.
    QPoint m_shownAt;
    QElapsedTimer m_sinceShown;
    int m_putBack = 0;
    // Where the user moved the window's frame last in this run, in desktop coordinates.
    std::optional<QPoint> m_movedTo;
    bool m_placing = false;
    double m_scale = 1.0;
};
