#include "charmap/characters/characterdetailspopup.h"

#include "charmap/characters/cellcoverage.h"

#include <QCursor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace lettrino {

namespace {

constexpr int kGap = 4;

} // namespace

CharacterDetailsPopup::CharacterDetailsPopup(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::WindowTransparentForInput), m_glyph(new QLabel(this)), m_lines(new QLabel(this))
{
    // Shown beside the cell under the pointer, it must not take the focus from the grid,
    // nor the pointer: passing over the details onto the cells they cover is moving within
    // the grid. Without it the grid lost the pointer to them and hid them, and under Wine
    // got no more moves until the pointer left it, so no details came on hover.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("characterDetailsPopup"));
    setAccessibleName(QStringLiteral("字符详情"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setAutoFillBackground(true);

    m_glyph->setObjectName(QStringLiteral("characterDetailsGlyph"));
    m_glyph->setTextFormat(Qt::PlainText);
    m_glyph->setAlignment(Qt::AlignCenter);
    m_lines->setObjectName(QStringLiteral("characterDetailsLines"));
    m_lines->setTextFormat(Qt::RichText);
    m_lines->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_lines->setOpenExternalLinks(false);
    // Some definitions run to hundreds of letters; they wrap rather than widen the popup
    // past the screen.
    m_lines->setWordWrap(true);
    m_lines->setMaximumWidth(m_lines->fontMetrics().averageCharWidth() * 64);
    connect(m_lines, &QLabel::linkActivated, this, &CharacterDetailsPopup::followLink);
    // A dialog opened over the grid (Ctrl+G) brings no Leave to the grid, and closing
    // it with Esc would otherwise find the popup still standing.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focused) {
        if (isVisible() && focused && focused != windowHandle()
            && (!parentWidget() || focused != parentWidget()->window()->windowHandle()))
            hide();
    });
    m_lines->setForegroundRole(QPalette::ToolTipText);
    m_lines->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 10, 8);
    layout->setSpacing(10);
    layout->addWidget(m_glyph);
    layout->addWidget(m_lines);
}

QFont CharacterDetailsPopup::glyphFont(const QFont &gridFont)
{
    // The face, weight and slant make the glyph; underline and strike-out would only
    // cross it out at this size.
    QFont font = CellCoverage::unmergedFont(gridFont);
    font.setUnderline(false);
    font.setStrikeOut(false);
    font.setPixelSize(std::max(kGlyphPixelSize, QFontInfo(gridFont).pixelSize()));
    return font;
}

void CharacterDetailsPopup::showFor(char32_t codePoint, const QFont &gridFont,
                                    const CellCoverage &coverage, const QRect &globalCellRect)
{
    m_details = CharacterDetails::of(codePoint, coverage);
    m_cell = globalCellRect;

    const QFont glyphFont = CharacterDetailsPopup::glyphFont(gridFont);
    const int side = glyphFont.pixelSize() * 3 / 2;
    m_glyph->setFont(glyphFont);
    m_glyph->setFixedSize(side, side);
    m_glyph->setText(coverage.drawnText(codePoint));

    // A glyph the font lacks is shown as the font's missing-glyph form on the same shade
    // as its cell in the grid.
    QPalette glyphPalette = palette();
    if (m_details.hasGlyph) {
        m_glyph->setBackgroundRole(QPalette::ToolTipBase);
        m_glyph->setForegroundRole(QPalette::ToolTipText);
    } else {
        glyphPalette.setColor(QPalette::Window, CellCoverage::shadedBackground(glyphPalette));
        glyphPalette.setColor(QPalette::WindowText, glyphPalette.color(QPalette::Text));
        m_glyph->setBackgroundRole(QPalette::Window);
        m_glyph->setForegroundRole(QPalette::WindowText);
    }
    m_glyph->setPalette(glyphPalette);
    m_glyph->setAutoFillBackground(!m_details.hasGlyph);
    m_glyph->setAccessibleName(m_details.accessibleDescription());

    // The grid's context menu holds the same question for the keyboard, as it holds the
    // forms that the details link to.
    m_lines->setText(m_details.linesHtml()
                     + QStringLiteral("<br><a href=\"%1\">包含此字符的字体…</a>")
                           .arg(QLatin1String(kFontsLink)));
    setAccessibleDescription(m_details.lines().join(QStringLiteral("，")));

    adjustSize();
    QScreen *screen = QGuiApplication::screenAt(globalCellRect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : globalCellRect;
    // The window system's frame, if it draws one even around a tooltip (the offscreen
    // platform of Qt 6.4 does), is only known once the window is shown; nothing has been
    // painted before the move.
    show();
    move(placement(frameGeometry().size(), globalCellRect, available));
}

bool CharacterDetailsPopup::underPointer() const
{
    return isVisible() && frameGeometry().contains(QCursor::pos());
}

bool CharacterDetailsPopup::onWayIn(const QPoint &globalPosition) const
{
    if (!isVisible())
        return false;
    const QRect popup = frameGeometry();
    const QRect gap = popup.left() > m_cell.right()
        ? QRect(QPoint(m_cell.right() + 1, popup.top()), QPoint(popup.left() - 1, popup.bottom()))
        : QRect(QPoint(popup.right() + 1, popup.top()), QPoint(m_cell.left() - 1, popup.bottom()));
    return gap.isValid() && gap.contains(globalPosition);
}

void CharacterDetailsPopup::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    hide();
}

void CharacterDetailsPopup::followLink(const QString &link)
{
    if (link == QLatin1String(kFontsLink)) {
        hide();
        emit fontsWithCharacterRequested(m_details.codePoint);
        return;
    }
    if (const std::optional<char32_t> cp = CharacterDetails::linkTarget(link)) {
        hide();
        emit codePointActivated(*cp);
    }
}

QPoint CharacterDetailsPopup::placement(const QSize &popupSize, const QRect &cell,
                                        const QRect &available)
{
    int x = cell.right() + 1 + kGap;
    if (x + popupSize.width() > available.right() + 1)
        x = cell.left() - kGap - popupSize.width();
    // Where the popup is wider or taller than the screen, its top left stays visible.
    x = std::max(available.left(), std::min(x, available.right() + 1 - popupSize.width()));
    const int y = std::max(available.top(),
                           std::min(cell.top(), available.bottom() + 1 - popupSize.height()));
    return {x, y};
}

} // namespace lettrino
