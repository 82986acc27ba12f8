// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExternalPrograms.h"

#include <QTemporaryFile>
#include <QtTest>

// The fixture's guard: a program runs only when the list names it and its package is installed.
class ExternalProgramsTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row runs lookUp() once. problemMentions holds fragments of the message, so its other
    // wording can change without breaking a row.
    void lookUp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("problemMentions");
        QTest::newRow("listed and installed") << "sh" << true << QStringList();
        // Practically every Linux system has ls, so here it is the missing entry, not a missing
        // program, that has to cause the refusal.
        QTest::newRow("not listed") << "ls" << false << QStringList { "'ls'", "add it" };
        QTest::newRow("listed, not installed")
            << "tavrin-no-such-tool" << false
            << QStringList { "tavrin-no-such-package", "apt-get install tavrin-no-such-package" };
        QTest::newRow("comment is no entry") << "commented" << false << QStringList { "add it" };
    }

    void lookUp()
    {
        QFETCH(QString, program);
        QFETCH(bool, found);
        QFETCH(QStringList, problemMentions);
        QTemporaryFile list;
        QVERIFY(list.open());
        list.write("# program package\n"
                   "sh                  dash\n"
                   "tavrin-no-such-tool tavrin-no-such-package\n"
                   "# commented        somepackage\n");
        // Closing writes out the buffered text, so a reader that opens the file by name gets all
        // four lines. The file itself stays until list goes out of scope.
        list.close();
        const ExternalPrograms::Lookup lookup = ExternalPrograms::find(program, list.fileName());
        QCOMPARE(!lookup.path.isEmpty(), found);
        // Together with the line above: either path or problem is filled, never both and never
        // neither. For ls, path is empty and problem is not.
        QCOMPARE(lookup.problem.isEmpty(), found);
        for (const QString &mention : problemMentions)
            QVERIFY2(lookup.problem.contains(mention), qPrintable(lookup.problem));
    }
};

QTEST_MAIN(ExternalProgramsTest)
#include "test_external_programs.moc"
