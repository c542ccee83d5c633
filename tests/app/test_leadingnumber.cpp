/*
 * Checks leadingNumericValue, which reads as much of a text as forms a number and ignores the
 * rest. One table pairs texts with the value expected, down to 0 where no number begins; the other
 * holds texts whose value exceeds a double and must end in an OverflowFailure instead of infinity.
 */
#include "app/leadingnumber.h"
#include "common/failure.h"

#include <QTest>

#include <cmath>

using namespace lettrino;

class TestLeadingNumber : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void tooLargeFails_data();
    void tooLargeFails();
};

void TestLeadingNumber::values_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("12") << "12" << 12.0;
    QTest::newRow("12pt") << "12pt" << 12.0;
    QTest::newRow("10.5") << "10.5" << 10.5;
    QTest::newRow("blanks inside") << " 1 2" << 12.0;
    QTest::newRow("tab and line feed") << "\t1\n0" << 10.0;
    QTest::newRow("carriage return stops") << "1\r2" << 1.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("abc") << "abc" << 0.0;
    QTest::newRow("-5") << "-5" << -5.0;
    QTest::newRow("+7") << "+7" << 7.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("&H1F") << "&H1F" << 31.0;
    QTest::newRow("&h lower case") << "&hff" << 255.0;
    QTest::newRow("&O17") << "&O17" << 15.0;
    // 17 in octal is 1 * 8 + 7 = 15; the 8 is no octal digit and ends the number.
    QTest::newRow("&O stops at 8") << "&O178" << 15.0;
    QTest::newRow("& alone") << "&" << 0.0;
    QTest::newRow("1e3") << "1e3" << 1000.0;
    // QCOMPARE allows doubles to differ by about one part in 10^12. This value differs from 1000
    // by one part in 10^10, so a rounded result would fail.
    QTest::newRow("just above 1000 is not rounded") << "1000.0000001" << 1000.0000001;
    QTest::newRow("1E-2") << "1E-2" << 0.01;
    QTest::newRow("exponent without digits") << "2e" << 2.0;
    QTest::newRow("exponent sign without digits") << "2e+x" << 2.0;
    QTest::newRow("1,5 comma is not a decimal point") << "1,5" << 1.0;
    QTest::newRow("second period stops") << "1.2.3" << 1.2;
    QTest::newRow("leading period") << ".5" << 0.5;
    QTest::newRow("trailing period") << "3." << 3.0;
    QTest::newRow("period alone") << "." << 0.0;
    QTest::newRow("fullwidth digits are not digits") << "１２" << 0.0;
    QTest::newRow("underflow is zero") << "1e-400" << 0.0;
    // The digits are all zero, so the exponent must not count as an overflow.
    QTest::newRow("huge exponent of zero") << "0e99999999999" << 0.0;
    QTest::newRow("many leading zeros") << QString(5000, u'0') + "7" << 7.0;
    QTest::newRow("long fraction") << "1." + QString(100000, u'1') << 1.1111111111111112;
    // Ten hex digits F are 2^40 - 1, so the value is not cut to 32 bits.
    QTest::newRow("hex beyond 32 bits") << "&HFFFFFFFFFF" << 1099511627775.0;
    // The length 3 keeps the NUL and the 5 behind it in the text.
    QTest::newRow("nul stops") << QString::fromUtf16(u"4\u00005", 3) << 4.0;
}

void TestLeadingNumber::values()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(leadingNumericValue(text), expected);
}

void TestLeadingNumber::tooLargeFails_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("1e400") << "1e400";
    QTest::newRow("-1e999") << "-1e999";
    QTest::newRow("400 digits") << QString(400, u'9');
    QTest::newRow("100000 digits") << QString(100000, u'7');
    // 300 hex digits reach nearly 2^1200, past the limit of a double near 2^1024.
    QTest::newRow("long hex") << "&H" + QString(300, u'F');
    QTest::newRow("huge exponent") << "1e99999999999999999999";
}

void TestLeadingNumber::tooLargeFails()
{
    QFETCH(QString, text);
    QVERIFY_THROWS_EXCEPTION(OverflowFailure, leadingNumericValue(text));
}

QTEST_APPLESS_MAIN(TestLeadingNumber)
#include "test_leadingnumber.moc"
