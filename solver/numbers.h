#pragma once

#include <string>
#include <string_view>

// Reading, rounding and writing of the numbers of one calculation, and the calculation
// itself. Plain C++ on UTF-16 texts, so that it can be tested and fuzzed without Qt.
// Every failing step throws app::RuntimeError (see app/runtime_error.h).
namespace solver {

// Lenient reading of a coefficient as typed: leading ASCII blanks, a sign (+, - or U+2212),
// digits with one '.' or ',' whatever the locale, an exponent; the rest is ignored.
// No number at the start reads 0. Throws app::errors::overflow() beyond the double range.
[[nodiscard]] double readNumber(std::u16string_view text);

// Rounds the shortest decimal text of `value` to `places` decimals (0..15), ties away
// from zero, and returns the double nearest to the result.
[[nodiscard]] double roundTo(double value, int places);

// The prefix followed at once by the number: at most two decimals, no trailing zeros,
// "0" for any zero, exponent form ("1,5E+20") from 10^15 on.
// Throws app::errors::overflow() for a value that is not finite.
[[nodiscard]] std::u16string numberText(std::u16string_view prefix, double value,
                                        char16_t decimalSeparator);

struct ResultLines
{
    std::u16string first;
    std::u16string second;
};

// The two result lines of a·x² + b·x + c = 0 from the coefficients as read.
// Throws app::errors::overflow() at the first step whose result is not finite.
[[nodiscard]] ResultLines resultLines(double a, double b, double c, char16_t decimalSeparator);

} // namespace solver
