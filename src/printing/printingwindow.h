#pragma once

#include <QString>

namespace lettrino {

// What a print run needs of the main window: its font list, being disabled for the run,
// processing pending window events, and refreshing the font display afterwards.
class PrintingWindow
{
public:
    virtual ~PrintingWindow() = default;

    virtual int count() const = 0;
    virtual int selectedCount() const = 0;
    virtual bool isSelected(int index) const = 0;
    virtual QString itemText(int index) const = 0;

    virtual void setWindowEnabled(bool enabled) = 0;
    virtual void processEvents() = 0;
    virtual void RefreshFontList() = 0;
};

} // namespace lettrino
