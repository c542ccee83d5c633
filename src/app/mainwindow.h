#pragma once

#include "app/fontcatalog.h"
#include "charmap/charactermap.h"
#include "common/twipsgeometry.h"

#include <QFont>
#include <QMainWindow>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lettrino {

namespace fontinfo {
class CharacterFontIndex;
}
class FontListBox;
class FontListPrintingWindow;
class FontMeasure;
class FontViewWindow;
class Module1;
class PrintDestination;
class QtPrinterDevice;
class QtPrintMessageDisplay;
class QtPrintProgress;

// The main window: the font list, the character map with its page buttons, the style
// and size controls, the sample text and the menus.
class fmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit fmMain(std::unique_ptr<FontCatalog> fonts = {}, QWidget *parent = nullptr);
    ~fmMain() override;

    // The start-up sequence; runs once, before the window is first shown.
    void Form_Load();

    void GetFonts();
    void RefreshFontList();
    void SetUpType() { m_charmap->SetUpType(); }
    void SizeRows() { m_charmap->SizeRows(); }

    std::int32_t pageBase() const { return m_charmap->PageBase; }
    CharacterMap &characterMap() { return *m_charmap; }

    FontListBox *fontList() const { return m_fontList; }
    FontViewWindow *grid() const { return m_grid; }
    QLineEdit *sampleText() const { return m_txTypeDemo; }
    // The printer the print command prints on.
    PrintDestination &printDestination() const { return *m_printDestination; }

    // Places the controls by the layout rules for the window's current outer size.
    void applyLayoutRules();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    // The handlers of the controls' signals, each named by its control and signal;
    // connectControls() is the table of which signal reaches which.
    void FontList_Click();
    void cmSelectAll_Click();
    void cmPlaneUp_Click();
    void cmPageUp_Click();
    void cmPageDown_Click();
    void cmPlaneDown_Click();
    void Check_Click(); // Check1 to Check4
    void cbFontSize_Change(); // the text edited, or an entry of the list chosen
    void mnSetupPrinter_Click();
    void mnPrintSample_Click();
    void mnQuit_Click();
    void mnAbout_Click();
    // "字体信息" for the font the grid shows, and "包含此字符的字体" for its current cell.
    void mnFontInfo_Click();
    void mnFontsWithCharacter_Click();
    void showFontsWithCharacter(char32_t codePoint);
    // The grid's own requests: "转到字符" (its context menu or Ctrl+G), and a double-click
    // on a cell, which adds the character to the sample text at its cursor.
    void FontViewWindow_GoToCharacter();
    void FontViewWindow_DblClick(char32_t codePoint);
    // Ctrl+PageDown, Ctrl+PageUp: the next or previous page with a glyph of the grid font;
    // the block list; a character asked for by a link or the context menu.
    void FontViewWindow_NextCoveredPage();
    void FontViewWindow_PreviousCoveredPage();
    void FontViewWindow_GoToBlock();
    void FontViewWindow_ShowCodePoint(char32_t codePoint);
    // The window moved to another screen: every place is applied again in its pixels.
    void followScreen();

private:
    void createControls();
    // Sets the page label's text; SetUpType calls it.
    void showPage(const QString &caption);
    // Sets the page label's tooltip, which tells how much of the page the grid font covers.
    void showPageCoverage();
    void createMenus();
    // Chooses the family in the font list as a click on its entry does.
    void chooseListedFamily(const QString &family);
    void stepToCoveredPage(PageModel::Step direction);
    void connectControls();
    void setTabOrderChain();

    // Wraps a handler for connect(): a failure that the handler does not handle itself is
    // told to the user, and the program goes on.
    std::function<void()> atTopOfEvent(void (fmMain::*handler)());

    // Holds the style that RefreshFontList applies to the grid and the sample box until it
    // is released (or goes out of scope), then applies the last one held, once.
    class StyleHold
    {
    public:
        explicit StyleHold(fmMain &window);
        ~StyleHold();
        StyleHold(const StyleHold &) = delete;
        StyleHold &operator=(const StyleHold &) = delete;
        void release();

    private:
        fmMain *m_window;
    };
    void releaseStyle();

    // RefreshFontList for the callers that keep the previous size when the new one is
    // refused: the style boxes, the size box, start-up and printing.
    void refreshKeepingSize();
    void reportRefusedSize(const std::exception &error);

    std::unique_ptr<FontCatalog> m_fonts;
    std::unique_ptr<FontMeasure> m_measure; // the grid font's face and size, measured alone

    QWidget *m_client = nullptr;
    FontListBox *m_fontList = nullptr;
    QPushButton *m_cmSelectAll = nullptr;
    QPushButton *m_cmPlaneUp = nullptr;
    QPushButton *m_cmPageUp = nullptr;
    QPushButton *m_cmPageDown = nullptr;
    QPushButton *m_cmPlaneDown = nullptr;
    QLabel *m_lbUnicodePage = nullptr;
    QCheckBox *m_check[4] = {};
    QComboBox *m_cbFontSize = nullptr;
    FontViewWindow *m_grid = nullptr;
    QLineEdit *m_txTypeDemo = nullptr;

    QMenu *m_mnPrinter = nullptr;
    QAction *m_mnSetupPrinter = nullptr;
    QAction *m_mnPrintSample = nullptr;
    QAction *m_mnQuit = nullptr;
    QMenu *m_mnView = nullptr;
    QAction *m_mnFontInfo = nullptr;
    QAction *m_mnFontsWithCharacter = nullptr;
    QMenu *m_mnHelp = nullptr;
    QAction *m_mnAbout = nullptr;

    TwipsGeometry &place(QWidget *control, const TwipsRect &rect);

    // Every control's place in twips; the layout rules move some of them.
    std::vector<std::unique_ptr<TwipsGeometry>> m_places;
    TwipsGeometry *m_fontListPlace = nullptr;
    TwipsGeometry *m_cmSelectAllPlace = nullptr;
    TwipsGeometry *m_txTypeDemoPlace = nullptr;

    std::unique_ptr<CharacterMap> m_charmap;
    std::unique_ptr<PrintDestination> m_printDestination;
    std::unique_ptr<QtPrinterDevice> m_printer;
    std::unique_ptr<Module1> m_module1;
    std::unique_ptr<FontListPrintingWindow> m_printingWindow;
    std::unique_ptr<QtPrintMessageDisplay> m_printMessages;
    std::unique_ptr<QtPrintProgress> m_printProgress;
    fontinfo::CharacterFontIndex *m_characterIndex = nullptr; // built at its first question
    bool m_styleHeld = false;
    std::optional<QFont> m_heldSample; // the sample box's font while the style is held
    bool m_selectingAll = false;
    int m_fontListClicks = 0;
    bool m_watchingScreen = false;
    // Work the first frame does not need, done once it is on the screen (or when a command
    // needs it first).
    void afterFirstFrame(std::function<void()> job);
    void runAfterFirstFrame();
    std::vector<std::function<void()>> m_afterFirstFrame;
    bool m_firstFrameShown = false;
};

} // namespace lettrino
