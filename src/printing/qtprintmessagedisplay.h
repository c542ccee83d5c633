#pragma once

#include "printing/printmessagedisplay.h"

class QWidget;

namespace lettrino {

// The print command's messages as message boxes over a window, with the program's title as
// their caption.
class QtPrintMessageDisplay : public PrintMessageDisplay
{
public:
    explicit QtPrintMessageDisplay(QWidget *parent = nullptr) : m_parent(parent) { }

    void showWarning(const QString &text) override;
    void showError(const QString &text) override;

private:
    QWidget *m_parent;
};

} // namespace lettrino
