/*
 * Checks computeMainLayout as plain arithmetic in twips, with no window. The rows vary only the
 * outer size W and H; the controls' designed rectangles stay fixed.
 */
#include "app/mainlayout.h"

#include <QTest>

using namespace lettrino;

class TestMainLayout : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
};

void TestMainLayout::rules_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("H");
    QTest::addColumn<QList<int>>("expected"); // text top, text width, grid w, grid h,
                                              // button top, list height

    QTest::newRow("designed size")
        << 13350 << 9165 << QList<int> {7860, 13005, 8805, 7500, 7305, 7305};
    // For H = 16200 the text stands at 16200 - 1305 = 14895 and the grid is 16200 - 1665 = 14535
    // high; its width is 28800 - 4545 = 24255.
    QTest::newRow("1920x1080 at 15 twips")
        << 28800 << 16200 << QList<int> {14895, 28455, 24255, 14535, 14340, 14340};
    QTest::newRow("list height 0 at H 1860")
        << 6000 << 1860 << QList<int> {555, 5655, 1455, 195, 0, 0};
    // Only sizes stop at 0; positions may go negative. With H = 1000 the button's top is 1000 -
    // 1860 = -860, while the list height from the same sum becomes 0.
    QTest::newRow("negative sizes collapse to 0")
        << 4000 << 1000 << QList<int> {-305, 3655, 0, 0, -860, 0};
}

void TestMainLayout::rules()
{
    QFETCH(int, W);
    QFETCH(int, H);
    QFETCH(QList<int>, expected);
    MainLayoutInput in;
    in.outerWidth = W;
    in.outerHeight = H;
    in.txTypeDemo = {120, 7560, 12615, 495};
    in.fontViewWindow = {4320, 360, 8415, 6975};
    in.cmSelectAll = {120, 6960, 2055, 495};
    in.fontList = {120, 0, 4095, 6780};
    const MainLayout out = computeMainLayout(in);
    const QList<int> got {out.txTypeDemoTop,        out.txTypeDemoWidth, out.fontViewWindowWidth,
                          out.fontViewWindowHeight, out.cmSelectAllTop,  out.fontListHeight};
    QCOMPARE(got, expected);
}

QTEST_APPLESS_MAIN(TestMainLayout)
#include "test_mainlayout.moc"
