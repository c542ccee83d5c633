// The floor of the start-up figures with many fonts: a bare Qt window that lists the
// installed families, as Qt's font database gives them, under a line of Chinese (any
// window with Chinese captions has Qt find faces for Han), in a list widget filling the
// maximised window. Links nothing of the program; bench/scale/run times it to its first
// flushed frame as it times the program.
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QVBoxLayout>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *central = new QWidget(&window);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(new QLabel(QStringLiteral("已安装的字体（我爱北京天安门。）"), central));
    auto *list = new QListWidget(central);
    list->setObjectName(QStringLiteral("families"));
    list->addItems(QFontDatabase::families());
    list->setCurrentRow(0);
    layout->addWidget(list);
    window.setCentralWidget(central);
    window.showMaximized();
    return app.exec();
}
