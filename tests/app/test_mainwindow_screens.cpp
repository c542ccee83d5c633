#include "app/mainwindow.h"
#include "charmap/fontviewwindow.h"
#include "common/twips.h"
#include "mainwindowfixture.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace lettrino;

// A window keeps its places in twips; in pixels they follow the resolution of the screen
// the window is on, also when it moves to another one.
class TestMainWindowScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void placesFollowTheScreen();

private:
    QScreen *m_normal = nullptr; // 96 dpi: 15 twips a pixel
    QScreen *m_dense = nullptr; // 144 dpi: 10 twips a pixel
};

void TestMainWindowScreens::initTestCase()
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (qRound(screen->logicalDotsPerInchX()) == 96)
            m_normal = screen;
        else if (qRound(screen->logicalDotsPerInchX()) == 144)
            m_dense = screen;
    }
    if (!m_normal || !m_dense)
        QSKIP("the platform gives no two screens of 96 and 144 dpi");
}

void TestMainWindowScreens::placesFollowTheScreen()
{
    const std::unique_ptr<fmMain> window = test::startMainWindow({}, test::WindowShow::Normal);
    QVERIFY(window);
    window->resize(1000, 700);
    auto *button = window->findChild<QPushButton *>(QStringLiteral("cmPlaneUp"));
    QVERIFY(button);

    // Each screen in turn, and back to the first one: whichever is the primary screen, the
    // window's own one sets the pixels.
    for (QScreen *screen : {m_normal, m_dense, m_normal}) {
        window->move(screen->geometry().topLeft() + QPoint(40, 40));
        QTRY_COMPARE(window->screen(), screen);
        const float perPixel = 1440.0f / float(screen->logicalDotsPerInchX());
        const auto pixels = [perPixel](int twips) { return qRound(twips / perPixel); };
        QTRY_COMPARE(button->geometry(), QRect(pixels(4320), pixels(0), pixels(615), pixels(255)));
        // The layout rules read the outer size in this screen's twips: the text box's
        // top is H - 1305 twips.
        const int H = qRound(window->frameGeometry().height() * perPixel);
        QCOMPARE(window->sampleText()->geometry().top(), pixels(H - 1305));
        // The grid's heading column is 300 twips wide.
        QCOMPARE(window->grid()->verticalHeader()->width(), pixels(300));
    }
}

QTEST_MAIN(TestMainWindowScreens)
#include "test_mainwindow_screens.moc"
