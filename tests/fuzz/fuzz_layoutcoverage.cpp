// Reads fuzzed OpenType layout tables as the character grid does for every font it
// shows: a damaged or hostile font must give an answer of the stated size quickly,
// never a crash, a hang or a huge allocation.
#include "charmap/layoutcoverage.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Five tables, each taking a share of the input given by a leading length byte.
    QByteArray tables[5];
    std::size_t pos = 0;
    for (QByteArray &table : tables) {
        if (pos >= size)
            break;
        const std::size_t length = std::min<std::size_t>(std::size_t(data[pos]) * 16, size - pos - 1);
        table = QByteArray(reinterpret_cast<const char *>(data + pos + 1), qsizetype(length));
        pos += 1 + length;
    }
    const int glyphs = lettrino::LayoutCoverage::glyphCount(tables[3]);
    const int count = glyphs < 0 ? 300 : glyphs;
    const QBitArray changed
        = lettrino::LayoutCoverage::glyphsChangedAlone(tables[0], tables[1], tables[2], count);
    if (changed.size() != count)
        std::abort();
    lettrino::LayoutCoverage::hasSymbolCharacterMap(tables[4]);
    return 0;
}
