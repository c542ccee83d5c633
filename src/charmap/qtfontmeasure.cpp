#include "qtfontmeasure.h"

#include "common/failure.h"
#include "common/installedface.h"

#include <QFontMetrics>

#include <cmath>

namespace lettrino {

QtFontMeasure::QtFontMeasure() : m_font(designedFont(QStringLiteral("Tahoma"), 9))
{
    // The widest character of the font itself, not of fonts merged in for missing glyphs.
    m_font.setStyleStrategy(QFont::NoFontMerging);
}

void QtFontMeasure::setFontName(const QString &face)
{
    m_font.setFamily(face);
}

void QtFontMeasure::setFontSize(float points)
{
    if (!std::isfinite(points) || points <= 0.0f)
        throw Failure("字号无效");
    m_font.setPointSizeF(points);
}

std::int32_t QtFontMeasure::maxCharWidthPixels()
{
    return QFontMetrics(m_font).maxWidth();
}

} // namespace lettrino
