#include "charmap/characters/cellcoverage.h"

#include "charmap/unicode/unicodedata.h"

#include <QColor>
#include <QPalette>

namespace lettrino {

CellCoverage::CellCoverage(const QFont &gridFont) : m_raw(QRawFont::fromFont(unmergedFont(gridFont)))
{
    m_hasDottedCircle = hasGlyph(kDottedCircle);
}

QFont CellCoverage::unmergedFont(const QFont &font)
{
    QFont unmerged = font;
    unmerged.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    return unmerged;
}

bool CellCoverage::hasGlyph(char32_t codePoint) const
{
    // supportsCharacter() rather than a glyph index: for a lone surrogate the index is the
    // one of U+FFFD (DejaVu Sans, Qt 6.4), which would call a surrogate covered.
    if (unicode::isSurrogate(codePoint) || codePoint > unicode::kLastCodePoint)
        return false;
    return m_raw.isValid() && m_raw.supportsCharacter(uint(codePoint));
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
