#pragma once

#include "common/failure.h"

#include <cmath>
#include <cstdint>

// Whole-number arithmetic of the program is signed 32-bit with overflow detection:
// an overflow is a failure, never a wrap-around.
namespace lettrino::checked {

inline std::int32_t add(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r))
        throw OverflowFailure();
    return r;
}

inline std::int32_t sub(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r))
        throw OverflowFailure();
    return r;
}

inline std::int32_t mul(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r))
        throw OverflowFailure();
    return r;
}

// Nearest whole number, halves going to the even neighbour (169.5 -> 170, 168.5 -> 168),
// independent of the floating-point environment's rounding mode.
inline double roundHalfEven(double x)
{
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// A floating value converted to a whole number: rounded half to even; NaN, infinities
// and results outside the 32-bit range are overflows.
inline std::int32_t toInt32(double x)
{
    if (!std::isfinite(x))
        throw OverflowFailure();
    const double r = roundHalfEven(x);
    if (r < -2147483648.0 || r > 2147483647.0)
        throw OverflowFailure();
    return static_cast<std::int32_t>(r);
}

} // namespace lettrino::checked
