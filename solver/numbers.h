#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>

// Reading, rounding and writing of the numbers of one calculation, and the calculation
// itself. Plain C++ on UTF-16 texts, so that it can be tested and fuzzed without Qt; the
// words the window shows are the calculate command's, not this code's.
// Every failing step throws app::RuntimeError (see app/runtime_error.h).
namespace solver {

// Lenient reading of a coefficient as typed: leading ASCII blanks, a sign (+, - or U+2212),
// digits with one '.' or ',' whatever the locale, or the user's own `separator` when it is
// another character (U+066B in Arabic locales), an exponent; the rest is ignored.
// No number at the start reads 0. Throws app::errors::overflow() beyond the double range.
[[nodiscard]] double readNumber(std::u16string_view text, char16_t separator = u'.');

// A computed root and a bound on its distance from the root of the coefficients as typed.
struct Root
{
    double value = 0;
    double bound = 0;
};

// Rounds to `places` decimals (0..15), ties away from zero, and returns the double nearest
// to the result. The shortest decimal text of the value is rounded, except that a value
// within `bound` of a tie counts as that tie.
[[nodiscard]] double roundTo(double value, int places, double bound = 0);

// How wide a line of text is, in any unit; the width a line has in the same unit.
using TextWidth = std::function<int(std::u16string_view)>;
struct Room
{
    int width = std::numeric_limits<int>::max();
    TextWidth measure; // empty: every text fits
};

// The prefix followed at once by the root rounded to two places: no trailing zeros, no
// group separators, "0" for any zero, exponent form ("1,5E+20") from 10^15 on. A line too
// wide for `room` shows fewer digits, rounded from the root: fewer decimals first, then
// exponent form with fewer digits; when not even one digit fits, the narrowest form.
// Throws app::errors::overflow() for a value that is not finite.
[[nodiscard]] std::u16string numberText(std::u16string_view prefix, Root root,
                                        char16_t decimalSeparator, const Room &room = {});

// What a·x² + b·x + c = 0 has for an answer. x1 is the root with the plus sign before the
// square root and x2 the other (equal for a double root); a linear equation's root is x1.
struct Answer
{
    enum class Kind { TwoRoots, NoRealRoots, LinearRoot, NoRoot, AnyX };
    Kind kind = Kind::AnyX;
    Root x1;
    Root x2;
};

// Solves from the coefficients as read. The roots are not rounded.
// Throws app::errors::overflow() at the first step whose result is not finite.
[[nodiscard]] Answer solve(double a, double b, double c);

} // namespace solver
