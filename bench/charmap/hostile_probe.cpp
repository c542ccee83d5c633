// The main window with a font whose glyphs are enormous for its em, chosen at start-up
// because it is the only one listed, then shown at each size given on the command line
// in turn. Prints the process's peak memory after start-up and after each size.
//
//   hostile_probe FONTFILE SIZE...
#include "app/fontcatalog.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QImage>

#include <cstdio>
#include <memory>

namespace {

using namespace lettrino;

qint64 peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

class OneFont : public FontCatalog
{
public:
    explicit OneFont(QString name) : m_name(std::move(name)) { }
    int count() override { return 1; }
    QString name(int) override { return m_name; }

private:
    QString m_name;
};

// Everything on the window drawn, every cell's glyphs included.
void paintAll(QWidget &window)
{
    QCoreApplication::processEvents();
    window.grab().toImage();
}

void report(const char *what, const QString &size)
{
    std::printf("%-9s %6s pt  peak %7.1f MiB\n", what, qPrintable(size),
                double(peakResidentKiB()) / 1024.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: hostile_probe FONTFILE SIZE...\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(args.first());
    if (id < 0) {
        std::fprintf(stderr, "hostile_probe: cannot load %s\n", qPrintable(args.first()));
        return 1;
    }
    const QString family = QFontDatabase::applicationFontFamilies(id).value(0);

    fmMain window(std::make_unique<OneFont>(family));
    window.Form_Load();
    window.showMaximized();
    paintAll(window);
    auto *sizeBox = window.findChild<QComboBox *>(QStringLiteral("cbFontSize"));
    report("start-up", sizeBox->currentText());
    for (const QString &size : args.mid(1)) {
        sizeBox->setEditText(size);
        paintAll(window);
        report("shown at", size);
    }
    return 0;
}
