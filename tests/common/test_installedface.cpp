// The installed face for a designed name is the face Qt itself draws for that name, found
// without asking Qt for the missing face.
#include "common/installedface.h"

#include <QGuiApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

using namespace lettrino;

class TestInstalledFace : public QObject
{
    Q_OBJECT

private slots:
    void drawsWhatQtDraws_data();
    void drawsWhatQtDraws();
    void installedFaceStaysAsNamed();
    void installedFontKeepsTheRest();
};

void TestInstalledFace::drawsWhatQtDraws_data()
{
    QTest::addColumn<QString>("face");
    // The designed faces, Qt's generic names (listed as families with no font behind
    // them) and a name no machine has.
    QTest::newRow("Tahoma") << QStringLiteral("Tahoma");
    QTest::newRow("SimSun") << QStringLiteral("宋体");
    QTest::newRow("Arial") << QStringLiteral("Arial");
    QTest::newRow("Sans Serif") << QStringLiteral("Sans Serif");
    QTest::newRow("Monospace") << QStringLiteral("Monospace");
    QTest::newRow("no such face") << QStringLiteral("Lettrino No Such Face");
}

void TestInstalledFace::drawsWhatQtDraws()
{
    QFETCH(QString, face);
    const QString installed = installedFace(face);
    QCOMPARE(installed, QFontInfo(QFont(face)).family());
    QVERIFY(QFontDatabase::hasFamily(installed));
    // Kept for the run.
    QCOMPARE(installedFace(face), installed);
}

void TestInstalledFace::installedFaceStaysAsNamed()
{
    const QStringList families = QFontDatabase::families();
    QVERIFY(!families.isEmpty());
    QString real;
    for (const QString &family : families) {
        if (QFontInfo(QFont(family)).family() == family) {
            real = family;
            break;
        }
    }
    QVERIFY(!real.isEmpty());
    QCOMPARE(installedFace(real), real);
}

void TestInstalledFace::installedFontKeepsTheRest()
{
    QFont font(QStringLiteral("Lettrino No Such Face"), 13);
    font.setBold(true);
    const QFont installed = installedFont(font);
    QCOMPARE(installed.families(), QStringList {installedFace(font.family())});
    QCOMPARE(installed.pointSize(), 13);
    QVERIFY(installed.bold());
}

QTEST_MAIN(TestInstalledFace)
#include "test_installedface.moc"
