#pragma once

#include "printerchoice.h"
#include "printeroffer.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lettrino {

// The print setup dialog: the printer (each of the system's printers, or output to a PDF
// file with its name), the paper size and the orientation. OK is offered only for a
// choice that can be printed on.
class PrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    PrinterSetupDialog(const QList<PrinterOffer> &printers, const PrinterChoice &initial,
                       QWidget *parent = nullptr);

    PrinterChoice choice() const;
    bool canConfirm() const;

    // The paper sizes offered for a PDF file.
    static QList<QPageSize> pdfPageSizes();

private:
    QList<QPageSize> offeredSizes() const;
    void destinationChanged();
    void enableFileControls();
    void fillPaperSizes(const QList<QPageSize> &sizes, const QPageSize &preferred);
    void updateConfirm();
    void browse();
    bool pdfChosen() const;

    QList<PrinterOffer> m_printers;
    QList<QPageSize> m_sizes;

    QComboBox *m_printerBox = nullptr;
    QLabel *m_pdfLabel = nullptr;
    QLineEdit *m_pdfFile = nullptr;
    QPushButton *m_browse = nullptr;
    QComboBox *m_paperBox = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace lettrino
