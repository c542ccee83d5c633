#include "fmmain.h"

#include "fontcatalog.h"
#include "fontlistbox.h"
#include "leadingnumber.h"
#include "mainlayout.h"
#include "untrappederror.h"

#include "about/frmabout.h"
#include "charmap/fontviewwindow.h"
#include "common/busypointer.h"
#include "common/checked.h"
#include "common/failure.h"
#include "common/installedface.h"
#include "common/version.h"
#include "printing/fontlistprintingwindow.h"
#include "printing/printing.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>

#include <cmath>
#include <limits>

namespace lettrino {

namespace {

const char kSampleSentence[]
    = "The quick brown fox jumps over the lazy dog. 我爱北京天安门。"
      "/Lettrino 由其开发者编写并保留一切权利，按原样提供，不附带任何担保。";

QFont tahoma()
{
    return designedFont(QStringLiteral("Tahoma"), 9);
}

} // namespace

fmMain::fmMain(std::unique_ptr<FontCatalog> fonts, QWidget *parent)
    : QMainWindow(parent), m_fonts(std::move(fonts))
{
    if (!m_fonts)
        m_fonts = std::make_unique<SystemFontCatalog>();

    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    setFont(tahoma());

    createControls();
    m_printing = std::make_unique<Printing>();
    // After printing the style is applied again, keeping the size if the grid refuses it.
    m_printingWindow = std::make_unique<FontListPrintingWindow>(m_fontList, this,
                                                                [this] { refreshKeepingSize(); });
    createMenus();
    setTabOrderChain();

    m_charmap = std::make_unique<CharacterMap>(
        *m_grid, m_measure, [this](const QString &caption) { m_lbUnicodePage->setText(caption); },
#ifdef Q_OS_WIN
        [] { return GdiFontMeasure::twipsPerPixelX(); }); // the pixels GDI measured in
#else
        [] { return TwipsPerPixelX(); });
#endif

    // Normal (restored) placement: centred, client area 13020 x 8205 twips.
    const QSize client(twipsToPixelsX(13020), twipsToPixelsY(8205));
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

fmMain::~fmMain() = default;

TwipsGeometry &fmMain::place(QWidget *control, const TwipsRect &rect)
{
    m_places.push_back(std::make_unique<TwipsGeometry>(control, rect));
    return *m_places.back();
}

void fmMain::createControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);

    m_fontList = new FontListBox(m_client);
    m_fontList->setObjectName(QStringLiteral("FontList"));
    m_fontList->setAccessibleName(QStringLiteral("字体列表"));
    m_fontListPlace = &place(m_fontList, {120, 0, 4095, 6780});
    connect(m_fontList, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_selectingAll)
            runEvent(this, [this] { FontList_Click(); });
    });

    m_cmSelectAll = new QPushButton(QStringLiteral("全选(&S)"), m_client);
    m_cmSelectAll->setObjectName(QStringLiteral("cmSelectAll"));
    m_cmSelectAllPlace = &place(m_cmSelectAll, {120, 6960, 2055, 495});
    connect(m_cmSelectAll, &QPushButton::clicked, this,
            [this] { runEvent(this, [this] { cmSelectAll_Click(); }); });

    const auto navButton = [this](QPushButton *&button, const char *name, const QString &caption,
                                  const TwipsRect &rect, const QString &accessible,
                                  PageModel::Step step) {
        button = new QPushButton(caption, m_client);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(accessible);
        place(button, rect);
        connect(button, &QPushButton::clicked, this,
                [this, step] { runEvent(this, [this, step] { m_charmap->navigate(step); }); });
    };
    navButton(m_cmPlaneUp, "cmPlaneUp", QStringLiteral("<<<"), {4320, 0, 615, 255},
              QStringLiteral("上一平面"), PageModel::Step::PlaneUp);
    navButton(m_cmPageUp, "cmPageUp", QStringLiteral("&<<"), {4920, 0, 495, 255},
              QStringLiteral("上一页"), PageModel::Step::PageUp);
    navButton(m_cmPageDown, "cmPageDown", QStringLiteral("&>>"), {5400, 0, 495, 255},
              QStringLiteral("下一页"), PageModel::Step::PageDown);
    navButton(m_cmPlaneDown, "cmPlaneDown", QStringLiteral(">>>"), {5880, 0, 615, 255},
              QStringLiteral("下一平面"), PageModel::Step::PlaneDown);

    m_lbUnicodePage = new QLabel(QStringLiteral("U+0000"), m_client);
    m_lbUnicodePage->setObjectName(QStringLiteral("lbUnicodePage"));
    m_lbUnicodePage->setAccessibleName(QStringLiteral("当前页"));
    m_lbUnicodePage->setFocusPolicy(Qt::NoFocus);
    place(m_lbUnicodePage, {6600, 0, 975, 255});

    const struct
    {
        const char *name;
        const char *caption;
        const char *accessible;
        int left;
    } checks[4] = {{"Check1", "B", "粗体", 7560},
                   {"Check2", "I ", "斜体", 8160},
                   {"Check3", "U", "下划线", 8760},
                   {"Check4", "S", "删除线", 9360}};
    for (int i = 0; i < 4; ++i) {
        QCheckBox *box = new QCheckBox(QString::fromLatin1(checks[i].caption), m_client);
        box->setObjectName(QString::fromLatin1(checks[i].name));
        box->setAccessibleName(QString::fromUtf8(checks[i].accessible));
        QFont font = tahoma();
        font.setBold(i == 0);
        font.setItalic(i == 1);
        font.setUnderline(i == 2);
        font.setStrikeOut(i == 3);
        box->setFont(font);
        place(box, {checks[i].left, 0, 495, 255});
        // The box has its new value when its Click runs.
        connect(box, &QCheckBox::clicked, this, [this] { refreshKeepingSize(); });
        m_check[i] = box;
    }

    m_cbFontSize = new QComboBox(m_client);
    m_cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_cbFontSize->setAccessibleName(QStringLiteral("字号"));
    m_cbFontSize->setEditable(true);
    // The typed text is the size; it is neither added to the list nor completed.
    m_cbFontSize->setInsertPolicy(QComboBox::NoInsert);
    m_cbFontSize->setCompleter(nullptr);
    m_cbFontSize->setDuplicatesEnabled(true);
    m_cbFontSize->setFont(designedFont(QStringLiteral("宋体"), 9));
    place(m_cbFontSize, {9960, 0, 855, 300});
    connect(m_cbFontSize, &QComboBox::editTextChanged, this, [this] { cbFontSize_Change(); });
    // Choosing an entry of the list is its Click, which runs the Change handling.
    connect(m_cbFontSize, &QComboBox::activated, this, [this] { cbFontSize_Change(); });

    m_grid = new FontViewWindow(m_client);
    m_grid->setTwipsRect({4320, 360, 8415, 6975});

    m_txTypeDemo = new QLineEdit(QString::fromUtf8(kSampleSentence), m_client);
    m_txTypeDemo->setObjectName(QStringLiteral("txTypeDemo"));
    m_txTypeDemo->setAccessibleName(QStringLiteral("示例文字"));
    m_txTypeDemo->setCursorPosition(0);
    m_txTypeDemoPlace = &place(m_txTypeDemo, {120, 7560, 12615, 495});
}

void fmMain::createMenus()
{
    m_mnPrinter = menuBar()->addMenu(QStringLiteral("打印(&P)"));
    m_mnPrinter->setObjectName(QStringLiteral("mnPrinter"));
    m_mnSetupPrinter = m_mnPrinter->addAction(QStringLiteral("设置打印机(&S)"));
    m_mnSetupPrinter->setObjectName(QStringLiteral("mnSetupPrinter"));
    m_mnSetupPrinter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(m_mnSetupPrinter, &QAction::triggered, this,
            [this] { runEvent(this, [this] { mnSetupPrinter_Click(); }); });
    m_mnPrintSample = m_mnPrinter->addAction(QStringLiteral("打印样张(&P)"));
    m_mnPrintSample->setObjectName(QStringLiteral("mnPrintSample"));
    m_mnPrintSample->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(m_mnPrintSample, &QAction::triggered, this,
            [this] { runEvent(this, [this] { mnPrintSample_Click(); }); });
    QAction *separator = m_mnPrinter->addSeparator();
    separator->setObjectName(QStringLiteral("mnSeparate"));
    m_mnQuit = m_mnPrinter->addAction(QStringLiteral("退出(X)"));
    m_mnQuit->setObjectName(QStringLiteral("mnQuit"));
    connect(m_mnQuit, &QAction::triggered, this, [this] { mnQuit_Click(); });

    m_mnHelp = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    m_mnHelp->setObjectName(QStringLiteral("mnHelp"));
    m_mnAbout = m_mnHelp->addAction(QStringLiteral("关于...(&A)"));
    m_mnAbout->setObjectName(QStringLiteral("mnAbout"));
    connect(m_mnAbout, &QAction::triggered, this,
            [this] { runEvent(this, [this] { mnAbout_Click(); }); });
}

void fmMain::setTabOrderChain()
{
    QWidget *order[] = {m_fontList,    m_cmSelectAll, m_cmPlaneUp, m_cmPageUp, m_cmPageDown,
                        m_cmPlaneDown, m_check[0],    m_check[1],  m_check[2], m_check[3],
                        m_cbFontSize,  m_grid,        m_txTypeDemo};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void fmMain::Form_Load()
{
    BusyPointer::setHourglass();
    m_charmap->PageBase = 0;
    m_printing->module1().HeaderFontName = QStringLiteral("Arial");
    m_printing->module1().GetPrinterMetrics();
    GetFonts();
    SetUpType();
    {
        // Adding entries to the size list raises no event.
        const QSignalBlocker blocker(m_cbFontSize);
        for (int n = 1; n <= 128; ++n)
            m_cbFontSize->addItem(QString::number(n));
    }
    // Raises the size box's Change, which applies the style once already. Choosing the
    // list's own entry makes it current, so the list opens at 11 and steps from there.
    const int eleven = m_cbFontSize->findText(QStringLiteral("11"));
    if (m_cbFontSize->currentIndex() != eleven)
        m_cbFontSize->setCurrentIndex(eleven);
    else
        m_cbFontSize->setEditText(QStringLiteral("11"));
    m_grid->setVisible(true);
    refreshKeepingSize();
    BusyPointer::setDefault();
    m_fontList->setFocus(Qt::OtherFocusReason);
}

void fmMain::GetFonts()
{
    BusyPointer::setHourglass();
    // Every step that fails is skipped silently and the next one runs.
    int n = 0;
    try {
        n = m_fonts->count();
    } catch (const std::exception &) {
        n = 0;
    }
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) {
        try {
            names.append(m_fonts->name(i));
        } catch (const std::exception &) { }
    }
    try {
        m_fontList->addEntries(names);
    } catch (const std::exception &) { }
    if (m_fontList->count() > 0) {
        // Making entry 0 current chooses it, which raises the list's Click; where the
        // selection did not change (so no Click came), run it here, once.
        const int before = m_fontListClicks;
        m_fontList->setCurrentRow(0);
        if (m_fontListClicks == before)
            runEvent(this, [this] { FontList_Click(); });
    }
    BusyPointer::setDefault();
}

void fmMain::FontList_Click()
{
    ++m_fontListClicks;
    if (m_fontList->selectedCount() != 1)
        return;
    try {
        QListWidgetItem *current = m_fontList->currentItem();
        if (!current)
            throw Failure("没有当前字体");
        QFont sample = m_txTypeDemo->font();
        sample.setFamily(current->text());
        m_txTypeDemo->setFont(sample);
        // The grid takes the face the text box actually uses, so both show one face.
        m_grid->setFontObjectName(QFontInfo(m_txTypeDemo->font()).family());
        RefreshFontList();
    } catch (const std::exception &) {
        m_grid->setVisible(true);
    }
}

void fmMain::cmSelectAll_Click()
{
    // Selecting is not choosing: the list's Click handling does not run for it.
    m_selectingAll = true;
    m_fontList->selectEvery();
    m_selectingAll = false;
}

void fmMain::cbFontSize_Change()
{
    double value = 0.0;
    try {
        value = leadingNumericValue(m_cbFontSize->currentText());
    } catch (const std::exception &error) {
        reportRefusedSize(error);
        return;
    }
    if (value != 0.0)
        refreshKeepingSize();
}

void fmMain::refreshKeepingSize()
{
    try {
        RefreshFontList();
        m_cbFontSize->setToolTip(QString());
    } catch (const std::exception &error) {
        // The grid kept its previous size; the columns still follow the new style.
        SizeRows();
        reportRefusedSize(error);
    }
}

void fmMain::reportRefusedSize(const std::exception &error)
{
    BusyPointer::setDefault();
    // Said beside the size box rather than in a message box, which would take the
    // focus from the user's typing.
    const QString text = QStringLiteral("未采用这个字号：%1").arg(QString::fromUtf8(error.what()));
    m_cbFontSize->setToolTip(text);
    if (m_cbFontSize->isVisible())
        QToolTip::showText(m_cbFontSize->mapToGlobal(QPoint(0, m_cbFontSize->height())), text,
                           m_cbFontSize);
}

void fmMain::RefreshFontList()
{
    BusyScope busy; // the default pointer comes back also when a step fails
    m_grid->setVisible(true);

    QFont sample = m_txTypeDemo->font();
    const bool bold = m_check[0]->checkState() != Qt::Unchecked;
    m_grid->setFontBold(bold);
    sample.setBold(bold);
    const bool italic = m_check[1]->checkState() != Qt::Unchecked;
    m_grid->setFontItalic(italic);
    sample.setItalic(italic);
    const bool underline = m_check[2]->checkState() != Qt::Unchecked;
    m_grid->setFontUnderline(underline);
    sample.setUnderline(underline);
    const bool strike = m_check[3]->checkState() != Qt::Unchecked;
    m_grid->setFontStrikethru(strike);
    sample.setStrikeOut(strike);
    m_txTypeDemo->setFont(sample);

    // A number past the single-precision range has no nearest single value to pass on.
    const double size = leadingNumericValue(m_cbFontSize->currentText());
    if (!(std::fabs(size) <= double(std::numeric_limits<float>::max())))
        throw Failure("字号太大");
    m_grid->setFontSize(static_cast<float>(size));
    SizeRows();
}

void fmMain::mnAbout_Click()
{
    // Made anew for each showing and gone when it closes. It has no owner, so it keeps its
    // own place on the screen; being modal to the whole program, it still holds this
    // window's input until it closes.
    frmAbout dialog;
    dialog.exec();
}

void fmMain::mnSetupPrinter_Click()
{
    m_printing->PrinterSetup(this);
}

void fmMain::mnPrintSample_Click()
{
    m_printing->printSampleSheets(*m_printingWindow, this);
}

void fmMain::mnQuit_Click()
{
    QApplication::exit(0);
}

void fmMain::applyLayoutRules()
{
    if (isMinimized())
        return;
    MainLayoutInput in;
    const QRect frame = frameGeometry();
    in.outerWidth = checked::toInt32(pixelsToTwipsX(frame.width()));
    in.outerHeight = checked::toInt32(pixelsToTwipsY(frame.height()));
    in.txTypeDemo = m_txTypeDemoPlace->rect();
    in.fontViewWindow = m_grid->twipsRect();
    in.cmSelectAll = m_cmSelectAllPlace->rect();
    in.fontList = m_fontListPlace->rect();
    const MainLayout out = computeMainLayout(in);

    m_txTypeDemoPlace->setTop(out.txTypeDemoTop);
    m_txTypeDemoPlace->setWidth(out.txTypeDemoWidth);
    m_grid->setWidth(float(out.fontViewWindowWidth));
    m_grid->setHeight(float(out.fontViewWindowHeight));
    m_cmSelectAllPlace->setTop(out.cmSelectAllTop);
    m_fontListPlace->setHeight(out.fontListHeight);
    SizeRows();
}

void fmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    runEvent(this, [this] { applyLayoutRules(); });
}

void fmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Restoring from minimised may keep the size and so bring no resize.
    if (event->type() == QEvent::WindowStateChange)
        runEvent(this, [this] { applyLayoutRules(); });
}

void fmMain::closeEvent(QCloseEvent *event)
{
    // Closing asks nothing and does no work of its own.
    event->accept();
    QApplication::exit(0);
}

} // namespace lettrino
