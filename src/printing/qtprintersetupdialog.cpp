/*
 * Shows the printers, paper sizes and orientation in one dialog and reads them back as a
 * PrinterChoice. ShowPrinter() first fills the controls through offer() with an empty printer
 * list, then starts a query whose answer calls offer() again with the real one. The printer box's
 * item data are indexes into m_printers, and the paper box's rows are indexes into m_sizes, so a
 * list and its box have to be refilled together. User changes arrive through signals that refill
 * the paper sizes and switch the file controls and OK. choice() computes the result from the
 * controls when asked.
 */
#include "qtprintersetupdialog.h"

#include "printserver.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace lettrino {

namespace {

// The printer box's entry for output to a PDF file carries this instead of an index.
constexpr int kPdfEntry = -1;

// Rounds to whole millimetres for display: A4 reads 210 × 297, and Letter, 215.9 by 279.4 mm,
// reads 216 × 279.
QString paperText(const QPageSize &size)
{
    const QSizeF mm = size.size(QPageSize::Millimeter);
    return QStringLiteral("%1（%2 × %3 毫米）")
        .arg(size.name())
        .arg(qRound(mm.width()))
        .arg(qRound(mm.height()));
}

} // namespace

// Builds the controls, then connects them, then calls offer(), which needs all of them to exist.
QtPrinterSetupDialog::QtPrinterSetupDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("cdl1"));
    setWindowTitle(QStringLiteral("设置打印机"));
    setAccessibleName(QStringLiteral("设置打印机"));

    m_printerBox = new QComboBox(this);
    m_printerBox->setObjectName(QStringLiteral("printerBox"));
    m_printerBox->setAccessibleName(QStringLiteral("打印机"));
    m_pdfFile = new QLineEdit(this);
    m_pdfFile->setObjectName(QStringLiteral("pdfFileEdit"));
    m_pdfFile->setAccessibleName(QStringLiteral("PDF 文件名"));
    m_pdfFile->setPlaceholderText(QStringLiteral("PDF 文件的名称"));
    m_browse = new QPushButton(QStringLiteral("浏览(&B)..."), this);
    m_browse->setObjectName(QStringLiteral("browseButton"));
    m_browse->setAccessibleName(QStringLiteral("浏览 PDF 文件"));

    m_paperBox = new QComboBox(this);
    m_paperBox->setObjectName(QStringLiteral("paperSizeBox"));
    m_paperBox->setAccessibleName(QStringLiteral("纸张大小"));

    m_portrait = new QRadioButton(QStringLiteral("纵向(&O)"), this);
    m_portrait->setObjectName(QStringLiteral("portraitButton"));
    m_portrait->setAccessibleName(QStringLiteral("纵向"));
    m_landscape = new QRadioButton(QStringLiteral("横向(&L)"), this);
    m_landscape->setObjectName(QStringLiteral("landscapeButton"));
    m_landscape->setAccessibleName(QStringLiteral("横向"));

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttons"));
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    auto *printerLabel = new QLabel(QStringLiteral("打印机(&N)："), this);
    // The letter after & in a label's text is its access key and moves the focus to the buddy, so
    // Alt+N reaches the printer box.
    printerLabel->setBuddy(m_printerBox);
    m_pdfLabel = new QLabel(QStringLiteral("PDF 文件(&F)："), this);
    m_pdfLabel->setBuddy(m_pdfFile);
    auto *paperLabel = new QLabel(QStringLiteral("纸张大小(&Z)："), this);
    paperLabel->setBuddy(m_paperBox);

    // What the print server has said so far, while the printers are not known.
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("printServerStatus"));
    m_status->setWordWrap(true);
    m_status->setBuddy(m_printerBox);
    m_status->hide();

    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pdfFile, 1);
    fileRow->addWidget(m_browse);

    auto *orientationBox = new QGroupBox(QStringLiteral("方向"), this);
    auto *orientationRow = new QHBoxLayout(orientationBox);
    // Adding the two buttons to this layout makes them children of the group box. Radio buttons
    // with the same parent exclude each other, so checking one clears the other.
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);
    orientationRow->addStretch(1);

    auto *form = new QFormLayout;
    form->addRow(printerLabel, m_printerBox);
    form->addRow(m_pdfLabel, fileRow);
    form->addRow(paperLabel, m_paperBox);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(orientationBox);
    layout->addWidget(m_status);
    layout->addWidget(m_buttons);

    connect(m_printerBox, &QComboBox::currentIndexChanged, this,
            &QtPrinterSetupDialog::destinationChanged);
    connect(m_pdfFile, &QLineEdit::textChanged, this, &QtPrinterSetupDialog::updateConfirm);
    connect(m_browse, &QPushButton::clicked, this, &QtPrinterSetupDialog::browse);
    // The choice is not tested again on accepting. The disabled OK button is what holds back a PDF
    // choice without a file name.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Puts the PDF entry in the box before anything reads it. With an empty box, pdfChosen() would
    // be false and offeredSizes() would index an empty m_printers.
    offer({}, PrinterChoice());
}

// Static and free of widgets, because lookUpPrinters() calls it from the job it hands to the print
// server thread. Its result goes back to the dialog as a copy.
QList<QtPrinterSetupDialog::Printer> QtPrinterSetupDialog::systemPrinters()
{
    QList<Printer> printers;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        printers.append({info.printerName(), info.description(), info.supportedPageSizes(),
                         info.defaultPageSize()});
    return printers;
}

// The caller's choice is written only after OK; cancelling leaves it as it was.
PrinterSetupDialog::Outcome QtPrinterSetupDialog::ShowPrinter(PrinterChoice &choice)
{
    offer({}, choice);
    // Has to start before exec(), which blocks here. The event loop inside exec() is what delivers
    // the queued answer and the timer while the dialog is open.
    lookUpPrinters(choice);
    if (exec() != QDialog::Accepted)
        return Outcome::Cancelled;
    choice = this->choice();
    return Outcome::Confirmed;
}

// Sends the query off and returns at once. m_lookUp holds the number of the query waited for: if a
// second call raises it from 1 to 2, answer 1 arriving during that wait does not match and is
// dropped.
void QtPrinterSetupDialog::lookUpPrinters(const PrinterChoice &initial)
{
    // The dialog opens at once, with output to a PDF file; the printers come when the print
    // server answers.
    const int request = ++m_lookUp;
    m_status->setText(QStringLiteral("正在向打印服务查询打印机……"));
    m_status->show();
    // The dialog may be destroyed before the answer comes; the pointer is then null and the answer
    // is ignored. The initial choice is captured by value, since the caller's object may be gone
    // too.
    const QPointer<QtPrinterSetupDialog> self(this);
    runOnPrintServerThread([self, request, initial] {
        const QList<Printer> printers = systemPrinters();
        // The application object is the receiver because it does not depend on the dialog's life.
        // The queued call runs in the application object's thread, where widgets may be touched.
        QMetaObject::invokeMethod(
            qApp,
            [self, request, initial, printers] {
                if (!self || request != self->m_lookUp)
                    return;
                // Requests start at 1, so 0 matches none and the timer below leaves the status
                // alone once the answer is in.
                self->m_lookUp = 0;
                self->m_status->hide();
                // A file name typed meanwhile stays.
                const bool typed = self->pdfChosen() && !self->m_pdfFile->text().isEmpty()
                    && self->m_pdfFile->text() != initial.pdfFileName;
                // choice() is evaluated before offer() clears the controls, so the typed name,
                // paper and orientation survive the refill. Otherwise the initial choice is
                // applied again, now with its printer in the list.
                self->offer(printers, typed ? self->choice() : initial);
            },
            Qt::QueuedConnection);
    });
    // With the dialog as context, the timer's call is dropped when the dialog is destroyed. Only
    // the text changes here: the query stays open, and a late answer still fills the list.
    QTimer::singleShot(kPrintServerWaitMs, this, [this, request] {
        if (request == m_lookUp)
            m_status->setText(printServerSilent());
    });
}

// The order matters: printers first, then the chosen entry, then the paper sizes, which depend on
// that entry, and last the enabled states.
void QtPrinterSetupDialog::offer(const QList<Printer> &printers, const PrinterChoice &initial)
{
    m_printers = printers;
    // Filling the controls is not a change of the user's: their signals stay quiet, and
    // the dependent controls are brought up to date below.
    const QSignalBlocker printerBlocker(m_printerBox);
    const QSignalBlocker fileBlocker(m_pdfFile);
    m_printerBox->clear();
    for (int i = 0; i < m_printers.size(); ++i) {
        const Printer &printer = m_printers.at(i);
        const QString text = printer.description.isEmpty() || printer.description == printer.name
            ? printer.name
            : QStringLiteral("%1（%2）").arg(printer.description, printer.name);
        // The index is stored as item data so that the entry leads back to its printer; the PDF
        // entry's -1 cannot collide with it.
        m_printerBox->addItem(text, i);
    }
    m_printerBox->addItem(QStringLiteral("输出到 PDF 文件"), kPdfEntry);

    // The PDF entry is the last one and serves as the starting point. It stays chosen for PDF
    // output and when there are no printers.
    int entry = m_printerBox->count() - 1;
    if (initial.output == PrinterChoice::Output::Printer) {
        for (int i = 0; i < m_printers.size(); ++i) {
            if (m_printers.at(i).name == initial.printerName)
                entry = i;
        }
        // Still on the last entry means that the named printer was not found. With three printers
        // the box has four entries, so entry is 3 and becomes 0, the first printer. With no
        // printers it stays on PDF.
        if (entry == m_printerBox->count() - 1 && !m_printers.isEmpty())
            entry = 0;
    }
    // With the signal blocked, destinationChanged() does not run; it would put the printer's
    // default paper in place of the initial choice's.
    m_printerBox->setCurrentIndex(entry);
    // The file's path as the system writes paths: with backslashes on Windows.
    m_pdfFile->setText(QDir::toNativeSeparators(initial.pdfFileName));
    (initial.orientation == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    fillPaperSizes(offeredSizes(), initial.pageSize);
    enableFileControls();
    updateConfirm();
}

// Also stands in for a printer that reports no sizes. It contains A4, which fillPaperSizes() falls
// back on.
QList<QPageSize> QtPrinterSetupDialog::pdfPageSizes()
{
    return {QPageSize(QPageSize::A3),       QPageSize(QPageSize::A4),
            QPageSize(QPageSize::A5),       QPageSize(QPageSize::B5),
            QPageSize(QPageSize::Letter),   QPageSize(QPageSize::Legal),
            QPageSize(QPageSize::Executive)};
}

bool QtPrinterSetupDialog::pdfChosen() const
{
    return m_printerBox->currentData().toInt() == kPdfEntry;
}

QList<QPageSize> QtPrinterSetupDialog::offeredSizes() const
{
    if (pdfChosen())
        return pdfPageSizes();
    // The item data is a valid index here because offer() fills the box and m_printers from the
    // same list.
    const QList<QPageSize> sizes = m_printers.at(m_printerBox->currentData().toInt()).pageSizes;
    return sizes.isEmpty() ? pdfPageSizes() : sizes;
}

void QtPrinterSetupDialog::destinationChanged()
{
    // No entry chosen: the box always holds the PDF entry, which then becomes the choice.
    if (m_printerBox->currentIndex() < 0) {
        // This emits the signal again and re-enters the method with a valid index. That inner call
        // does the work, so the outer one returns.
        m_printerBox->setCurrentIndex(m_printerBox->count() - 1);
        return;
    }
    // A printer brings the paper it is loaded with, its default: a queue set up for Letter
    // prints on Letter unless the user picks another paper. A PDF file keeps the paper.
    const QList<QPageSize> sizes = offeredSizes();
    // Read before fillPaperSizes() replaces m_sizes, while the paper box's row still refers to the
    // old list. Going from a printer on Letter to PDF keeps Letter; a paper missing from the PDF
    // list ends up as A4.
    const QPageSize preferred = pdfChosen()
        ? m_sizes.value(m_paperBox->currentIndex())
        : m_printers.at(m_printerBox->currentData().toInt()).defaultPageSize;
    fillPaperSizes(sizes, preferred);
    enableFileControls();
    updateConfirm();
}

// The file name is only disabled, not cleared, so it is back when the user returns to the PDF
// entry.
void QtPrinterSetupDialog::enableFileControls()
{
    m_pdfLabel->setEnabled(pdfChosen());
    m_pdfFile->setEnabled(pdfChosen());
    m_browse->setEnabled(pdfChosen());
}

// Row i of the box stands for m_sizes.at(i), which destinationChanged() and choice() rely on.
void QtPrinterSetupDialog::fillPaperSizes(const QList<QPageSize> &sizes, const QPageSize &preferred)
{
    m_sizes = sizes;
    const QSignalBlocker blocker(m_paperBox);
    m_paperBox->clear();
    int chosen = -1;
    int fallback = 0;
    for (int i = 0; i < m_sizes.size(); ++i) {
        m_paperBox->addItem(paperText(m_sizes.at(i)));
        // Papers match by dimensions, whatever their names, and the first match wins. In the PDF
        // list a preferred Letter gives row 4; an invalid preferred size matches nothing, so A4 at
        // row 1 is taken. A list without A4 falls back to row 0.
        if (chosen < 0 && preferred.isValid() && m_sizes.at(i).isEquivalentTo(preferred))
            chosen = i;
        if (m_sizes.at(i).id() == QPageSize::A4)
            fallback = i;
    }
    m_paperBox->setCurrentIndex(chosen >= 0 ? chosen : fallback);
}

// A printer can be confirmed as it is. A PDF needs some text, tested untrimmed because choice()
// takes it untrimmed.
bool QtPrinterSetupDialog::canConfirm() const
{
    return !pdfChosen() || !m_pdfFile->text().isEmpty();
}

void QtPrinterSetupDialog::updateConfirm()
{
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(canConfirm());
}

void QtPrinterSetupDialog::browse()
{
    // Without a name yet, the user's documents folder, not the folder the program runs in
    // (on Windows its installation folder).
    const QString name = QDir::fromNativeSeparators(m_pdfFile->text().trimmed());
    const QString start = name.isEmpty()
        ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
        : name;
    QFileDialog dialog(this, QStringLiteral("选择 PDF 文件"), start,
                       QStringLiteral("PDF 文件 (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name entered here without a suffix gets one: report becomes report.pdf. A name typed
    // straight into the dialog's own field does not pass through this.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("选择"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("位置"));
    // Cancelling keeps the old name. A new one reaches updateConfirm() through the field's
    // textChanged signal, so OK follows without a call here.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_pdfFile->setText(QDir::toNativeSeparators(dialog.selectedFiles().constFirst()));
}

PrinterChoice QtPrinterSetupDialog::choice() const
{
    PrinterChoice choice;
    if (pdfChosen()) {
        choice.output = PrinterChoice::Output::PdfFile;
        // Taken as typed: a space at either end belongs to the name, and trimming it would
        // name another file.
        const QString name = QDir::fromNativeSeparators(m_pdfFile->text());
        // A relative name is resolved against the current folder now, so a later change of folder
        // does not move the file. An empty name stays empty instead of being resolved to a path.
        choice.pdfFileName = name.isEmpty() ? QString() : QFileInfo(name).absoluteFilePath();
    } else {
        choice.output = PrinterChoice::Output::Printer;
        choice.printerName = m_printers.at(m_printerBox->currentData().toInt()).name;
    }
    // Without a current row the index is -1, and value() then yields A4.
    choice.pageSize = m_sizes.value(m_paperBox->currentIndex(), QPageSize(QPageSize::A4));
    choice.orientation = m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return choice;
}

} // namespace lettrino
