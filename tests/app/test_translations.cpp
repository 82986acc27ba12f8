/*
 * Checks that after loadToolkitTranslations the standard Save and Cancel buttons read in Chinese
 * although the default locale is American English.
 */
#include "app/Translations.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QtTest>

// The toolkit's own buttons speak the program's language, whatever the system's.
class TranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    void toolkitButtonsInChinese()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(loadToolkitTranslations(*QCoreApplication::instance()));
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        // Drops the shortcut mark and any tail: "保存(&S)" becomes "保存(S)", then "保存".
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text().remove('&').left(2),
            QStringLiteral("保存"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove('&').left(2),
            QStringLiteral("取消"));
    }
};

QTEST_MAIN(TranslationsTest)
#include "test_translations.moc"
