#pragma once

#include <QPushButton>

namespace lettrino {

// A command button whose access key clicks it once for every press. Qt's own handling
// animates the click for about 100 ms and drops the presses that come meanwhile, so fast
// or held presses of Alt+> would move fewer pages than pressed.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    bool event(QEvent *event) override;
};

} // namespace lettrino
