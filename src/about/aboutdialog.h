#pragma once

#include "common/twipsgeometry.h"

#include <QColor>
#include <QDialog>

#include <memory>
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
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);
    ~frmAbout() override;

    // The white line near the bottom edge and the grey one under the version, which
    // paintEvent draws; public so that a test can look for them in the picture.
    static const SeparatorLine Line1[2];

    // Starts the system information program, or says that there is none; the dialog
    // stays open either way.
    void StartSysInfo();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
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
