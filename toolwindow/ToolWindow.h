#pragma once

#include <QElapsedTimer>
#include <QWidget>

class Canvas;
class ColourPicker;
class QPushButton;
class QSlider;

// The small palette that floats above the frozen screen: pen width with its preview, pen colour,
// the screenshot label, and the picture commands. It reports what the user does and leaves the
// acting to whoever listens.
class ToolWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ToolWindow(QWidget *owner);

    static constexpr QSize outerSize { 273, 114 };

    Canvas &previewStrip() { return *m_previewStrip; }
    int penWidthSetting() const;
    // Moves the slider, which reports the new width like a move by hand.
    void setPenWidthSetting(int width);
    // Shows a colour chosen elsewhere (by a key) on the colour button.
    void showColour(const QColor &colour);
    QString switchCaption() const;
    void setSwitchCaption(const QString &caption);

signals:
    void penWidthChanged(int width);
    void colourChanged(const QColor &colour);
    void screenshotLabelPressed();
    void invertClicked();
    void saveClicked();
    void clearClicked();
    void switchClicked();
    // The window is somewhere else now, or has another frame: frameGeometry() says where.
    void placed();
    // The close box was used; the window itself stays open.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void buildPenWidthBox();
    void buildColourBox();
    void buildEffectsBox();
    void buildCommandButtons();
    void fitOuterSize();
    void keepWhereShown();

    Canvas *m_previewStrip = nullptr;
    QSlider *m_widthSlider = nullptr;
    ColourPicker *m_colourPicker = nullptr;
    QPushButton *m_switchButton = nullptr;
    // Where the window was asked to show, and how often it was put back there since.
    QPoint m_shownAt;
    QElapsedTimer m_sinceShown;
    int m_putBack = 0;
};
