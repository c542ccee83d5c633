#pragma once

#include <QString>

namespace lettrino {

// Shows the print command's messages to the user, each returning when it is dismissed.
class PrintMessageDisplay
{
public:
    virtual ~PrintMessageDisplay() = default;

    // A warning about the user's input, such as "请选择字体!".
    virtual void showWarning(const QString &text) = 0;
    // A print run that failed.
    virtual void showError(const QString &text) = 0;
};

} // namespace lettrino
