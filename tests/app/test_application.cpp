/*
 * Checks what setUpApplication leaves on the application: Chinese texts on Qt's standard buttons,
 * a window icon and the version.
 */
#include "app/application.h"
#include "common/version.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

using namespace lettrino;

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this once before the other slots, which all rely on its result.
    void initTestCase() { setUpApplication(*qApp); }
    void standardButtonsReadChinese();
    void iconAndVersion();
};

void TestApplication::standardButtonsReadChinese()
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

void TestApplication::iconAndVersion()
{
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.availableSizes().value(0), QSize(16, 16));
    QCOMPARE(QApplication::applicationVersion(), QStringLiteral("1.2.0.16"));
    // The same version in display form, minor padded to two digits and last part to four.
    QCOMPARE(QString::fromUtf8(kVersionDisplay), QStringLiteral("1.02.0016"));
}

QTEST_MAIN(TestApplication)
#include "test_application.moc"
