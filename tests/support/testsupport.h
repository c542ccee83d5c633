#pragma once

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class QListWidget;
class QRect;
class QWidget;

namespace lettrino::test {

// The folder of the fonts built for the tests (see make_test_fonts.py).
QString testFontDir();

// A file's bytes; empty when it cannot be read.
QByteArray fileContents(const QString &path);

// The texts of a list's entries, in list order.
QStringList listEntries(const QListWidget *list);

// A pixel of drawn text on a light background: darker than middle grey.
bool isInk(QRgb pixel);
// The ink pixels of the image within rect (all of it when rect is empty).
int inkIn(const QImage &image, const QRect &rect);
int inkIn(const QImage &image);

// Registers every test font with Qt's font database; returns their family names.
QStringList loadTestFonts();

// Registers "Lettrino Test Huge" (see make_huge_font.py), whose glyphs are enormous for
// its em; returns whether it was.
bool loadHugeTestFont();

// Runs the given function on the next modal dialog or message box that opens while
// the returned guard is alive, e.g. to read its text and close it.
class ModalAnswerer
{
public:
    explicit ModalAnswerer(std::function<void(QWidget *)> answer);
    ~ModalAnswerer();
    int answered() const;

private:
    struct Private;
    Private *d;
};

// What one message box showed.
struct ShownMessage
{
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// While alive, closes every modal dialog that opens, noting first what each message box
// showed and the object name of every other dialog, in the order they appeared.
class MessageCatcher
{
public:
    MessageCatcher();
    ~MessageCatcher();

    QList<ShownMessage> messages() const;
    QStringList texts() const;
    QStringList dialogs() const;
    // Every modal dialog closed so far, message boxes included.
    int closed() const;

private:
    struct Private;
    Private *d;
};

// Runs action, closing every modal dialog it opens; returns the texts of the message
// boxes among them, in the order they appeared.
QStringList closingMessageBoxes(const std::function<void()> &action);

// True where the private print server must be there: in CI (CI=true) and when
// LETTRINO_REQUIRE_PRINT_SERVER=1 (scripts/test, which starts it, sets that).
bool printServerRequired();

} // namespace lettrino::test

// Leaves a test that needs the private print server when it was not started: skipped in a
// run by hand, failed where the server is required, so that CI never passes by skipping.
#define LETTRINO_SKIP_WITHOUT_PRINT_SERVER() \
    do { \
        if (lettrino::test::printServerRequired()) \
            QFAIL("the private print server is required here but was not started"); \
        QSKIP("needs the private print server; the README says how to start it"); \
    } while (false)
