/*
 * Turns typed text into a double by first dropping blanks, tabs and line feeds, so "1 2" reads as
 * 12, then choosing a radix or a decimal reader from the first two characters. The radix reader
 * accumulates digit by digit. The decimal reader copies the characters it accepts for
 * std::from_chars and tracks the order of magnitude itself, because an out-of-range result does
 * not say whether the number was too large or too small.
 */
#include "leadingnumber.h"

#include "common/failure.h"

#include <charconv>
#include <cmath>
#include <string>

namespace lettrino {

namespace {

bool isSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int digitValue(char16_t c, int radix)
{
    int v = -1;
    if (c >= u'0' && c <= u'9')
        v = c - u'0';
    else if (c >= u'a' && c <= u'f')
        v = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
        v = c - u'A' + 10;
    // A digit too large for the radix ends the number, so &O18 reads as 1.
    return v < radix ? v : -1;
}

double radixValue(const std::u16string &s, std::size_t pos, int radix)
{
    double value = 0;
    for (; pos < s.size(); ++pos) {
        const int d = digitValue(s[pos], radix);
        if (d < 0)
            break;
        value = value * radix + d;
        if (std::isinf(value))
            throw OverflowFailure();
    }
    return value;
}

double decimalValue(const std::u16string &s)
{
    std::size_t pos = 0;
    std::string number; // ASCII copy of what is read, for an exact conversion
    bool negative = false;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-')) {
        negative = s[pos] == u'-';
        ++pos;
    }

    // Decimal order of magnitude of the first significant digit, to tell an overflow
    // from an underflow when the conversion is out of range.
    long long order = 0;
    bool significant = false;
    bool anyDigit = false;
    // Leading zeros leave order at 0, while 123 raises it to 3.
    for (; pos < s.size() && isDigit(s[pos]); ++pos) {
        anyDigit = true;
        if (s[pos] != u'0')
            significant = true;
        if (significant)
            ++order;
        number += char(s[pos]);
    }
    if (pos < s.size() && s[pos] == u'.') {
        number += '.';
        ++pos;
        for (; pos < s.size() && isDigit(s[pos]); ++pos) {
            anyDigit = true;
            // Zeros before the first significant digit lower the order: 0.05 gives -1.
            if (!significant && s[pos] == u'0')
                --order;
            else
                significant = true;
            number += char(s[pos]);
        }
    }
    if (!anyDigit)
        return 0.0;

    if (pos < s.size() && (s[pos] == u'e' || s[pos] == u'E')) {
        std::size_t epos = pos + 1;
        bool expNegative = false;
        if (epos < s.size() && (s[epos] == u'+' || s[epos] == u'-')) {
            expNegative = s[epos] == u'-';
            ++epos;
        }
        // An e without a digit after it is not an exponent, so 12e+ reads as 12.
        if (epos < s.size() && isDigit(s[epos])) {
            long long exponent = 0;
            number += expNegative ? "e-" : "e";
            std::string digits;
            for (; epos < s.size() && isDigit(s[epos]); ++epos) {
                // Saturate: anything past this is out of range either way.
                if (exponent < 1000000000LL)
                    exponent = exponent * 10 + (s[epos] - u'0');
                digits += char(s[epos]);
            }
            number += digits;
            order += expNegative ? -exponent : exponent;
        }
    }

    // With only zeros the exponent has no effect: 0e999 returns here, before its order of 999
    // could suggest an overflow.
    if (!significant)
        return negative ? -0.0 : 0.0;

    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    // 5e400 has order 401 and overflows; 0.001e-400 has order -402 and becomes zero.
    if (result.ec == std::errc::result_out_of_range) {
        if (order > 0)
            throw OverflowFailure();
        value = 0.0;
    } else if (result.ec != std::errc()) {
        return 0.0;
    }
    if (std::isinf(value))
        throw OverflowFailure();
    return negative ? -value : value;
}

} // namespace

double leadingNumericValue(const QString &text)
{
    std::u16string s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isSkipped(c))
            s += c.unicode();
    }

    // The prefix must come first: a sign before it, as in -&H10, leads to the decimal reader,
    // which stops at & and gives zero.
    if (s.size() >= 2 && s[0] == u'&') {
        if (s[1] == u'H' || s[1] == u'h')
            return radixValue(s, 2, 16);
        if (s[1] == u'O' || s[1] == u'o')
            return radixValue(s, 2, 8);
    }
    return decimalValue(s);
}

} // namespace lettrino
