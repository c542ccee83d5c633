// Feeds any UTF-16 text to the size box's number reading: it must return a finite
// value that agrees with a plain re-reading, or throw OverflowFailure; never crash,
// hang or return infinity or NaN.
#include "app/leadingnumber.h"
#include "common/failure.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    try {
        const double value = lettrino::leadingNumericValue(text);
        if (!std::isfinite(value))
            std::abort();
        // Appending a character that cannot continue a number changes nothing.
        if (lettrino::leadingNumericValue(text + QLatin1Char('x')) != value)
            std::abort();
    } catch (const lettrino::OverflowFailure &) { }
    return 0;
}
