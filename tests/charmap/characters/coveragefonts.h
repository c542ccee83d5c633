#pragma once

// The fonts make_coverage_fonts.py builds. Both have ASCII letters, the space, U+4E00,
// U+1F600, U+E000, U+0301 (Mn), U+20DD (Me) and U+0903 (Mc); only the first has U+25CC.
// Neither has U+4E01, U+0300, controls or anything else.

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace lettrino::test {

inline const QString kCoverageFamily = QStringLiteral("Lettrino Coverage");
inline const QString kNoCircleFamily = QStringLiteral("Lettrino Coverage No Circle");

// Registers both fonts with the application; false when one cannot be read.
inline bool loadCoverageFonts()
{
    const QString dir = QStringLiteral(LETTRINO_COVERAGE_FONT_DIR);
    return QFontDatabase::addApplicationFont(dir + QStringLiteral("/LettrinoCoverage.ttf")) >= 0
        && QFontDatabase::addApplicationFont(dir + QStringLiteral("/LettrinoCoverageNoCircle.ttf")) >= 0;
}

inline QFont coverageFont(const QString &family = kCoverageFamily)
{
    QFont font(family);
    font.setPointSize(12);
    return font;
}

} // namespace lettrino::test
