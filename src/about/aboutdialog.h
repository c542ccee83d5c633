#pragma once

#include "about/messagedisplay.h"
#include "about/registry.h"
#include "common/twipsgeometry.h"

#include <QColor>
#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QPushButton;

namespace lettrino {

// One separator line of the dialog, in twips of its client area.
struct SeparatorLine
{
    QColor colour;
    int widthPixels;
    int x1;
    int y1;
    int x2;
    int y2;
};

// The About dialog: title, version, a rights notice and a button that starts the system
// information program. It keeps no state; it is made anew each time it is shown.
class frmAbout : public QDialog, private MessageDisplay
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // The separator lines, index 0 and 1.
    static const SeparatorLine Line1[2];

    void StartSysInfo();
    bool GetKeyValue(RegistryRoot KeyRoot, const std::string &KeyName, const std::string &SubKeyRef,
                     std::string &KeyVal);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showMessage(const std::string &text) override;
    QLabel *addLabel(const char *name, const QString &text, const TwipsRect &rect);
    void place(QWidget *control, const TwipsRect &rect);

    QPushButton *m_cmdOK = nullptr;
    QLabel *m_picIcon = nullptr;
    QLabel *m_lblDisclaimer = nullptr;
    QLabel *m_lblVersion = nullptr;
    QLabel *m_lblTitle = nullptr;
    QPushButton *m_cmdSysInfo = nullptr;
    std::vector<std::unique_ptr<TwipsGeometry>> m_places;
};

} // namespace lettrino
