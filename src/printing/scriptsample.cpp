#include "scriptsample.h"

#include "charmap/unicode/unicodedata.h"

#include <algorithm>

namespace lettrino {

namespace {

bool covers(const QList<CodePointRange> &map, char32_t codePoint)
{
    const auto range = std::upper_bound(
        map.cbegin(), map.cend(), codePoint,
        [](char32_t cp, const CodePointRange &r) { return cp < r.first; });
    return range != map.cbegin() && codePoint <= std::prev(range)->last;
}

// A character that shows on paper by itself or on the one before it: a private-use one
// too, which the font itself gives a glyph.
bool isPrintable(char32_t codePoint)
{
    return unicode::isGraphic(codePoint)
        || unicode::generalCategory(codePoint) == QChar::Other_PrivateUse;
}

// Calls visit(block name, code point) for every printable code point of the map beyond
// Basic Latin that lies in a block, in code point order, until visit returns false.
template<typename Visit>
void forEachBeyondAscii(const QList<CodePointRange> &map, Visit visit)
{
    for (const CodePointRange &range : map) {
        const char32_t last = std::min(range.last, unicode::kLastCodePoint);
        for (char32_t cp = std::max(range.first, char32_t(0x80)); cp <= last; ++cp) {
            const QLatin1String block = unicode::blockName(cp);
            if (!block.isEmpty() && isPrintable(cp) && !visit(block, cp))
                return;
        }
    }
}

} // namespace

QString chineseSample()
{
    // Everyday characters of the standard list, few of them twice, with the two commonest
    // marks of punctuation.
    return QStringLiteral("清晨阳光照进小村庄，孩子们背起书包跑过田野，老人坐在门口笑说今年收成真好。");
}

QString scriptSample(const QList<CodePointRange> &characterMap, int maxCharacters)
{
    const QString sentence = chineseSample();
    const QList<uint> sentenceCodePoints = sentence.toUcs4();
    if (std::all_of(sentenceCodePoints.cbegin(), sentenceCodePoints.cend(),
                    [&](uint cp) { return covers(characterMap, cp); }))
        return sentence;

    // Blocks are runs of code points, so each one's code points come one after another.
    QLatin1String largest;
    int largestCount = 0;
    QLatin1String current;
    int currentCount = 0;
    forEachBeyondAscii(characterMap, [&](QLatin1String block, char32_t) {
        if (block != current) {
            current = block;
            currentCount = 0;
        }
        if (++currentCount > largestCount) {
            largest = current;
            largestCount = currentCount;
        }
        return true;
    });
    QString text;
    if (largestCount == 0)
        return text;
    int taken = 0;
    forEachBeyondAscii(characterMap, [&](QLatin1String block, char32_t cp) {
        if (block != largest)
            return taken == 0;
        if (taken == maxCharacters)
            return false;
        text += QString::fromUcs4(&cp, 1);
        ++taken;
        return true;
    });
    return text;
}

} // namespace lettrino
