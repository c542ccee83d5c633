/*
 * Helpers shared by the tests: counting dark pixels, reading files, loading the test fonts and
 * dealing with modal dialogs. A dialog blocks the code that opened it, so ModalAnswerer polls from
 * a timer, which keeps firing in the dialog's own event loop. MessageCatcher builds on it to
 * record and close each dialog, and closingMessageBoxes() wraps that around a single action.
 */
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

namespace lettrino::test {

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// An empty rectangle stands for the whole image; any other must lie inside it. QRect's bottom()
// and right() are the last row and column, hence the <= in the loops.
int inkIn(const QImage &image, const QRect &rect)
{
    const QRect area = rect.isEmpty() ? image.rect() : rect;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += isInk(image.pixel(x, y));
    return count;
}

int inkIn(const QImage &image)
{
    return inkIn(image, QRect());
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString testFontDir()
{
    return QStringLiteral(LETTRINO_TEST_FONT_DIR);
}

QStringList listEntries(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

QStringList loadTestFonts()
{
    QStringList families;
    const QDir dir(testFontDir());
    for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        // A file that can't be loaded is skipped without an error, so callers check for the family
        // they need.
        if (id >= 0)
            families += QFontDatabase::applicationFontFamilies(id);
    }
    return families;
}

bool loadHugeTestFont()
{
    return QFontDatabase::addApplicationFont(QStringLiteral(LETTRINO_TEST_HUGE_FONT)) >= 0;
}

struct ModalAnswerer::Private
{
    QTimer timer;
    std::function<void(QWidget *)> answer;
    int answered = 0;
};

// Create it before the dialog opens. The answer should close the dialog, or it is called again,
// and counted again, 20 ms later.
ModalAnswerer::ModalAnswerer(std::function<void(QWidget *)> answer) : d(new Private)
{
    d->answer = std::move(answer);
    d->timer.setInterval(20);
    QObject::connect(&d->timer, &QTimer::timeout, [this] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++d->answered;
            d->answer(modal);
        }
    });
    d->timer.start();
}

ModalAnswerer::~ModalAnswerer()
{
    delete d;
}

int ModalAnswerer::answered() const
{
    return d->answered;
}

// The lists are declared before the answerer, whose callback fills them, so they are built first
// and destroyed last.
struct MessageCatcher::Private
{
    QList<ShownMessage> messages;
    QStringList dialogs;
    ModalAnswerer answerer {[this](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            messages.append({box->text(), box->windowTitle(), box->icon(), box->standardButtons()});
        else
            dialogs << modal->objectName();
        modal->close();
    }};
};

MessageCatcher::MessageCatcher() : d(new Private) { }

MessageCatcher::~MessageCatcher()
{
    delete d;
}

QList<ShownMessage> MessageCatcher::messages() const
{
    return d->messages;
}

QStringList MessageCatcher::texts() const
{
    QStringList texts;
    for (const ShownMessage &message : d->messages)
        texts << message.text;
    return texts;
}

QStringList MessageCatcher::dialogs() const
{
    return d->dialogs;
}

int MessageCatcher::closed() const
{
    return d->answerer.answered();
}

// Other dialogs are closed as well, but only the texts of message boxes are returned.
QStringList closingMessageBoxes(const std::function<void()> &action)
{
    const MessageCatcher catcher;
    action();
    return catcher.texts();
}

bool printServerRequired()
{
    const QString ci = qEnvironmentVariable("CI").toLower();
    return ci == QLatin1String("true") || ci == QLatin1String("1")
        || qEnvironmentVariable("LETTRINO_REQUIRE_PRINT_SERVER") == QLatin1String("1");
}

} // namespace lettrino::test
