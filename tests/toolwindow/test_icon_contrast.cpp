// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandActions.h"
#include "toolwindow/ToolStrip.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

double luminance(QRgb colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour))
        + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// How an icon stands out from the background: the contrast that a quarter of its drawn pixels
// reach or pass (the lines, not their soft edges). 3 : 1 is the floor for pictures a user has to
// tell apart.
double contrastOf(const QIcon &icon, const QColor &background)
{
    QImage shown(16, 16, QImage::Format_RGB32);
    shown.fill(background);
    QPainter painter(&shown);
    icon.paint(&painter, shown.rect());
    painter.end();
    std::vector<double> contrasts;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != background.rgb())
                contrasts.push_back(contrast(shown.pixel(x, y), background.rgb()));
        }
    }
    if (contrasts.empty())
        return 1;
    std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
    return contrasts[contrasts.size() / 4];
}

} // namespace

Q_DECLARE_METATYPE(QPalette)

// The tools' icons stay readable on a light and on a dark theme.
class IconContrastTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion"))); }

    void iconsStandOutOnEveryTheme_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << darkPalette();
    }

    void iconsStandOutOnEveryTheme()
    {
        QFETCH(QPalette, palette);
        QWidget owner;
        const CommandActions actions = CommandActions::create(&owner);
        actions.drawIcons(palette);
        const QColor background = palette.color(QPalette::Button);
        for (const QAction *action :
            actions.tools + QList<QAction *> { actions.live, actions.clickThrough }) {
            const double reached = contrastOf(action->icon(), background);
            QVERIFY2(reached >= 3.0,
                qPrintable(
                    QStringLiteral("%1: %2 : 1").arg(action->text()).arg(reached, 0, 'f', 2)));
        }
    }

    // The theme changes while the program runs: the strip's icons follow it.
    void aThemeChangeRedrawsTheIcons()
    {
        QWidget owner;
        const CommandActions actions = CommandActions::create(&owner);
        const QColor dark = darkPalette().color(QPalette::Button);
        // Drawn for the light theme the program started with, a line is dark on dark.
        QVERIFY(contrastOf(actions.tools.at(1)->icon(), dark) < 3.0);
        actions.drawIcons(darkPalette());
        QVERIFY(contrastOf(actions.tools.at(1)->icon(), dark) >= 3.0);
    }
};

QTEST_MAIN(IconContrastTest)
#include "test_icon_contrast.moc"
