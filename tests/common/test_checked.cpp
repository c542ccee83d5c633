/*
 * Tests the conversion from double to int32, and int32 arithmetic that throws OverflowFailure
 * instead of wrapping. Ties round to the even neighbour, and the range applies to the rounded
 * value. Many of the cases sit at the limits, with a value that still fits set against one just
 * past it.
 */
#include "common/checked.h"

#include <QTest>

#include <limits>

using namespace lettrino;

class TestChecked : public QObject
{
    Q_OBJECT

private slots:
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void toInt32Fails_data();
    void toInt32Fails();
    void arithmeticOverflowFails();
};

void TestChecked::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("169.5 up to even") << 169.5 << 170;
    // The tie goes down here and up in the row above, because 168 and 170 are the even neighbours.
    QTest::newRow("168.5 down to even") << 168.5 << 168;
    QTest::newRow("0.5 to 0") << 0.5 << 0;
    QTest::newRow("1.5 to 2") << 1.5 << 2;
    QTest::newRow("-0.5 to 0") << -0.5 << 0;
    QTest::newRow("-1.5 to -2") << -1.5 << -2;
    QTest::newRow("-2.5 to -2") << -2.5 << -2;
    QTest::newRow("477.35 to 477") << 477.35294 << 477;
    QTest::newRow("just above half") << 2.5000001 << 3;
    QTest::newRow("int32 max") << 2147483647.0 << 2147483647;
    QTest::newRow("int32 min") << -2147483648.0 << int(std::numeric_limits<int>::min());
    // As a double this is above the int32 maximum, but it rounds to it, so a range check must
    // allow for the rounding.
    QTest::newRow("max plus 0.4") << 2147483647.4 << 2147483647;
}

void TestChecked::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(checked::toInt32(value), expected);
}

void TestChecked::toInt32Fails_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("max plus 0.5 rounds to even past max") << 2147483647.5;
    QTest::newRow("2^31") << 2147483648.0;
    QTest::newRow("below min") << -2147483649.0;
    // Ordered comparisons with NaN are false, so a check of the form value < min || value > max
    // would let it through.
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
}

void TestChecked::toInt32Fails()
{
    QFETCH(double, value);
    QVERIFY_THROWS_EXCEPTION(OverflowFailure, checked::toInt32(value));
}

void TestChecked::arithmeticOverflowFails()
{
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    QCOMPARE(checked::add(max - 1, 1), max);
    QVERIFY_THROWS_EXCEPTION(OverflowFailure, checked::add(max, 1));
    QCOMPARE(checked::sub(min + 1, 1), min);
    QVERIFY_THROWS_EXCEPTION(OverflowFailure, checked::sub(min, 1));
    // 46340 squared is 88,047 below the maximum, while 46341 squared is 2147488281, which is 4,634
    // above it.
    QCOMPARE(checked::mul(46340, 46340), 2147395600);
    QVERIFY_THROWS_EXCEPTION(OverflowFailure, checked::mul(46341, 46341));
}

QTEST_APPLESS_MAIN(TestChecked)
#include "test_checked.moc"
