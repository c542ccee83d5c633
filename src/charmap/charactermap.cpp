/*
 * Fills a 17 by 17 grid with headings and one page of 256 code points, and fits its character
 * columns to the grid's width. navigate() and showPageOf() set PageBase first and then call
 * SetUpType(), which derives the caption and the cells from it. SizeRows() runs apart from that
 * path: it works from the grid's font and width, and guards its steps one by one so that a failing
 * step leaves an earlier value in use.
 */
#include "charactermap.h"

#include "charmaplog.h"
#include "fontmeasure.h"
#include "gridcontrol.h"

#include "common/checked.h"
#include "common/failure.h"
#include "common/guarded.h"
#include "common/skiplog.h"

#include <exception>

namespace lettrino {

namespace {

// SizeRows() subtracts the same 300 as a literal before sharing out the width, so the two must
// change together.
constexpr std::int32_t kHeadingColumnWidth = 300;
constexpr std::int32_t kGridLines = 17;
constexpr std::int16_t kCentred = 4;

// The value indexes the literal directly, so it must be 0 to 15.
QString hexDigit(int value)
{
    return QString(QChar(u"0123456789ABCDEF"[value]));
}

} // namespace

// The grid and the measure are kept by reference and must outlive this object. Nothing is shown
// until a method that rebuilds the grid is called.
CharacterMap::CharacterMap(GridControl &grid, FontMeasure &measure, LabelSetter setLabel,
                           TwipsPerPixel twipsPerPixelX)
    : m_grid(grid),
      m_measure(measure),
      m_setLabel(std::move(setLabel)),
      m_twipsPerPixelX(std::move(twipsPerPixelX))
{ }

void CharacterMap::navigate(PageModel::Step step)
{
    PageBase = PageModel::step(PageBase, step);
    SetUpType();
}

void CharacterMap::showPageOf(std::int32_t codePoint)
{
    if (codePoint < 0 || codePoint >= PageModel::kCodeSpace)
        throw Failure("这个值超出了 Unicode 的码位范围");
    if (codePoint >= PageModel::kSurrogateFirst && codePoint <= PageModel::kSurrogateLast)
        throw Failure("代理码位不是字符，没有可以转到的页");
    // The page holding a scalar value keeps every invariant of PageBase.
    PageBase = codePoint - codePoint % PageModel::kPageSize;
    SetUpType();
}

QString CharacterMap::pageLabel(std::int32_t pageBase)
{
    return QStringLiteral("U+") + QString::number(pageBase, 16).toUpper();
}

void CharacterMap::SetUpType()
{
    using namespace checked;

    m_setLabel(pageLabel(PageBase));

    m_grid.Clear();
    m_grid.setRows(kGridLines);
    m_grid.setCols(kGridLines);
    m_grid.setColWidth(0, kHeadingColumnWidth);
    m_grid.setColAlignment(kCentred);

    for (int i = 0; i <= 15; ++i) {
        m_grid.setTextMatrix(0, i + 1, hexDigit(i));
        m_grid.setTextMatrix(i + 1, 0, hexDigit(i));
    }

    // Cell (i + 1, j + 1) holds PageBase + 16i + j: its row heading is the code point's
    // next-to-last hexadecimal digit, its column heading the last.
    for (std::int32_t i = 0; i <= 15; ++i) {
        for (std::int32_t j = 0; j <= 15; ++j) {
            // On page 0x4E00, i = 2 and j = 13 give 0x4E00 + 32 + 13 = 0x4E2D, in cell (3, 14).
            const std::int32_t codePoint = add(PageBase, add(mul(16, i), j));
            m_grid.setCodePoint(add(i, 1), add(j, 1), char32_t(codePoint));
        }
    }
}

void CharacterMap::SizeRows()
{
    // Stays 0 when the share below fails, which lets any positive minimum win.
    std::int32_t w = 0;

    guarded(skipped(lcCharmap, "SizeRows: the grid font's name"),
            [&] { m_measure.setFontName(m_grid.FontName()); });
    guarded(skipped(lcCharmap, "SizeRows: the grid font's size"),
            [&] { m_measure.setFontSize(m_grid.FontSize()); });
    // A failed measurement keeps the last successful one (0 before the first).
    guarded(skipped(lcCharmap, "SizeRows: measuring the widest character"),
            [&] { m_tmMaxCharWidth = m_measure.maxCharWidthPixels(); });
    // The divisor is 17, not 16: the heading column's share is left over.
    guarded(skipped(lcCharmap, "SizeRows: the columns' share of the grid width"), [&] {
        // A width of 5400 gives (5400 - 300) / 17 = 300 for each column.
        const float quotient = (m_grid.Width() - 300.0f) / 17.0f;
        w = checked::toInt32(quotient);
    });

    bool takeMinimum = true; // a failing comparison lets the minimum be taken
    guarded(skipped(lcCharmap, "SizeRows: comparing with the widest character"), [&] {
        const double minimum = static_cast<double>(m_tmMaxCharWidth) * m_twipsPerPixelX();
        // A NaN would make the comparison below false and keep w, so it is turned into a failure,
        // which leaves takeMinimum true.
        if (!std::isfinite(minimum))
            throw OverflowFailure();
        takeMinimum = w < minimum;
    });
    if (takeMinimum) {
        guarded(skipped(lcCharmap, "SizeRows: the widest character's width"), [&] {
            // If this fails too, w keeps the share computed above, or 0.
            w = checked::toInt32(static_cast<double>(m_tmMaxCharWidth) * m_twipsPerPixelX());
        });
    }

    // Column 0 is left out because SetUpType() gives it a fixed width.
    for (std::int32_t column = 1; column <= 16; ++column)
        guarded(skipped(lcCharmap, "SizeRows: a column's width"),
                [&] { m_grid.setColWidth(column, w); });
}

} // namespace lettrino
