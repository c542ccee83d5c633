// The floor of the start-up figures with many fonts: a bare Qt window that lists the
// installed families, as Qt's font database gives them, in a list widget filling the
// maximised window. Links nothing of the program; bench/scale/run times it to its first
// flushed frame as it times the program.
#include <QApplication>
#include <QFontDatabase>
#include <QListWidget>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *list = new QListWidget(&window);
    list->setObjectName(QStringLiteral("families"));
    list->addItems(QFontDatabase::families());
    list->setCurrentRow(0);
    window.setCentralWidget(list);
    window.showMaximized();
    return app.exec();
}
