#include "celltextpainter.h"

#include "layoutcoverage.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRect>
#include <QString>

#include <cmath>

namespace lettrino {

namespace {

struct Range
{
    char32_t first;
    char32_t last;
};

// Characters that shaping hides or replaces (Unicode's default-ignorable code points),
// U+2011, for which shaping borrows the hyphen when the font lacks it, and U+FFFC, where
// text layout leaves room for an object instead of drawing.
constexpr Range kNotPlain[] = {
    {0x00AD, 0x00AD}, {0x034F, 0x034F},   {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x200B, 0x200F},   {0x2011, 0x2011},   {0x202A, 0x202E},   {0x2060, 0x206F},
    {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},
    {0xFFFC, 0xFFFC}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

constexpr char32_t kFirstHangulSyllable = 0xAC00;
constexpr char32_t kLastHangulSyllable = 0xD7A3;

// Scripts that shaping treats with no rules of their own: no reordering, joining forms,
// syllable analysis or inserted glyphs, and decomposition only of a character the font
// lacks.
bool hasPlainShaping(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Unknown:
    case QChar::Script_Inherited:
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Armenian:
    case QChar::Script_Georgian:
    case QChar::Script_Ethiopic:
    case QChar::Script_Cherokee:
    case QChar::Script_CanadianAboriginal:
    case QChar::Script_Ogham:
    case QChar::Script_Runic:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Han:
    case QChar::Script_Yi:
    case QChar::Script_OldItalic:
    case QChar::Script_Gothic:
    case QChar::Script_Deseret:
    case QChar::Script_Braille:
    case QChar::Script_Cypriot:
    case QChar::Script_LinearA:
    case QChar::Script_LinearB:
    case QChar::Script_Osmanya:
    case QChar::Script_Shavian:
    case QChar::Script_Ugaritic:
    case QChar::Script_Coptic:
    case QChar::Script_Glagolitic:
    case QChar::Script_OldPersian:
    case QChar::Script_Cuneiform:
    case QChar::Script_Vai:
    case QChar::Script_Lisu:
    case QChar::Script_Bamum:
    case QChar::Script_Tangut:
    case QChar::Script_Nushu:
        return true;
    default:
        return false;
    }
}

// Text layout places glyphs in 1/64 pixel units, dropping the rest of a position.
qreal toLayoutUnits(qreal value)
{
    return qreal(int(value * 64)) / 64;
}

bool isWhole(qreal value)
{
    return value == std::floor(value);
}

// The alignments that text layout handles with a plain offset in a left-to-right line.
bool isSimpleAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    const Qt::Alignment vertical = alignment & Qt::AlignVertical_Mask;
    return (horizontal == 0 || horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight
            || horizontal == Qt::AlignHCenter)
        && (vertical == 0 || vertical == Qt::AlignTop || vertical == Qt::AlignBottom
            || vertical == Qt::AlignVCenter);
}

qreal horizontalOffset(const QRect &rect, Qt::Alignment alignment, qreal width)
{
    if (alignment & Qt::AlignRight)
        return rect.width() - width;
    if (alignment & Qt::AlignHCenter)
        return (rect.width() - width) / 2;
    return 0;
}

qreal verticalOffset(const QRect &rect, Qt::Alignment alignment, qreal height)
{
    if (alignment & Qt::AlignBottom)
        return rect.height() - height;
    if (alignment & Qt::AlignVCenter)
        return (rect.height() - height) / 2;
    return 0;
}

} // namespace

bool CellTextPainter::isPlainCharacter(char32_t character)
{
    if (character > 0x10FFFF)
        return false;
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
        return false;
    default:
        break;
    }
    for (const Range &range : kNotPlain) {
        if (character >= range.first && character <= range.last)
            return false;
    }
    // Hangul shaping keeps a syllable that the font has as it is; only jamo, and syllables
    // the font lacks, are taken apart.
    if (character >= kFirstHangulSyllable && character <= kLastHangulSyllable)
        return true;
    return hasPlainShaping(QChar::script(character));
}

void CellTextPainter::prepareFor(const QFont &font, const QPaintDevice *device)
{
    const int dpi = device ? device->logicalDpiY() : 0;
    if (m_prepared && dpi == m_dpi && font == m_font)
        return;
    m_prepared = true;
    m_font = font;
    m_dpi = dpi;
    // The font as a painter on the device draws it.
    m_deviceFont = device ? QFont(font, device) : font;
    m_rounding = AdvanceRounding::Unknown;
    m_glyphMetrics.clear();
    m_rawFont = QRawFont::fromFont(m_deviceFont);
    m_metrics.emplace(m_deviceFont);
    m_usable = false;
    if (!m_rawFont.isValid())
        return;
    // Fonts with tables of other shaping systems, or with a symbol character map, are
    // shaped in ways the layout tables do not show.
    for (const char *table : {"morx", "mort", "kerx", "trak", "Silf"}) {
        if (!m_rawFont.fontTable(table).isEmpty())
            return;
    }
    if (LayoutCoverage::hasSymbolCharacterMap(m_rawFont.fontTable("cmap")))
        return;
    const int glyphs = LayoutCoverage::glyphCount(m_rawFont.fontTable("maxp"));
    if (glyphs <= 0)
        return;
    m_changedAlone = LayoutCoverage::glyphsChangedAlone(m_rawFont.fontTable("GSUB"),
                                                        m_rawFont.fontTable("GPOS"),
                                                        m_rawFont.fontTable("GDEF"), glyphs);
    m_ascent = m_rawFont.ascent();
    m_descent = m_rawFont.descent();
    m_usable = true;
}

std::optional<CellTextPainter::Glyph> CellTextPainter::glyphFor(const QString &text)
{
    if (!m_usable)
        return std::nullopt;
    char32_t character;
    if (text.size() == 1 && !text.at(0).isSurrogate())
        character = text.at(0).unicode();
    else if (text.size() == 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        character = QChar::surrogateToUcs4(text.at(0), text.at(1));
    else
        return std::nullopt;
    // A strong right-to-left character would turn a line of automatic direction around.
    if (!isPlainCharacter(character) || QChar::direction(character) == QChar::DirR
        || QChar::direction(character) == QChar::DirAL)
        return std::nullopt;

    Glyph glyph;
    quint32 indexes[2] = {};
    int count = 2;
    if (!m_rawFont.glyphIndexesForChars(text.constData(), int(text.size()), indexes, &count)
        || count != 1)
        return std::nullopt;
    glyph.index = indexes[0];
    if (glyph.index >= quint32(m_changedAlone.size()) || m_changedAlone.testBit(int(glyph.index)))
        return std::nullopt;
    // Shaping puts a missing character together from the parts it decomposes into.
    if (glyph.index == 0 && QChar::decompositionTag(character) == QChar::Canonical)
        return std::nullopt;

    auto found = m_glyphMetrics.find(glyph.index);
    if (found == m_glyphMetrics.end()) {
        GlyphMetrics metrics;
        QPointF advance;
        if (!m_rawFont.advancesForGlyphIndexes(&glyph.index, &advance, 1))
            return std::nullopt;
        metrics.advance = advance.x();
        // Text layout rounds advances for fonts that it cannot place at fractions of a
        // pixel; learn which from the first fractional advance.
        if (!isWhole(metrics.advance)) {
            if (m_rounding == AdvanceRounding::Unknown) {
                const qreal laidOut = m_metrics->horizontalAdvance(text);
                if (laidOut == metrics.advance) {
                    m_rounding = AdvanceRounding::Exact;
                } else if (laidOut == std::round(metrics.advance)) {
                    m_rounding = AdvanceRounding::Rounded;
                } else {
                    m_usable = false;
                    return std::nullopt;
                }
            }
            if (m_rounding == AdvanceRounding::Rounded)
                metrics.advance = std::round(metrics.advance);
        }
        const QRectF ink = m_rawFont.boundingRect(glyph.index);
        metrics.inkRight = ink.x() + ink.width();
        metrics.rawAdvance = advance.x();
        found = m_glyphMetrics.insert(glyph.index, metrics);
    }
    GlyphMetrics &metrics = *found;
    glyph.advance = metrics.advance;
    // Text layout takes the right bearing from the advance in the glyph's own metrics,
    // which only the font metrics tell, and only for a character of the first plane. For
    // the others, that advance lies within a pixel of the raw font's.
    if (!metrics.overhang && text.size() == 1)
        metrics.overhang = std::max<qreal>(0, -m_metrics->rightBearing(text.at(0)));
    if (metrics.overhang) {
        glyph.leastOverhang = glyph.mostOverhang = *metrics.overhang;
    } else {
        glyph.leastOverhang
            = std::max<qreal>(0, metrics.inkRight - std::ceil(metrics.rawAdvance) - 1);
        glyph.mostOverhang
            = std::max<qreal>(0, metrics.inkRight - std::floor(metrics.rawAdvance) + 1);
    }
    return glyph;
}

// A right-to-left line, or a scaled or fractionally shifted device (a high-density
// screen, a printer) places glyphs by rules of its own.
bool CellTextPainter::isPlainDevice(const QPainter &painter)
{
    if (painter.layoutDirection() == Qt::RightToLeft)
        return false;
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate && isWhole(transform.dx())
        && isWhole(transform.dy());
}

std::optional<CellTextPainter::Plan> CellTextPainter::planFor(const QPainter &painter,
                                                              const QFont &font, const QRect &rect,
                                                              Qt::Alignment alignment,
                                                              const QString &text)
{
    if (!isSimpleAlignment(alignment) || !isPlainDevice(painter))
        return std::nullopt;
    prepareFor(font, painter.device());
    const std::optional<Glyph> glyph = glyphFor(text);
    if (!glyph)
        return std::nullopt;
    const std::optional<bool> clip = clipsTo(rect, alignment, *glyph);
    if (!clip)
        return std::nullopt;
    return Plan {*glyph, *clip};
}

bool CellTextPainter::drawsAsGlyph(const QPainter &painter, const QFont &font, const QRect &rect,
                                   Qt::Alignment alignment, const QString &text)
{
    return planFor(painter, font, rect, alignment, text).has_value();
}

void CellTextPainter::paint(QPainter &painter, const QFont &font, const QColor &color,
                            const QRect &rect, Qt::Alignment alignment, const QString &text)
{
    if (const std::optional<Plan> plan = planFor(painter, font, rect, alignment, text)) {
        // Glyphs are filled with the pen; the painter's font plays no part.
        const QPen previous = painter.pen();
        const bool repen = previous.style() != Qt::SolidLine
            || previous.brush().style() != Qt::SolidPattern || previous.color() != color;
        if (repen)
            painter.setPen(color);
        drawGlyph(painter, rect, alignment, plan->glyph, plan->clip);
        if (repen)
            painter.setPen(previous);
        return;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, text);
    painter.restore();
}

// The offsets, clip and decorations below are those that drawText() gives one line of
// one glyph. The line is clipped to the rectangle when its whole width, ink included,
// does not fit; nullopt when the glyph's bounds leave that open.
std::optional<bool> CellTextPainter::clipsTo(const QRect &rect, Qt::Alignment alignment,
                                             const Glyph &glyph) const
{
    const qreal height = m_ascent + m_descent;
    const qreal top = rect.y() + verticalOffset(rect, alignment, height);
    const auto clips = [&](qreal overhang) {
        const qreal width = glyph.advance + overhang;
        return !QRectF(rect).contains(
            QRectF(rect.x() + horizontalOffset(rect, alignment, width), top, width, height));
    };
    const bool least = clips(glyph.leastOverhang);
    if (least != clips(glyph.mostOverhang))
        return std::nullopt;
    return least;
}

void CellTextPainter::drawGlyph(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                                const Glyph &glyph, bool clip) const
{
    const qreal width = glyph.advance;
    const QPointF origin(
        toLayoutUnits(rect.x() + horizontalOffset(rect, alignment, width)),
        toLayoutUnits(rect.y() + verticalOffset(rect, alignment, m_ascent + m_descent)) + m_ascent);
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }

    const QPointF position(0, 0);
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setRawData(&glyph.index, &position, 1);
    painter.drawGlyphRun(origin, run);

    if (m_font.underline() || m_font.strikeOut()) {
        const QPen textPen = painter.pen();
        QPen pen = textPen;
        pen.setStyle(Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        pen.setWidthF(m_rawFont.lineThickness());
        const QLineF line(std::floor(origin.x()), origin.y(), std::floor(origin.x() + width),
                          origin.y());
        if (m_font.underline()) {
            // Below the text, but within the descent.
            const qreal underlineOffset = m_rawFont.underlinePosition();
            qreal offset = std::ceil(underlineOffset) + 0.5;
            if (underlineOffset <= m_descent)
                offset = std::min(offset, m_descent - 0.5);
            painter.setPen(pen);
            painter.drawLine(line.translated(0, offset));
        }
        if (m_font.strikeOut()) {
            painter.setPen(pen);
            painter.drawLine(line.translated(0, -m_ascent / 3));
        }
        painter.setPen(textPen);
    }

    if (clip)
        painter.restore();
}

} // namespace lettrino
