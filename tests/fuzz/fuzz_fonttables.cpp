// The font table readers on bytes from the fuzzer, each reader given the same bytes as its
// table. They must end, read nothing past the table and keep every range they return in
// the code space and sorted.
#include "charmap/fontinfo/fonttables.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace lettrino::fontinfo;
    const QByteArray table(reinterpret_cast<const char *>(data), qsizetype(size));
    readNameTable(table);
    readOs2(table);
    readHead(table);
    readHhea(table);
    readGlyphCount(table);
    readAxes(table);
    readFeatureTags(table);
    if (const auto ranges = readCmap(table)) {
        char32_t previous = 0;
        bool first = true;
        for (const auto &range : *ranges) {
            if (range.first > range.second || range.second > 0x10FFFF
                || (!first && range.first <= previous)
                || (range.first <= 0xDFFF && range.second >= 0xD800))
                std::abort();
            previous = range.second;
            first = false;
        }
    }
    return 0;
}
