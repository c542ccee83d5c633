#include "mainwindow.h"

#include "applog.h"
#include "commandbutton.h"
#include "fontcatalog.h"
#include "fontlistbox.h"
#include "leadingnumber.h"
#include "mainlayout.h"
#include "untrappederror.h"

#include "about/aboutdialog.h"
#include "charmap/characters/blocklistdialog.h"
#include "charmap/characters/gotocharacterdialog.h"
#include "charmap/characters/cellcoverage.h"
#include "charmap/fontinfo/fontinfodialog.h"
#include "charmap/fontinfo/fontsource.h"
#include "charmap/fontinfo/fontswithcharacterdialog.h"
#include "charmap/fontmeasure.h"
#include "charmap/fontviewwindow.h"
#include "charmap/glyphbounds.h"
#include "charmap/screenfontmeasure.h"
#include "common/busypointer.h"
#include "common/checked.h"
#include "common/facefile.h"
#include "common/failure.h"
#include "common/fallbackfaces.h"
#include "common/guarded.h"
#include "common/installedface.h"
#include "common/skiplog.h"
#include "common/version.h"
#include "printing/fontlistprintingwindow.h"
#include "printing/printdestination.h"
#include "printing/printersetup.h"
#include "printing/printmodule.h"
#include "printing/printsamples.h"
#include "printing/qtprinterdevice.h"
#include "printing/qtprintmessagedisplay.h"
#include "printing/qtprintprogress.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QRawFont>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolTip>
#include <QWindow>

#include <utility>

namespace lettrino {

namespace {

const char kSampleSentence[]
    = "The quick brown fox jumps over the lazy dog. 我爱北京天安门。"
      "/Lettrino 由其开发者编写并保留一切权利，按原样提供，不附带任何担保。";

QFont tahoma()
{
    return designedFont(QStringLiteral("Tahoma"), 9);
}

// The four style boxes with their places, and the flag each sets on the grid font and on
// the sample text's font.
struct StyleBox
{
    const char *name;
    const char *caption;
    const char *accessibleName; // also the tooltip
    int left;
    void (FontViewWindow::*setGridFlag)(bool);
    void (QFont::*setSampleFlag)(bool);
};

const StyleBox kStyleBoxes[4] = {
    {"Check1", "B", "粗体", 7560, &FontViewWindow::setFontBold, &QFont::setBold},
    {"Check2", "I ", "斜体", 8160, &FontViewWindow::setFontItalic, &QFont::setItalic},
    {"Check3", "U", "下划线", 8760, &FontViewWindow::setFontUnderline, &QFont::setUnderline},
    {"Check4", "S", "删除线", 9360, &FontViewWindow::setFontStrikeOut, &QFont::setStrikeOut},
};

const char kSizeToolTip[] = "字号（磅）";

// Draws a check box's caption with its strike-out line reaching past the letter on both
// sides: the font's own line ends at the ink of a small "S", which then reads as "5".
class StruckCaptionStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *box = qstyleoption_cast<const QStyleOptionButton *>(option);
        if (element != CE_CheckBoxLabel || !box || !widget || box->text.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QFont plain = widget->font();
        plain.setStrikeOut(false);
        painter->save();
        painter->setFont(plain);
        QProxyStyle::drawControl(element, option, painter, widget);
        const QFontMetrics metrics(plain);
        const QRect text = QStyle::alignedRect(
            box->direction, Qt::AlignLeft | Qt::AlignVCenter,
            metrics.size(Qt::TextShowMnemonic, box->text), box->rect);
        const int baseline = text.top() + metrics.ascent();
        const int y = baseline - metrics.strikeOutPos();
        const int reach = std::max(2, metrics.height() / 6);
        painter->fillRect(QRect(text.left() - reach, y, text.width() + 2 * reach,
                                std::max(1, metrics.lineWidth())),
                          box->palette.color(widget->foregroundRole()));
        painter->restore();
    }
};

// The sample text box shows the font, unless the face cannot be drawn at all or Qt cannot
// draw its glyphs within bounds: then it shows Tahoma in the font's style, and its tooltip
// says why.
void showSampleIn(QLineEdit *box, const QFont &font)
{
    const QString problem = faceProblem(font);
    // The characters the face lacks come from other faces, which Qt would otherwise look
    // for through every installed family.
    if (problem.isEmpty())
        provideFallbackFaces(font, box->text());
    if (problem.isEmpty() && GlyphBounds::textDrawableByQt(font, box->text())) {
        box->setFont(font);
        box->setToolTip(QString());
        return;
    }
    QFont designed = font;
    designed.setFamily(tahoma().family());
    provideFallbackFaces(designed, box->text());
    box->setFont(designed);
    box->setToolTip(problem.isEmpty() ? GlyphBounds::sampleReason() : problem);
}

// Before the box reads glyphs from its face's file again: a file written to since the
// face was shown puts the box in the designed face.
void keepSampleDrawable(QLineEdit *box)
{
    // A tooltip says the box already shows the designed face.
    if (box->toolTip().isEmpty() && !faceFileProblem(box->font().family()).isEmpty())
        showSampleIn(box, box->font());
}

// Runs keepSampleDrawable() before each event of the box that draws or lays out its text.
class SampleFaceGuard : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            if (auto *box = qobject_cast<QLineEdit *>(watched))
                keepSampleDrawable(box);
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

fmMain::fmMain(std::unique_ptr<FontCatalog> fonts, QWidget *parent)
    : QMainWindow(parent), m_fonts(std::move(fonts))
{
    if (!m_fonts)
        m_fonts = std::make_unique<SystemFontCatalog>();

    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    // Qt adds the default face to every font it loads; naming the face installed for
    // it, not its alias, spares a search through every family.
    QApplication::setFont(installedFont(QApplication::font()));
    setFont(tahoma());
    // The captions are Chinese: where these faces lack Han, the fallback faces are found
    // here once rather than by Qt's search through every family (menus, dialogs).
    provideFallbackFaces(QApplication::font(), QString());
    provideFallbackFaces(font(), QString());

    createControls();
    // The default printer is looked up once the device is made (see Form_Load).
    m_printDestination = std::make_unique<PrintDestination>(PrinterChoice());
    m_printer = std::make_unique<QtPrinterDevice>(*m_printDestination);
    m_module1 = std::make_unique<Module1>(*m_printer);
    m_printMessages = std::make_unique<QtPrintMessageDisplay>(this);
    m_printProgress = std::make_unique<QtPrintProgress>(this);
    // After printing the style is applied again, keeping the size if the grid refuses it.
    m_printingWindow = std::make_unique<FontListPrintingWindow>(m_fontList, this,
                                                                [this] { refreshKeepingSize(); });
    createMenus();
    setTabOrderChain();

    ScreenFontMeasure screenMeasure = screenFontMeasure(this);
    m_measure = std::move(screenMeasure.measure);
    m_charmap = std::make_unique<CharacterMap>(
        *m_grid, *m_measure, [this](const QString &caption) { showPage(caption); },
        std::move(screenMeasure.twipsPerPixelX));
    connectControls();

    // Normal (restored) placement: centred, client area 13020 x 8205 twips.
    const TwipsScale scale = twipsScaleOf(this);
    const QSize client(scale.toPixelsX(13020), scale.toPixelsY(8205));
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    if (const QScreen *own = screen())
        move(own->availableGeometry().center() - rect().center());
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

    m_cmSelectAll = new CommandButton(QStringLiteral("全选(&S)"), m_client);
    m_cmSelectAll->setObjectName(QStringLiteral("cmSelectAll"));
    m_cmSelectAllPlace = &place(m_cmSelectAll, {120, 6960, 2055, 495});

    const auto navButton = [this](QPushButton *&button, const char *name, const QString &caption,
                                  const TwipsRect &rect, const QString &accessible,
                                  const QString &toolTip) {
        button = new CommandButton(caption, m_client);
        button->setObjectName(QString::fromLatin1(name));
        button->setAccessibleName(accessible);
        button->setToolTip(toolTip);
        place(button, rect);
    };
    navButton(m_cmPlaneUp, "cmPlaneUp", QStringLiteral("<<<"), {4320, 0, 615, 255},
              QStringLiteral("上一平面"), QStringLiteral("上一平面（65536 个码位）"));
    navButton(m_cmPageUp, "cmPageUp", QStringLiteral("&<<"), {4920, 0, 495, 255},
              QStringLiteral("上一页"),
              QStringLiteral("上一页（PageUp）\n上一个有字形的页：Ctrl+PageUp"));
    navButton(m_cmPageDown, "cmPageDown", QStringLiteral("&>>"), {5400, 0, 495, 255},
              QStringLiteral("下一页"),
              QStringLiteral("下一页（PageDown）\n下一个有字形的页：Ctrl+PageDown"));
    navButton(m_cmPlaneDown, "cmPlaneDown", QStringLiteral(">>>"), {5880, 0, 615, 255},
              QStringLiteral("下一平面"), QStringLiteral("下一平面（65536 个码位）"));

    m_lbUnicodePage = new QLabel(QStringLiteral("U+0000"), m_client);
    m_lbUnicodePage->setObjectName(QStringLiteral("lbUnicodePage"));
    m_lbUnicodePage->setFocusPolicy(Qt::NoFocus);
    place(m_lbUnicodePage, {6600, 0, 975, 255});
    showPage(m_lbUnicodePage->text());

    for (int i = 0; i < 4; ++i) {
        const StyleBox &style = kStyleBoxes[i];
        QCheckBox *box = new QCheckBox(QString::fromLatin1(style.caption), m_client);
        box->setObjectName(QString::fromLatin1(style.name));
        box->setAccessibleName(QString::fromUtf8(style.accessibleName));
        box->setToolTip(QString::fromUtf8(style.accessibleName));
        // Each caption is shown in its own style and in no other.
        QFont font = tahoma();
        for (const StyleBox &other : kStyleBoxes)
            (font.*other.setSampleFlag)(&other == &style);
        box->setFont(font);
        if (font.strikeOut()) {
            // The widget does not own a style it is given.
            auto *struck = new StruckCaptionStyle(box->style()->name());
            struck->setParent(box);
            box->setStyle(struck);
        }
        place(box, {style.left, 0, 495, 255});
        m_check[i] = box;
    }

    m_cbFontSize = new QComboBox(m_client);
    m_cbFontSize->setObjectName(QStringLiteral("cbFontSize"));
    m_cbFontSize->setAccessibleName(QStringLiteral("字号"));
    m_cbFontSize->setToolTip(QString::fromUtf8(kSizeToolTip));
    m_cbFontSize->setEditable(true);
    // The typing box inside has the focus, and a screen reader reads its name.
    m_cbFontSize->lineEdit()->setAccessibleName(QStringLiteral("字号"));
    // The typed text is the size; it is neither added to the list nor completed.
    m_cbFontSize->setInsertPolicy(QComboBox::NoInsert);
    m_cbFontSize->setCompleter(nullptr);
    m_cbFontSize->setDuplicatesEnabled(true);
    m_cbFontSize->setFont(designedFont(QStringLiteral("宋体"), 9));
    place(m_cbFontSize, {9960, 0, 855, 300});

    m_grid = new FontViewWindow(m_client);
    m_grid->setTwipsRect({4320, 360, 8415, 6975});

    m_txTypeDemo = new QLineEdit(QString::fromUtf8(kSampleSentence), m_client);
    m_txTypeDemo->setObjectName(QStringLiteral("txTypeDemo"));
    m_txTypeDemo->setAccessibleName(QStringLiteral("示例文字"));
    m_txTypeDemo->setCursorPosition(0);
    m_txTypeDemo->installEventFilter(new SampleFaceGuard(m_txTypeDemo));
    m_txTypeDemoPlace = &place(m_txTypeDemo, {120, 7560, 12615, 495});
}

void fmMain::createMenus()
{
    m_mnPrinter = menuBar()->addMenu(QStringLiteral("打印(&P)"));
    m_mnPrinter->setObjectName(QStringLiteral("mnPrinter"));
    m_mnSetupPrinter = m_mnPrinter->addAction(QStringLiteral("设置打印机(&S)"));
    m_mnSetupPrinter->setObjectName(QStringLiteral("mnSetupPrinter"));
    m_mnSetupPrinter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_mnPrintSample = m_mnPrinter->addAction(QStringLiteral("打印样张(&P)"));
    m_mnPrintSample->setObjectName(QStringLiteral("mnPrintSample"));
    m_mnPrintSample->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    QAction *separator = m_mnPrinter->addSeparator();
    separator->setObjectName(QStringLiteral("mnSeparate"));
    m_mnQuit = m_mnPrinter->addAction(QStringLiteral("退出(X)"));
    m_mnQuit->setObjectName(QStringLiteral("mnQuit"));

    m_mnView = menuBar()->addMenu(QStringLiteral("查看(&V)"));
    m_mnView->setObjectName(QStringLiteral("mnView"));
    m_mnFontInfo = m_mnView->addAction(QStringLiteral("字体信息(&I)..."));
    m_mnFontInfo->setObjectName(QStringLiteral("mnFontInfo"));
    m_mnFontInfo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    m_mnFontsWithCharacter = m_mnView->addAction(QStringLiteral("包含此字符的字体(&F)..."));
    m_mnFontsWithCharacter->setObjectName(QStringLiteral("mnFontsWithCharacter"));
    m_mnFontsWithCharacter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));

    m_mnHelp = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    m_mnHelp->setObjectName(QStringLiteral("mnHelp"));
    m_mnAbout = m_mnHelp->addAction(QStringLiteral("关于...(&A)"));
    m_mnAbout->setObjectName(QStringLiteral("mnAbout"));
}

void fmMain::connectControls()
{
    const auto handled = [this](auto *control, auto event, void (fmMain::*handler)()) {
        connect(control, event, this, atTopOfEvent(handler));
    };
    handled(m_fontList, &QListWidget::itemSelectionChanged, &fmMain::FontList_Click);
    handled(m_cmSelectAll, &QPushButton::clicked, &fmMain::cmSelectAll_Click);
    handled(m_cmPlaneUp, &QPushButton::clicked, &fmMain::cmPlaneUp_Click);
    handled(m_cmPageUp, &QPushButton::clicked, &fmMain::cmPageUp_Click);
    handled(m_cmPageDown, &QPushButton::clicked, &fmMain::cmPageDown_Click);
    handled(m_cmPlaneDown, &QPushButton::clicked, &fmMain::cmPlaneDown_Click);
    // PageUp and PageDown in the grid do what "<<" and ">>" do.
    handled(m_grid, &FontViewWindow::pageUpRequested, &fmMain::cmPageUp_Click);
    handled(m_grid, &FontViewWindow::pageDownRequested, &fmMain::cmPageDown_Click);
    handled(m_grid, &FontViewWindow::goToCharacterRequested, &fmMain::FontViewWindow_GoToCharacter);
    handled(m_grid, &FontViewWindow::nextCoveredPageRequested,
            &fmMain::FontViewWindow_NextCoveredPage);
    handled(m_grid, &FontViewWindow::previousCoveredPageRequested,
            &fmMain::FontViewWindow_PreviousCoveredPage);
    handled(m_grid, &FontViewWindow::goToBlockRequested, &fmMain::FontViewWindow_GoToBlock);
    connect(m_grid, &FontViewWindow::codePointRequested, this, [this](char32_t codePoint) {
        runEvent(this, [this, codePoint] { FontViewWindow_ShowCodePoint(codePoint); });
    });
    connect(m_grid, &FontViewWindow::characterDoubleClicked, this,
            &fmMain::FontViewWindow_DblClick);
    connect(m_grid, &FontViewWindow::fontApplied, this, &fmMain::showPageCoverage);
    // The grid may find the face's file written to before the sample box does.
    connect(m_grid, &FontViewWindow::fontApplied, this, [this] { keepSampleDrawable(m_txTypeDemo); });
    // A box has taken its new state by the time it sends clicked().
    for (QCheckBox *box : m_check)
        handled(box, &QCheckBox::clicked, &fmMain::Check_Click);
    handled(m_cbFontSize, &QComboBox::editTextChanged, &fmMain::cbFontSize_Change);
    // Choosing an entry of the list is handled as an edit of the text.
    handled(m_cbFontSize, &QComboBox::activated, &fmMain::cbFontSize_Change);
    handled(m_mnSetupPrinter, &QAction::triggered, &fmMain::mnSetupPrinter_Click);
    handled(m_mnPrintSample, &QAction::triggered, &fmMain::mnPrintSample_Click);
    handled(m_mnQuit, &QAction::triggered, &fmMain::mnQuit_Click);
    handled(m_mnAbout, &QAction::triggered, &fmMain::mnAbout_Click);
    handled(m_mnFontInfo, &QAction::triggered, &fmMain::mnFontInfo_Click);
    handled(m_mnFontsWithCharacter, &QAction::triggered, &fmMain::mnFontsWithCharacter_Click);
    m_grid->setMoreContextActions({m_mnFontInfo, m_mnFontsWithCharacter});
    // The details' link asks about the character under the pointer, not the current cell.
    connect(m_grid, &FontViewWindow::fontsWithCharacterRequested, this, [this](char32_t codePoint) {
        runEvent(this, [this, codePoint] { showFontsWithCharacter(codePoint); });
    });
}

std::function<void()> fmMain::atTopOfEvent(void (fmMain::*handler)())
{
    return [this, handler] { runEvent(this, [this, handler] { (this->*handler)(); }); };
}

void fmMain::setTabOrderChain()
{
    QWidget *order[] = {m_fontList,    m_cmSelectAll, m_cmPlaneUp, m_cmPageUp, m_cmPageDown,
                        m_cmPlaneDown, m_check[0],    m_check[1],  m_check[2], m_check[3],
                        m_cbFontSize,  m_grid,        m_txTypeDemo};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

fmMain::StyleHold::StyleHold(fmMain &window) : m_window(&window)
{
    m_window->m_styleHeld = true;
    m_window->m_grid->holdFontChanges();
}

fmMain::StyleHold::~StyleHold()
{
    // Reached without release() only when a step failed; the held style is still shown.
    if (m_window)
        guarded(skipped(lcApp, "applying the held style"), [this] { release(); });
}

void fmMain::StyleHold::release()
{
    fmMain *window = std::exchange(m_window, nullptr);
    if (window)
        window->releaseStyle();
}

void fmMain::releaseStyle()
{
    // In the order RefreshFontList applies them: the sample box, then the grid; the page
    // label's coverage once, after both.
    if (const std::optional<QFont> sample = std::exchange(m_heldSample, std::nullopt))
        showSampleIn(m_txTypeDemo, *sample);
    m_grid->releaseFontChanges();
    m_styleHeld = false;
    showPageCoverage();
}

void fmMain::Form_Load()
{
    BusyPointer::setHourglass();
    // The style is applied three times below: when GetFonts chooses the first font (before
    // the size box has a size), when the size is set and at the end. Nothing draws or reads
    // the grid or the sample box in between, so they take the last style, once.
    StyleHold held(*this);
    m_charmap->PageBase = 0;
    m_module1->HeaderFontName = QStringLiteral("Arial");
    m_module1->GetPrinterMetrics();
    // The window does not wait for the print server: the metrics are read again when it
    // has named the default printer. The question loads the print system's libraries,
    // which the first frame has no use for.
    m_printDestination->lookUpSystemDefault([this] { m_module1->GetPrinterMetrics(); },
                                            [this](std::function<void()> ask) {
                                                afterFirstFrame(std::move(ask));
                                            });
    GetFonts();
    SetUpType();
    {
        // Filling the size list must not run the size handler. Appended as one block: the
        // list's model then announces one insertion instead of 128.
        const QSignalBlocker blocker(m_cbFontSize);
        QStringList sizes;
        sizes.reserve(128);
        for (int n = 1; n <= 128; ++n)
            sizes.append(QString::number(n));
        m_cbFontSize->addItems(sizes);
    }
    // Setting the text runs the size handler, which applies the style once already.
    // Choosing the list's own entry makes it current, so the list opens at 11 and steps
    // from there.
    const int eleven = m_cbFontSize->findText(QStringLiteral("11"));
    if (m_cbFontSize->currentIndex() != eleven)
        m_cbFontSize->setCurrentIndex(eleven);
    else
        m_cbFontSize->setEditText(QStringLiteral("11"));
    m_grid->setVisible(true);
    refreshKeepingSize();
    held.release();
    BusyPointer::setDefault();
    m_fontList->setFocus(Qt::OtherFocusReason);
}

void fmMain::GetFonts()
{
    BusyPointer::setHourglass();
    // Every step that fails is skipped, with a debug message, and the next one runs.
    int n = 0;
    guarded(skipped(lcApp, "GetFonts: counting the fonts"), [&] { n = m_fonts->count(); });
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i)
        guarded(skipped(lcApp, "GetFonts: a font's name"), [&] { names.append(m_fonts->name(i)); });
    guarded(skipped(lcApp, "GetFonts: filling the font list"),
            [&] { m_fontList->addEntries(names); });
    if (m_fontList->count() > 0) {
        // Making entry 0 current selects it, which runs FontList_Click; where the
        // selection did not change (so it did not run), run it here, once.
        const int before = m_fontListClicks;
        m_fontList->setCurrentRow(0);
        if (m_fontListClicks == before)
            runEvent(this, [this] { FontList_Click(); });
    }
    BusyPointer::setDefault();
}

void fmMain::FontList_Click()
{
    // Selecting all is not choosing a font: the grid and the sample keep theirs.
    if (m_selectingAll)
        return;
    ++m_fontListClicks;
    if (m_fontList->selectedCount() != 1)
        return;
    try {
        QListWidgetItem *current = m_fontList->currentItem();
        if (!current)
            throw Failure("没有当前字体");
        QFont sample = m_txTypeDemo->font();
        sample.setFamily(current->text());
        // The grid takes the face the text box uses for it, so both show one face; the
        // box itself gets it with the style in RefreshFontList. A face that cannot be
        // opened keeps its own name, so that the grid says so instead of showing the face
        // Qt puts in its place under it.
        const QString drawn = QFontInfo(sample).family();
        m_grid->setFontFace(drawnFaceProblem(current->text(), drawn).isEmpty() ? drawn
                                                                              : current->text());
        RefreshFontList();
    } catch (const std::exception &error) {
        logSkipped(lcApp(), "FontList_Click: choosing the font", error);
        m_grid->setVisible(true);
    }
}

void fmMain::showPage(const QString &caption)
{
    m_lbUnicodePage->setText(caption);
    // A screen reader reads the name, not the text: it carries the page too.
    m_lbUnicodePage->setAccessibleName(QStringLiteral("当前页 ") + caption);
    showPageCoverage();
}

void fmMain::showPageCoverage()
{
    // The label is made before the grid and the character map; a held style is shown
    // with its coverage when it is released.
    if (!m_grid || !m_charmap || m_styleHeld)
        return;
    m_lbUnicodePage->setToolTip(m_grid->coverage().page(char32_t(m_charmap->PageBase)).tooltip());
}

void fmMain::FontViewWindow_GoToCharacter()
{
    // The dialog lists its matches' glyphs with Qt's own text drawing, which a face far too
    // large for its em would overwhelm; such a face's matches are listed in the window's,
    // as are those of a face that cannot be drawn at all.
    QFont listed = m_grid->gridFont();
    if (!m_grid->coverage().checkFace() || !GlyphBounds::textDrawableByQt(listed, QString()))
        listed = font();
    const std::optional<char32_t> chosen = GoToCharacterDialog::ask(this, listed);
    if (!chosen)
        return;
    m_charmap->showPageOf(std::int32_t(*chosen));
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->selectCodePoint(*chosen);
}

void fmMain::mnFontInfo_Click()
{
    BusyScope busy;
    const QFont shown = m_grid->gridFont();
    QListWidgetItem *current = m_fontList->currentItem();
    const QString family = current ? current->text() : shown.family();
    // A face whose file was written to since it was shown is not read again.
    const QString problem = faceFileProblem(shown.family());
    fontinfo::FontInfo info = fontinfo::readFontInfo(
        family,
        problem.isEmpty() ? QRawFont::fromFont(CellCoverage::unmergedFont(shown)) : QRawFont(),
        fontinfo::fontFilesOf(shown.family()));
    if (!problem.isEmpty())
        info.problems.prepend(problem);
    // Not modal: the grid behind it follows the blocks chosen in it.
    auto *dialog = new fontinfo::FontInfoDialog(info, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &fontinfo::FontInfoDialog::goToCodePoint, this, [this](char32_t codePoint) {
        m_charmap->showPageOf(std::int32_t(codePoint));
        m_grid->selectCodePoint(codePoint);
    });
    dialog->show();
}

void fmMain::mnFontsWithCharacter_Click()
{
    const std::optional<char32_t> codePoint = m_grid->currentCodePoint();
    if (!codePoint) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("请先在字符表中选择一个字符。"));
        return;
    }
    showFontsWithCharacter(*codePoint);
}

void fmMain::showFontsWithCharacter(char32_t codePoint)
{
    if (!m_characterIndex)
        m_characterIndex = new fontinfo::CharacterFontIndex(this);
    auto *dialog = new fontinfo::FontsWithCharacterDialog(codePoint, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &fontinfo::FontsWithCharacterDialog::familyChosen, this,
            [this](const QString &family) { runEvent(this, [this, family] { chooseListedFamily(family); }); });
    const auto answer = [this, dialog, codePoint] {
        QStringList listed;
        for (int i = 0; i < m_fontList->count(); ++i)
            listed << m_fontList->item(i)->text();
        dialog->setFamilies(fontinfo::CharacterFontIndex::listedAmong(
            listed, m_characterIndex->familiesWith(codePoint)));
    };
    if (m_characterIndex->isBuilt()) {
        answer();
    } else {
        // The first question builds the index off this thread; the dialog says it is
        // looking meanwhile, and a dialog closed before the answer gets none.
        connect(m_characterIndex, &fontinfo::CharacterFontIndex::built, dialog, answer);
        m_characterIndex->build();
    }
    dialog->show();
}

void fmMain::chooseListedFamily(const QString &family)
{
    const QList<QListWidgetItem *> found = m_fontList->findItems(family, Qt::MatchExactly);
    if (found.isEmpty())
        return;
    const std::optional<char32_t> shown = m_grid->currentCodePoint();
    m_fontList->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
    m_fontList->scrollToItem(found.first());
    if (shown)
        m_grid->selectCodePoint(*shown);
}

void fmMain::FontViewWindow_ShowCodePoint(char32_t codePoint)
{
    m_charmap->showPageOf(std::int32_t(codePoint));
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->selectCodePoint(codePoint);
}

void fmMain::FontViewWindow_NextCoveredPage()
{
    stepToCoveredPage(PageModel::Step::PageDown);
}

void fmMain::FontViewWindow_PreviousCoveredPage()
{
    stepToCoveredPage(PageModel::Step::PageUp);
}

void fmMain::stepToCoveredPage(PageModel::Step direction)
{
    BusyScope busy; // a font with few glyphs may have the whole code space searched
    const CellCoverage &coverage = m_grid->coverage();
    const std::optional<std::int32_t> page = PageModel::nextCoveredPage(
        m_charmap->PageBase, direction, [&coverage](std::int32_t base) {
            for (char32_t cp = char32_t(base); cp < char32_t(base) + 0x100; ++cp) {
                if (coverage.hasGlyph(cp))
                    return true;
            }
            return false;
        });
    if (!page)
        throw Failure("此字体在整个 Unicode 范围内没有字形");
    m_charmap->showPageOf(*page);
}

void fmMain::FontViewWindow_GoToBlock()
{
    const std::optional<char32_t> first
        = BlockListDialog::ask(this, m_grid->coverage(), char32_t(m_charmap->PageBase));
    if (!first)
        return;
    m_charmap->showPageOf(std::int32_t(*first));
    m_grid->setFocus(Qt::OtherFocusReason);
}

void fmMain::FontViewWindow_DblClick(char32_t codePoint)
{
    keepSampleDrawable(m_txTypeDemo);
    const QString character = QString::fromUcs4(&codePoint, 1);
    provideFallbackFaces(m_txTypeDemo->font(), character);
    m_txTypeDemo->insert(character);
}

void fmMain::cmSelectAll_Click()
{
    m_selectingAll = true;
    m_fontList->selectEvery();
    m_selectingAll = false;
}

void fmMain::cmPlaneUp_Click()
{
    m_charmap->navigate(PageModel::Step::PlaneUp);
}

void fmMain::cmPageUp_Click()
{
    m_charmap->navigate(PageModel::Step::PageUp);
}

void fmMain::cmPageDown_Click()
{
    m_charmap->navigate(PageModel::Step::PageDown);
}

void fmMain::cmPlaneDown_Click()
{
    m_charmap->navigate(PageModel::Step::PlaneDown);
}

void fmMain::Check_Click()
{
    refreshKeepingSize();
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
    // A text that reads as 0 keeps the size; the user is told why beside the box.
    if (value == 0.0)
        reportRefusedSize(Failure("读作 0，须大于 0"));
    else
        refreshKeepingSize();
}

void fmMain::refreshKeepingSize()
{
    try {
        RefreshFontList();
        m_cbFontSize->setToolTip(QString::fromUtf8(kSizeToolTip));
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
    // The style is for the chosen face, also where the box shows Tahoma instead.
    sample.setFamily(installedFace(m_grid->FontName()));
    for (int i = 0; i < 4; ++i) {
        // Named first: GCC 12's bounds sanitizer reports a garbage index for
        // kStyleBoxes[i] written inside a member-pointer call (asan build); it can go
        // with a compiler that instruments it right.
        const StyleBox &style = kStyleBoxes[i];
        const bool on = m_check[i]->checkState() != Qt::Unchecked;
        (m_grid->*style.setGridFlag)(on);
        (sample.*style.setSampleFlag)(on);
    }
    if (m_styleHeld)
        m_heldSample = sample;
    else
        showSampleIn(m_txTypeDemo, sample);

    // The grid refuses these sizes too; said here, the reason names the sign rather than
    // the range.
    const double size = leadingNumericValue(m_cbFontSize->currentText());
    if (!(size > 0.0))
        throw Failure("须大于 0");
    m_grid->setFontSize(size);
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
    runAfterFirstFrame();
    PrinterSetupCommand(*m_module1, *m_printDestination, this);
}

void fmMain::mnPrintSample_Click()
{
    runAfterFirstFrame();
    PrintSampleCommand(*m_module1, *m_printingWindow, *m_printMessages, m_printProgress.get());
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
    const TwipsScale scale = twipsScaleOf(this);
    in.outerWidth = checked::toInt32(scale.toTwipsX(frame.width()));
    in.outerHeight = checked::toInt32(scale.toTwipsY(frame.height()));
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

void fmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The native window exists from the first showing on.
    if (!m_watchingScreen && windowHandle()) {
        connect(windowHandle(), &QWindow::screenChanged, this, atTopOfEvent(&fmMain::followScreen));
        m_watchingScreen = true;
    }
}

void fmMain::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    // Queued: the frame being painted reaches the screen first.
    if (!m_firstFrameShown && !m_afterFirstFrame.empty())
        QMetaObject::invokeMethod(this, &fmMain::runAfterFirstFrame, Qt::QueuedConnection);
    m_firstFrameShown = true;
}

void fmMain::afterFirstFrame(std::function<void()> job)
{
    if (m_firstFrameShown) {
        job();
        return;
    }
    m_afterFirstFrame.push_back(std::move(job));
}

void fmMain::runAfterFirstFrame()
{
    m_firstFrameShown = true;
    const std::vector<std::function<void()>> jobs = std::move(m_afterFirstFrame);
    m_afterFirstFrame.clear();
    for (const std::function<void()> &job : jobs)
        job();
}

void fmMain::followScreen()
{
    for (const auto &control : m_places)
        control->apply();
    m_grid->setTwipsRect(m_grid->twipsRect());
    applyLayoutRules();
}

void fmMain::closeEvent(QCloseEvent *event)
{
    // Closing asks nothing and does no work of its own.
    event->accept();
    QApplication::exit(0);
}

} // namespace lettrino
