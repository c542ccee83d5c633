/*
 * Limits Qt's own text drawing to ink that stays near the glyph origin. textDrawableByQt() gives
 * drawableByQt() first the face's head box and then the ink box of each glyph, so both meet one
 * limit, and a face box that fails saves the look at the glyphs.
 */
#include "glyphbounds.h"

#include <QByteArray>
#include <QFont>
#include <QPainterPath>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace lettrino {

bool GlyphBounds::drawableByQt(const QRectF &ink, double pixelSize)
{
    const double edges[] = {-ink.left(), ink.right(), -ink.top(), ink.bottom()};
    if (!std::all_of(std::begin(edges), std::end(edges), [](double e) { return std::isfinite(e); }))
        return false;
    // A face without a usable head table gives an empty box, which passes here and leaves the
    // decision to the glyphs.
    if (ink.width() <= 0 || ink.height() <= 0)
        return true;
    // The farthest side counts, not the width: at 11 pixels to the em the limit is 88, so ink from
    // -90 to 10 fails and ink from -50 to 50 passes.
    const double reach = *std::max_element(std::begin(edges), std::end(edges));
    return reach <= std::min(kMaxEms * pixelSize, kMaxPixels);
}

QRectF GlyphBounds::faceBoundingBox(const QRawFont &font)
{
    // head: unitsPerEm at byte 18, then after the two dates xMin, yMin, xMax, yMax at 36.
    const QByteArray head = font.fontTable("head");
    // The last field read, yMax, takes bytes 42 and 43.
    if (head.size() < 44)
        return {};
    const auto at = [&](int offset) {
        return qFromBigEndian<qint16>(reinterpret_cast<const uchar *>(head.constData()) + offset);
    };
    const int unitsPerEm = qFromBigEndian<quint16>(reinterpret_cast<const uchar *>(head.constData()) + 18);
    if (unitsPerEm == 0)
        return {};
    // With 2048 units to the em at 16 pixels, a yMax of 4096 becomes a top of -32.
    const double scale = font.pixelSize() / unitsPerEm;
    // The table's y runs up, the painter's down.
    return QRectF(QPointF(at(36) * scale, -at(42) * scale), QPointF(at(40) * scale, -at(38) * scale));
}

bool GlyphBounds::textDrawableByQt(const QFont &font, const QString &text)
{
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return true;
    const double pixelSize = raw.pixelSize();
    if (!drawableByQt(faceBoundingBox(raw), pixelSize))
        return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    return std::all_of(glyphs.begin(), glyphs.end(), [&](quint32 glyph) {
        return drawableByQt(inkOf(raw, glyph), pixelSize);
    });
}

QString GlyphBounds::cellReason()
{
    return QStringLiteral("字形远大于字号，超出可安全显示的范围，只显示格内的部分");
}

QString GlyphBounds::systemCutReason()
{
    return QStringLiteral("字形超出字体为 Windows 标明的上下界（usWinAscent、usWinDescent），"
                          "多数 Windows 程序会截去超出的部分；这里按轮廓完整显示");
}

QString GlyphBounds::sampleReason()
{
    return QStringLiteral("所选字体的字形远大于字号，超出可安全显示的范围，示例文字改用默认字体显示");
}

} // namespace lettrino
