#pragma once

#include "printing/printersetupdialog.h"

#include <QList>
#include <QPageSize>

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lettrino {

// The print setup dialog on this machine: the printer (each of the system's printers, or
// output to a PDF file with its name), the paper size and the orientation. OK is offered
// only for a choice that can be printed on.
class QtPrinterSetupDialog : public QDialog, public PrinterSetupDialog
{
    Q_OBJECT

public:
    // One printer as the dialog offers it.
    struct Printer
    {
        QString name;
        QString description;
        QList<QPageSize> pageSizes;
        QPageSize defaultPageSize;
    };

    explicit QtPrinterSetupDialog(QWidget *parent = nullptr);

    // Offers the system's printers, starting from choice, and shows the dialog modally.
    Outcome ShowPrinter(PrinterChoice &choice) override;

    // Fills the dialog with these printers, starting from the initial choice.
    void offer(const QList<Printer> &printers, const PrinterChoice &initial);
    PrinterChoice choice() const;
    bool canConfirm() const;

    static QList<Printer> systemPrinters();
    // The paper sizes offered for a PDF file.
    static QList<QPageSize> pdfPageSizes();

private:
    // Asks the print server for its printers and offers them when they come.
    void lookUpPrinters(const PrinterChoice &initial);
    QList<QPageSize> offeredSizes() const;
    void destinationChanged();
    void enableFileControls();
    void fillPaperSizes(const QList<QPageSize> &sizes, const QPageSize &preferred);
    void updateConfirm();
    void browse();
    bool pdfChosen() const;

    QList<Printer> m_printers;
    QList<QPageSize> m_sizes;

    QComboBox *m_printerBox = nullptr;
    QLabel *m_pdfLabel = nullptr;
    QLineEdit *m_pdfFile = nullptr;
    QPushButton *m_browse = nullptr;
    QComboBox *m_paperBox = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QLabel *m_status = nullptr;
    int m_lookUp = 0; // the question to the print server still waited for, 0 for none
};

} // namespace lettrino
