// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandActions.h"
#include "app/Translations.h"
#include "surface/PenSettings.h"
#include "toolwindow/ToolStrip.h"
#include "toolwindow/ToolWindow.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

// These tests check how a language is chosen from a list of preferred locales and whether the
// windows then show it. The choice is tested on plain lists of names. The two window tests load
// the translations into the running application first, build real widgets afterwards and read
// their texts back. The last test works on the translation file itself, refreshed by lupdate in a
// scratch folder. Translators live in the application object that all tests share, so they are
// dropped after every test.
Q_DECLARE_METATYPE(ProgramLanguage)

namespace {

// One Han character anywhere in the text is enough. Full-width punctuation such as "：" does not
// belong to the Han script and does not count. The pattern is static, so it is compiled once for
// the many texts checked.
bool hasChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

// Finds translators through their parent: one that is not a child of the application object would
// stay installed and colour the next test.
void dropTranslations()
{
    // findChildren returns a list of its own, so deleting a translator inside the loop does not
    // disturb the iteration.
    for (QTranslator *translator : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// Every text a window shows: captions, titles, tooltips and menu entries.
QStringList textsOf(const QWidget &window)
{
    // findChildren leaves out the window itself, so its own title and tooltip start the list.
    QStringList texts { window.windowTitle(), window.toolTip() };
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        texts << widget->toolTip();
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            texts << button->text();
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            texts << label->text();
        if (const auto *box = qobject_cast<const QGroupBox *>(widget))
            texts << box->title();
    }
    // This finds actions that are children of the window. A menu may also show actions owned by
    // another object, which have to be read through its actions() instead.
    for (const QAction *action : window.findChildren<QAction *>())
        texts << action->text() << action->toolTip();
    return texts;
}

// The messages of a translation file, and those without a finished translation.
QStringList unfinishedIn(const QString &path, int *messages)
{
    QFile file(path);
    // On this path the count is left untouched, so the caller must set it beforehand. The error
    // travels as an entry of the list, which makes the caller's check for an empty list fail with
    // the path in its message.
    if (!file.open(QIODevice::ReadOnly))
        return { QStringLiteral("cannot read ") + path };
    QXmlStreamReader xml(&file);
    QStringList unfinished;
    // Kept from one element to the next: a message names its source before its translation, so
    // this holds the text the translation belongs to.
    QString source;
    *messages = 0;
    // readNextStartElement also returns false at the end tag of the enclosing element, for example
    // after the last message of a context. The loop therefore goes on until the document ends, and
    // the check below passes over those end tags.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            ++*messages;
            // Finished translations carry no type attribute, so any value here counts as not done.
            // It must be read before readElementText, which moves the reader past the start tag.
            const bool done = xml.attributes().value(QLatin1String("type")).isEmpty();
            // The text is read first in the condition so that the element is consumed whether or
            // not the translation is done.
            if (xml.readElementText().isEmpty() || !done)
                unfinished << source;
        } else if (xml.name() != QLatin1String("TS") && xml.name() != QLatin1String("context")
            && xml.name() != QLatin1String("message")) {
            // Skipped with all its children, such as a context's name. The three elements excepted
            // above are entered instead, since messages lie inside them.
            xml.skipCurrentElement();
        }
    }
    return unfinished;
}

} // namespace

// The program speaks the user's language: its own Chinese in the Chinese and C locales, English
// in every other, and the toolkit's dialogs in the same language.
class TranslationsTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after each test function and data row, also after a failed one, so no
    // language leaks into the next.
    void cleanup() { dropTranslations(); }

    void languageForTheLocale_data()
    {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<ProgramLanguage>("language");
        const auto zh = ProgramLanguage::Chinese;
        const auto en = ProgramLanguage::English;
        QTest::newRow("C") << QStringList { "C" } << zh;
        QTest::newRow("POSIX") << QStringList { "POSIX" } << zh;
        // An empty list is not the same as the C locale: it falls to English.
        QTest::newRow("nothing said") << QStringList {} << en;
        QTest::newRow("zh_CN") << QStringList { "zh-CN", "zh-Hans-CN", "zh" } << zh;
        QTest::newRow("zh_TW") << QStringList { "zh-TW", "zh-Hant-TW" } << zh;
        QTest::newRow("en_US") << QStringList { "en-US", "en-Latn-US", "en" } << en;
        QTest::newRow("en_GB") << QStringList { "en-GB", "en" } << en;
        QTest::newRow("de_DE") << QStringList { "de-DE", "de-Latn-DE", "de" } << en;
        QTest::newRow("ja_JP") << QStringList { "ja-JP", "ja" } << en;
        // German has no translation here and is passed over, so the next language the program
        // speaks decides: Chinese. In the row below, English stands before Chinese and wins.
        QTest::newRow("German, then Chinese") << QStringList { "de-DE", "de", "zh-CN" } << zh;
        QTest::newRow("German, then English, then Chinese")
            << QStringList { "de", "en", "zh-CN" } << en;
        QTest::newRow("Chinese, then German") << QStringList { "zh-CN", "zh", "de" } << zh;
    }

    void languageForTheLocale()
    {
        QFETCH(QStringList, preferred);
        QFETCH(ProgramLanguage, language);
        QCOMPARE(programLanguage(preferred), language);
    }

    void chineseTextsStayAsWrittenAndTheToolkitFollows()
    {
        // An empty string means there is nothing to report.
        QCOMPARE(
            loadTranslations(*QCoreApplication::instance(), ProgramLanguage::Chinese), QString());
        QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
        // The toolkit may add a shortcut to the caption: "保存(&S)" becomes "保存(S)" without the
        // ampersand, and its first two characters are "保存".
        QCOMPARE(buttons.button(QDialogButtonBox::Save)->text().remove('&').left(2),
            QStringLiteral("保存"));
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove('&').left(2),
            QStringLiteral("取消"));
        PenSettings pen;
        QWidget owner;
        // Declared after its owner, the window is destroyed first and leaves the owner's children.
        // In the other order the owner would delete an object that lives on the stack.
        ToolWindow window(pen, &owner);
        // The Chinese string is the object name, a key that is not translated, so the English test
        // finds the same button by it.
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("按钮3"))->text(),
            QStringLiteral("保存写字图片"));
        QCOMPARE(window.findChild<QGroupBox *>(QStringLiteral("分组框5"))->title(),
            QStringLiteral("特    效"));
    }

    void englishWindowsShowNoChinese()
    {
        QCOMPARE(
            loadTranslations(*QCoreApplication::instance(), ProgramLanguage::English), QString());
        PenSettings pen;
        QWidget owner;
        const CommandActions actions = CommandActions::create(&owner);
        QMenu menu;
        actions.fillMenu(menu);
        ToolWindow window(pen, &owner);
        ToolStrip strip(actions.tools, &owner);
        QStringList chinese;
        // The casts give the three widgets one common type, which the braced list needs.
        for (const QWidget *shown : { static_cast<const QWidget *>(&menu),
                 static_cast<const QWidget *>(&window), static_cast<const QWidget *>(&strip) }) {
            for (const QString &text : textsOf(*shown)) {
                if (hasChinese(text))
                    chinese << text;
            }
        }
        // The menu's entries are read here through the menu itself, since textsOf sees just its
        // child objects. Submenus are followed one level down.
        for (const QAction *action : menu.actions()) {
            if (action->menu()) {
                for (const QAction *inner : action->menu()->actions())
                    if (hasChinese(inner->text()))
                        chinese << inner->text();
            }
            if (hasChinese(action->text()))
                chinese << action->text();
        }
        // Offending texts are gathered before the check, so one failed run names them all.
        QVERIFY2(chinese.isEmpty(), qPrintable(chinese.join(" | ")));
        // A tool's tooltip names it and its key.
        QCOMPARE(actions.tools.first()->toolTip(), QStringLiteral("Pen (P)"));
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("按钮3"))->text(),
            QStringLiteral("Save drawing"));
    }

    // A text added to the program without its English shows in Chinese to every other user:
    // the translation file, brought up to date with the sources, has nothing unfinished.
    void everyTextHasItsEnglish()
    {
        QTemporaryDir scratch;
        // lupdate rewrites the file it is given, so it gets a copy and the source tree stays as it
        // is.
        const QString updated = scratch.filePath(QStringLiteral("tavrin_en.ts"));
        QVERIFY(
            QFile::copy(QStringLiteral(TAVRIN_SOURCE_DIR "/translations/tavrin_en.ts"), updated));
        // The copy takes over the permissions of its source. From a read-only source tree it would
        // be read-only too, and lupdate could not write to it.
        QFile::setPermissions(updated, QFile::ReadOwner | QFile::WriteOwner);
        QProcess lupdate;
        lupdate.setWorkingDirectory(QStringLiteral(TAVRIN_SOURCE_DIR));
        // The folders are relative to the working directory set above. Texts no longer in the
        // sources are dropped by -no-obsolete, as they would otherwise be listed with a type and
        // count as unfinished. New texts are added as unfinished.
        lupdate.start(QStringLiteral(TAVRIN_LUPDATE),
            { "-no-obsolete", "-locations", "none", "-source-language", "zh_CN", "-target-language",
                "en", "app", "toolwindow", "surface", "saving", "region", "capture", "platform",
                "common", "-ts", updated });
        // Also false when the program could not be started at all.
        QVERIFY(lupdate.waitForFinished(60000));
        QCOMPARE(lupdate.exitCode(), 0);
        int messages = 0;
        const QStringList unfinished = unfinishedIn(updated, &messages);
        // Without this a file with no messages would pass, having nothing unfinished in it.
        QVERIFY(messages > 50);
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(" | ")));
    }
};

// Makes the application object that the widgets and the translators need.
QTEST_MAIN(TranslationsTest)
#include "test_translations.moc"
