#pragma once

#include "printing/printingwindow.h"

#include <functional>

class QListWidget;
class QWidget;

namespace lettrino {

// The main window as a print run sees it: its font list, the window itself, and the
// refresh it runs after printing.
class FontListPrintingWindow : public PrintingWindow
{
public:
    FontListPrintingWindow(QListWidget *fontList, QWidget *window,
                           std::function<void()> refreshFontList);

    int count() const override;
    int selectedCount() const override;
    bool isSelected(int index) const override;
    QString itemText(int index) const override;
    void setWindowEnabled(bool enabled) override;
    void processEvents() override;
    void RefreshFontList() override;

private:
    QListWidget *m_fontList;
    QWidget *m_window;
    std::function<void()> m_refreshFontList;
};

} // namespace lettrino
