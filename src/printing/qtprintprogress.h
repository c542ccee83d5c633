#pragma once

#include "printing/printprogress.h"

#include <QElapsedTimer>
#include <QPointer>

class QDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace lettrino {

// A print run's progress in a small window over the main window, shown once the run has
// taken longer than half a second: the font being printed, the pages so far and a cancel
// button. Closing the window or pressing Esc cancels too. It is a window of its own, not a
// child of the main window, which is disabled for the run.
class QtPrintProgress : public PrintProgress
{
public:
    explicit QtPrintProgress(QWidget *window);
    ~QtPrintProgress() override;

    void started(int fonts) override;
    void progressed(int font, int pages) override;
    bool cancelRequested() const override { return m_cancelRequested; }
    void finished() noexcept override;

    // The progress window while it is shown, else null.
    QDialog *dialog() const { return m_dialog; }

    static constexpr int kShowAfterMs = 500;

private:
    void show();

    QWidget *m_window;
    QPointer<QDialog> m_dialog;
    QLabel *m_label = nullptr;
    QProgressBar *m_bar = nullptr;
    QElapsedTimer m_timer;
    int m_fonts = 0;
    bool m_cancelRequested = false;
};

} // namespace lettrino
