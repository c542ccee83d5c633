#include "charmap/characters/cellcoverage.h"

#include "charmap/unicode/unicodedata.h"
#include "common/facefile.h"

#include <QColor>
#include <QPalette>

#include <algorithm>

namespace lettrino {

namespace {

// The code points Qt's FreeType engine draws with the space glyph where the font has none.
bool drawnAsSpace(char32_t codePoint)
{
    return codePoint == 0x09 || codePoint == 0xA0;
}

} // namespace

CellCoverage::CellCoverage(const QFont &gridFont)
    : m_family(gridFont.family()), m_faceProblem(lettrino::faceProblem(unmergedFont(gridFont)))
{
    if (m_faceProblem.isEmpty())
        m_raw = QRawFont::fromFont(unmergedFont(gridFont));
    m_hasDottedCircle = hasGlyph(kDottedCircle);
}

bool CellCoverage::checkFace() const
{
    if (!m_faceProblem.isEmpty())
        return false;
    if (!m_raw.isValid())
        return true;
    m_faceProblem = faceFileProblem(m_family);
    if (m_faceProblem.isEmpty())
        return true;
    m_raw = QRawFont();
    m_pages.clear();
    return false;
}

QFont CellCoverage::unmergedFont(const QFont &font)
{
    QFont unmerged = font;
    unmerged.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return unmerged;
}

bool CellCoverage::hasGlyph(char32_t codePoint) const
{
    if (unicode::isSurrogate(codePoint) || codePoint > unicode::kLastCodePoint)
        return false;
    const char32_t pageBase = codePoint & ~char32_t(0xFF);
    auto page = m_pages.constFind(pageBase);
    if (page == m_pages.constEnd()) {
        // Nothing is read from a file written to since the font was chosen: neither the
        // character map nor the engine's answers.
        if (!checkFace())
            return false;
        page = m_pages.insert(pageBase, readPage(pageBase));
    }
    return (*page)[codePoint & 0xFF];
}

std::bitset<256> CellCoverage::readPage(char32_t pageBase) const
{
    std::bitset<256> covered;
    if (!m_raw.isValid())
        return covered;
    if (!m_cmapRead) {
        m_cmapRead = true;
        CmapSubtable subtable = CmapSubtable::Unicode;
        auto ranges = readCmap(m_raw.fontTable("cmap"), &subtable);
        // A symbol font's codes are not the code points the engine draws it at.
        if (ranges && subtable == CmapSubtable::Unicode)
            m_cmap = std::move(*ranges);
    }
    if (m_cmap) {
        // The ranges that reach into the page, from the first that ends in it.
        const char32_t pageLast = pageBase + 0xFF;
        auto range = std::lower_bound(m_cmap->cbegin(), m_cmap->cend(), pageBase,
                                      [](const auto &r, char32_t cp) { return r.second < cp; });
        for (; range != m_cmap->cend() && range->first <= pageLast; ++range) {
            for (char32_t cp = std::max(range->first, pageBase);
                 cp <= std::min(range->second, pageLast); ++cp)
                covered[cp - pageBase] = true;
        }
        return covered;
    }
    // supportsCharacter() rather than a glyph index: for a lone surrogate the index is the
    // one of U+FFFD (DejaVu Sans, Qt 6.4), which would call a surrogate covered.
    const QList<quint32> space = m_raw.glyphIndexesForString(QStringLiteral(" "));
    for (char32_t i = 0; i < 256; ++i) {
        const char32_t cp = pageBase + i;
        covered[i] = !unicode::isSurrogate(cp) && m_raw.supportsCharacter(uint(cp));
        if (covered[i] && drawnAsSpace(cp))
            covered[i] = m_raw.glyphIndexesForString(QString(QChar(char16_t(cp)))) != space;
    }
    return covered;
}

CellLook CellCoverage::look(char32_t codePoint) const
{
    CellLook look;
    look.shaded = !hasGlyph(codePoint);
    // Mc too: a spacing mark is visible alone, but it still belongs after a base, and
    // Unicode's charts put every combining mark on the circle. A mark the font lacks is
    // left alone, so that its missing-glyph form does not sit on a circle.
    look.dottedCircle = !look.shaded && m_hasDottedCircle && unicode::isCombiningMark(codePoint);
    return look;
}

QString CellCoverage::drawnText(char32_t codePoint) const
{
    QString text;
    if (look(codePoint).dottedCircle)
        text += QChar(char16_t(kDottedCircle));
    text += QString::fromUcs4(&codePoint, 1);
    return text;
}

PageCoverage CellCoverage::page(char32_t pageBase) const
{
    PageCoverage page;
    page.faceProblem = m_faceProblem;
    for (char32_t cp = pageBase; cp < pageBase + 0x100; ++cp) {
        if (hasGlyph(cp))
            ++page.covered;
        const QString block = unicode::blockName(cp);
        if (!block.isEmpty() && (page.blocks.isEmpty() || page.blocks.constLast() != block))
            page.blocks << block;
    }
    return page;
}

QString PageCoverage::tooltip() const
{
    QString text = QStringLiteral("本页 256 个码位中，此字体有 %1 个字形").arg(covered);
    if (!faceProblem.isEmpty())
        text = faceProblem + QLatin1Char('\n') + text;
    if (!blocks.isEmpty())
        text += QStringLiteral("\n区块：") + blocks.join(QStringLiteral("、"));
    return text;
}

QColor CellCoverage::shadedBackground(const QPalette &palette)
{
    // A fifth of the way from the base colour to the text colour: visibly set apart on a
    // light and on a dark palette alike, and the text stays readable on it.
    const QColor base = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const auto mix = [](float a, float b) { return a + (b - a) * 0.2f; };
    return QColor::fromRgbF(mix(base.redF(), text.redF()), mix(base.greenF(), text.greenF()),
                            mix(base.blueF(), text.blueF()));
}

} // namespace lettrino
