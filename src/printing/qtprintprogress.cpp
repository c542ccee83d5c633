/*
 * Reports a print run in a window that is built only when a progress call finds the run old
 * enough. started() resets the state and starts the clock, progressed() creates or updates the
 * window, and finished() removes it and stops the clock. Cancelling only sets a flag, which the
 * run has to poll through cancelRequested().
 */
#include "qtprintprogress.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace lettrino {

QtPrintProgress::QtPrintProgress(QWidget *window) : m_window(window) { }

// The dialog has no parent that would delete it, so a run cut short is cleaned up here.
QtPrintProgress::~QtPrintProgress()
{
    finished();
}

void QtPrintProgress::started(int fonts)
{
    // Removes a window left from an earlier run. It has to precede the timer's start, because
    // finished() invalidates the timer.
    finished();
    m_fonts = fonts;
    m_cancelRequested = false;
    m_timer.start();
}

// The delay is tested only here: calls at 200 and 700 ms show nothing at the first and open the
// window at the second. Without a started run the timer is invalid and nothing opens.
void QtPrintProgress::progressed(int font, int pages)
{
    if (!m_dialog) {
        // A short run ends before anyone could read a window.
        if (!m_timer.isValid() || m_timer.elapsed() < kShowAfterMs)
            return;
        show();
    }
    const QString text = QStringLiteral("正在打印第 %1 个字体，共 %2 个；已打印 %3 页。")
                             .arg(font)
                             .arg(m_fonts)
                             .arg(pages);
    m_label->setText(text);
    m_bar->setValue(font);
    m_bar->setAccessibleDescription(text);
}

void QtPrintProgress::show()
{
    // No parent: a child would be disabled with the main window.
    auto *dialog = new QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint
                                            | Qt::WindowCloseButtonHint);
    // Closing only hides the dialog. m_label and m_bar stay valid for later calls, and
    // progressed() does not open a second window after a cancel.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setObjectName(QStringLiteral("printProgress"));
    dialog->setWindowTitle(QStringLiteral("打印样张"));
    dialog->setAccessibleName(QStringLiteral("打印进度"));
    if (m_window)
        dialog->setFont(m_window->font());

    m_label = new QLabel(dialog);
    m_label->setObjectName(QStringLiteral("printProgressLabel"));
    // Room for 28 full-width characters, measured after the font is set, so that growing numbers
    // do not resize the window.
    m_label->setMinimumWidth(dialog->fontMetrics().horizontalAdvance(QString(28, QChar(0x5B57))));
    m_bar = new QProgressBar(dialog);
    m_bar->setObjectName(QStringLiteral("printProgressBar"));
    m_bar->setAccessibleName(QStringLiteral("打印进度"));
    m_bar->setRange(0, m_fonts);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog);
    QPushButton *cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(QStringLiteral("取消"));
    cancel->setObjectName(QStringLiteral("cancelPrintButton"));
    cancel->setAccessibleName(QStringLiteral("取消打印"));

    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(buttons);

    // The cancel button, Esc and the close button all reject the dialog.
    QObject::connect(dialog, &QDialog::rejected, dialog, [this] { m_cancelRequested = true; });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    m_dialog = dialog;
    // Creates the native window; before that windowHandle() returns null and no transient parent
    // could be set.
    dialog->winId();
    if (m_window && m_window->window()->windowHandle())
        dialog->windowHandle()->setTransientParent(m_window->window()->windowHandle());
    dialog->show();
    if (m_window) {
        const QRect over = m_window->window()->frameGeometry();
        // Done after show(), when the size is settled. For a centre of (500, 400) and a 300 by 100
        // dialog, whose own centre is (149, 49), the corner goes to (351, 351).
        dialog->move(over.center() - dialog->rect().center());
    }
    cancel->setFocus();
}

// May be called repeatedly or without a window. The cancel flag is kept until the next started().
void QtPrintProgress::finished() noexcept
{
    m_timer.invalidate();
    if (m_dialog) {
        // Deletes the label and the bar as its children, and the QPointer turns null by itself;
        // the two plain pointers have to be cleared by hand.
        delete m_dialog;
    }
    m_label = nullptr;
    m_bar = nullptr;
}

} // namespace lettrino
