#include "solver/numbers.h"

#include "app/runtime_error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>
#include <utility>

namespace solver {
namespace {

// 0.d1d2…dn × 10^pointPos with d1 and dn not zero; no digits at all is a zero of that sign.
struct Decimal
{
    bool negative = false;
    std::string digits;
    long long pointPos = 0;
};

// Past these powers a decimal is out of the double range whatever its digits:
// 0.1 × 10^310 is above DBL_MAX, 10^-330 below half the smallest subnormal.
constexpr long long OverflowPower = 310;
constexpr long long UnderflowPower = -330;
// Exponent digits saturate here: far past both limits even after a text of any length
// that fits in memory has moved the point.
constexpr long long ExponentCap = 1'000'000'000'000'000;

constexpr double Epsilon = std::numeric_limits<double>::epsilon(); // 2^-52
// The unit roundoff: the largest relative error of one rounding to nearest.
constexpr double Unit = Epsilon / 2;
// The largest error of reading a decimal that underflows (half the smallest subnormal,
// rounded up).
constexpr double Smallest = std::numeric_limits<double>::denorm_min();

constexpr bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

constexpr bool isBlank(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

constexpr bool isSign(char16_t c)
{
    return c == u'+' || c == u'-' || c == u'\u2212';
}

constexpr bool isSeparator(char16_t c, char16_t own)
{
    return c == u'.' || c == u',' || c == own;
}

void dropTrailingZeros(std::string &digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

// The double nearest to `d`. Conversion goes through from_chars, which unlike strtod does
// not follow the process locale (Qt sets the user's, with its decimal comma).
double nearestDouble(const Decimal &d)
{
    const double zero = d.negative ? -0.0 : 0.0;
    if (d.digits.empty() || d.pointPos < UnderflowPower)
        return zero;
    if (d.pointPos > OverflowPower)
        throw app::errors::overflow();

    std::string text;
    text.reserve(d.digits.size() + 16);
    if (d.negative)
        text += '-';
    text += "0.";
    text += d.digits;
    text += 'e';
    text += std::to_string(d.pointPos);

    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (d.pointPos > 0)
            throw app::errors::overflow();
        return zero;
    }
    if (result.ec != std::errc{} || !std::isfinite(value))
        throw app::errors::overflow();
    return value;
}

// The power of ten of an exponent part ("e-12") at the start of `rest`; 0 if there is
// none, as in "2e" or "2e+".
long long readExponent(std::u16string_view rest)
{
    if (rest.size() < 2 || (rest[0] != u'e' && rest[0] != u'E'))
        return 0;
    std::size_t i = 1;
    bool negative = false;
    if (isSign(rest[i])) {
        negative = rest[i] != u'+';
        ++i;
    }
    long long exponent = 0;
    for (; i < rest.size() && isAsciiDigit(rest[i]); ++i)
        exponent = std::min(exponent * 10 + (rest[i] - u'0'), ExponentCap);
    return negative ? -exponent : exponent;
}

// The shortest decimal that reads back as `value` (finite).
Decimal shortestDecimal(double value)
{
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::scientific);
    // "-d.ddde-XX"
    Decimal d;
    const char *p = buffer.data();
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    // "d.ddd" or "d" before the exponent
    const char *mantissaEnd = std::find(p, static_cast<const char *>(result.ptr), 'e');
    d.digits.reserve(static_cast<std::size_t>(mantissaEnd - p));
    d.digits += *p;
    if (mantissaEnd - p > 2)
        d.digits.append(p + 2, mantissaEnd);
    p = mantissaEnd + 1;
    if (*p == '+')
        ++p; // from_chars takes '-' only
    int exponent = 0;
    std::from_chars(p, result.ptr, exponent);
    d.pointPos = exponent + 1;
    dropTrailingZeros(d.digits);
    return d;
}

// Rounds to `places` decimals, ties away from zero; false if there was nothing to round.
bool roundDecimal(Decimal &d, int places)
{
    const long long kept = d.pointPos + places;
    if (kept >= static_cast<long long>(d.digits.size()))
        return false;
    if (kept < 0) {
        d.digits.clear();
        return true;
    }
    const auto keep = static_cast<std::size_t>(kept);
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        while (!d.digits.empty() && d.digits.back() == '9')
            d.digits.pop_back();
        if (d.digits.empty()) { // all nines, or nothing kept: 0.995 -> 1, 0.005 -> 0.01
            d.digits.push_back('1');
            ++d.pointPos;
        } else {
            ++d.digits.back();
        }
    }
    dropTrailingZeros(d.digits);
    return true;
}

void appendAscii(std::u16string &text, std::string_view ascii)
{
    const std::size_t start = text.size();
    text.resize(start + ascii.size());
    std::copy(ascii.begin(), ascii.end(), text.begin() + static_cast<std::ptrdiff_t>(start));
}

// A step of the calculation: a result that is not finite stops it there.
double checked(double value)
{
    if (!std::isfinite(value))
        throw app::errors::overflow();
    return value;
}

// 10^n for 0 <= n <= 308; exact up to 10^22.
double powerOfTen(int n)
{
    static const std::array<double, 23> exact = [] {
        std::array<double, 23> powers{};
        double power = 1;
        for (double &p : powers) {
            p = power;
            power *= 10;
        }
        return powers;
    }();
    return n < static_cast<int>(exact.size()) ? exact[static_cast<std::size_t>(n)]
                                              : std::pow(10.0, n);
}

// A value known only to within `bound` is rounded as a tie when a tie at `places` decimals
// (negative: tens, hundreds …) lies within that bound: away from zero, into `rounded`.
// A bound of a quarter unit or more says nothing about the digit, so then no tie is taken.
bool roundTie(double value, double bound, int places, Decimal &rounded)
{
    if (!(bound > 0))
        return false;
    const double power = powerOfTen(places < 0 ? -places : places);
    const double magnitude = std::abs(value);
    const double units = places >= 0 ? magnitude * power : magnitude / power;
    const double unitBound = places >= 0 ? bound * power : bound / power;
    // Past 2^51 units a double holds no half units to compare with.
    if (!(unitBound < 0.25) || !(units < 0x1p51))
        return false;
    const double whole = std::floor(units);
    // The scaling above rounds twice at most (an inexact power of ten, the product).
    if (std::abs(units - (whole + 0.5)) > unitBound + 4 * Unit * units)
        return false;

    std::array<char, 24> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       static_cast<long long>(whole) + 1);
    rounded.negative = std::signbit(value);
    rounded.digits.assign(buffer.data(), written.ptr);
    rounded.pointPos = static_cast<long long>(rounded.digits.size()) - places;
    dropTrailingZeros(rounded.digits);
    return true;
}

// `value` rounded at `places` decimals, ties away from zero, a tie within `bound` included;
// `shortest` is shortestDecimal(value).
Decimal roundedDecimal(double value, const Decimal &shortest, double bound, int places)
{
    Decimal d;
    if (roundTie(value, bound, places, d))
        return d;
    // Only the kept digits and the one that decides the rounding are copied.
    const long long needed = std::clamp<long long>(shortest.pointPos + places + 1, 0,
                                                   static_cast<long long>(shortest.digits.size()));
    d.negative = shortest.negative;
    d.digits.assign(shortest.digits, 0, static_cast<std::size_t>(needed));
    d.pointPos = shortest.pointPos;
    roundDecimal(d, places);
    return d;
}

// "-12,5": the digits with the point where it falls. `d` is not zero.
std::u16string plainText(std::u16string_view prefix, const Decimal &d, char16_t separator)
{
    std::u16string text(prefix);
    if (d.negative)
        text += u'-';
    const std::string_view digits = d.digits;
    if (d.pointPos <= 0) {
        text += u'0';
        text += separator;
        text.append(static_cast<std::size_t>(-d.pointPos), u'0');
        appendAscii(text, digits);
    } else {
        const auto wholeDigits = static_cast<std::size_t>(d.pointPos);
        appendAscii(text, digits.substr(0, wholeDigits));
        if (wholeDigits >= digits.size()) {
            text.append(wholeDigits - digits.size(), u'0');
        } else {
            text += separator;
            appendAscii(text, digits.substr(wholeDigits));
        }
    }
    return text;
}

// "-1,25E+20": one digit before the point. `d` is not zero.
// Written in place at its final length: fitting a line writes several of these.
void writeExponentText(std::u16string &text, std::u16string_view prefix, const Decimal &d,
                       char16_t separator)
{
    const std::string_view digits = d.digits;
    const long long exponent = d.pointPos - 1;
    std::array<char, 24> exponentDigits{};
    const char *exponentEnd = std::to_chars(exponentDigits.data(),
                                            exponentDigits.data() + exponentDigits.size(),
                                            exponent < 0 ? -exponent : exponent)
                                  .ptr;
    const auto exponentLength = static_cast<std::size_t>(exponentEnd - exponentDigits.data());
    text.resize(prefix.size() + (d.negative ? 1 : 0) + digits.size() + (digits.size() > 1 ? 1 : 0)
                + 2 + exponentLength);

    char16_t *out = std::copy(prefix.begin(), prefix.end(), text.data());
    if (d.negative)
        *out++ = u'-';
    *out++ = static_cast<char16_t>(digits[0]);
    if (digits.size() > 1) {
        *out++ = separator;
        out = std::copy(digits.begin() + 1, digits.end(), out);
    }
    *out++ = u'E';
    *out++ = exponent < 0 ? u'-' : u'+';
    std::copy(std::as_const(exponentDigits).data(), exponentEnd, out);
}

std::u16string exponentText(std::u16string_view prefix, const Decimal &d, char16_t separator)
{
    std::u16string text;
    writeExponentText(text, prefix, d, separator);
    return text;
}

// Plain numbers from 10^15 on carry more digits than a double knows.
constexpr long long PlainDigits = 15;

// The reading error of a coefficient: half a unit in its last place, or half the smallest
// subnormal for a text that underflowed. `scale` is the power of two it was multiplied by.
double readingError(double coefficient, int scale)
{
    return Unit * std::abs(coefficient) + std::ldexp(Smallest, scale);
}

} // namespace

double readNumber(std::u16string_view text, char16_t separator)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;

    Decimal d;
    if (i < text.size() && isSign(text[i])) {
        d.negative = text[i] != u'+';
        ++i;
    }
    bool anyDigit = false;
    bool pastSeparator = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (isAsciiDigit(c)) {
            anyDigit = true;
            if (d.digits.empty() && c == u'0') {
                // Leading zeros only move the point.
                if (pastSeparator)
                    --d.pointPos;
            } else {
                d.digits += static_cast<char>(c);
                if (!pastSeparator)
                    ++d.pointPos;
            }
        } else if (isSeparator(c, separator) && !pastSeparator) {
            pastSeparator = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;

    d.pointPos += readExponent(text.substr(i));
    dropTrailingZeros(d.digits);
    return nearestDouble(d);
}

double roundTo(double value, int places, double bound)
{
    if (!std::isfinite(value))
        return value;
    return nearestDouble(
        roundedDecimal(value, shortestDecimal(value), bound, std::clamp(places, 0, 15)));
}

std::u16string numberText(std::u16string_view prefix, Root root, char16_t decimalSeparator,
                          const Room &room)
{
    if (!std::isfinite(root.value))
        throw app::errors::overflow();
    const auto fits = [&room](const std::u16string &text) {
        return !room.measure || room.measure(text) <= room.width;
    };
    const auto zero = [prefix] {
        std::u16string text(prefix);
        text += u'0'; // never "-0"
        return text;
    };

    const Decimal shortest = shortestDecimal(root.value);
    Decimal d = roundedDecimal(root.value, shortest, root.bound, 2);
    if (d.digits.empty())
        return zero();
    std::u16string text;
    if (d.pointPos <= PlainDigits) {
        text = plainText(prefix, d, decimalSeparator);
        for (long long places = static_cast<long long>(d.digits.size()) - d.pointPos;
             !fits(text) && places > 0;) {
            --places;
            d = roundedDecimal(root.value, shortest, root.bound, static_cast<int>(places));
            if (d.digits.empty())
                return zero();
            text = plainText(prefix, d, decimalSeparator);
        }
        if (fits(text))
            return text;
    } else {
        text = exponentText(prefix, d, decimalSeparator);
        if (fits(text))
            return text;
    }

    // Exponent form with fewer digits, each count rounded from the root itself. More digits
    // never make a text narrower; the next count to try is guessed from how much too wide
    // the last one was, so two or three tries are usual.
    const auto writeWithDigits = [&](std::u16string &into, long long digits) {
        writeExponentText(into, prefix,
                          roundedDecimal(root.value, shortest, root.bound,
                                         static_cast<int>(digits - shortest.pointPos)),
                          decimalSeparator);
    };
    // One digit fewer for about every character's width too many.
    const auto guess = [&room](const std::u16string &tooWide, int width, long long digits) {
        const double unitWidth = static_cast<double>(width)
            / static_cast<double>(std::max<std::size_t>(tooWide.size(), 1));
        const auto excess = static_cast<long long>(std::ceil((width - room.width) / unitWidth));
        return digits - std::max(excess, 1LL);
    };
    long long most = 0; // the most digits known to fit, none yet
    long long tooMany = 0; // the fewest known not to fit
    long long next = 0;
    if (d.pointPos <= PlainDigits) {
        tooMany = static_cast<long long>(d.digits.size()) + 1;
        next = tooMany - 1;
    } else {
        tooMany = static_cast<long long>(d.digits.size());
        next = guess(text, room.measure(text), tooMany);
    }
    // The texts tried are written over one another: the two buffers swap roles.
    std::u16string best;
    std::u16string candidate = std::move(text);
    while (tooMany - most > 1) {
        next = std::clamp(next, most + 1, tooMany - 1);
        writeWithDigits(candidate, next);
        const int width = room.measure(candidate);
        if (width <= room.width) {
            most = next;
            std::swap(best, candidate);
            next = most + 1;
        } else {
            tooMany = next;
            next = guess(candidate, width, next);
        }
    }
    // Not even one digit fits: the narrowest there is.
    if (most == 0)
        writeWithDigits(best, 1);
    return best;
}

Answer solve(double a, double b, double c)
{
    using Kind = Answer::Kind;
    if (a == 0) {
        // Linear: only -C/B is computed, so only that can overflow.
        if (b == 0)
            return {c != 0 ? Kind::NoRoot : Kind::AnyX, {}, {}};
        const double x = checked(-c / b);
        const double bound = (readingError(c, 0) + std::abs(x) * readingError(b, 0)) / std::abs(b)
            + Unit * std::abs(x);
        return {Kind::LinearRoot, {x, bound}, {}};
    }

    // An equation and any multiple of it have the same roots. Tiny coefficients are scaled
    // up by a power of two (exact) so that B² and 4·A·C cannot underflow; large ones are
    // left as they are, so overflow stays where it was.
    int scale = 0;
    const double largest = std::max({std::abs(a), std::abs(b), std::abs(c)});
    if (largest < 1) {
        int exponent = 0;
        (void)std::frexp(largest, &exponent);
        scale = -exponent;
        a = std::ldexp(a, scale);
        b = std::ldexp(b, scale);
        c = std::ldexp(c, scale);
    }
    const double errorA = readingError(a, scale);
    const double errorB = readingError(b, scale);
    const double errorC = readingError(c, scale);

    const double bSquared = checked(b * b);
    const double fourA = checked(4 * a);
    const double fourAC = checked(fourA * c);
    double discriminant = checked(bSquared - fourAC);

    // B² and 4AC are rounded, so a double root can leave a tiny discriminant of either sign.
    const double tolerance = 4 * Epsilon * bSquared + 4 * Epsilon * std::abs(fourAC);
    if (std::abs(discriminant) <= tolerance)
        discriminant = 0;
    if (discriminant < 0)
        return {Kind::NoRealRoots, {}, {}};

    if (discriminant == 0) {
        const double x = checked(-b / checked(2 * a));
        // The true discriminant may be anywhere within the tolerance (plus what reading the
        // coefficients moved it by), which splits the roots by up to its square root.
        const double shift = 2 * std::abs(b) * errorB + 4 * std::abs(c) * errorA
            + 4 * std::abs(a) * errorC;
        const double bound = (errorB + 2 * std::abs(x) * errorA) / (2 * std::abs(a))
            + Unit * std::abs(x) + std::sqrt(tolerance + shift) / (2 * std::abs(a));
        return {Kind::TwoRoots, {x, bound}, {x, bound}};
    }

    // q adds two terms of one sign, so neither root loses its digits to cancellation.
    const double s = b < 0 ? -1.0 : 1.0;
    const double root = std::sqrt(discriminant);
    const double q = checked(-checked(b + s * root) / 2);
    const double qOverA = checked(q / a);
    const double cOverQ = checked(c / q);

    // First-order bound on each root's error, doubled to cover what first order leaves out:
    // - reading A, B, C moves a simple root x by (δA·x² + δB·|x| + δC) / |2Ax + B|, and
    //   |2Ax + B| = √D, small when the roots are close;
    // - the three roundings of D (B², 4AC, the difference) move q, and with it both roots
    //   by the same relative amount, by δD / (4√D);
    // - the square root, the sum and the division round once each: 3 units of x.
    // (Each rounding of D errs by at most half the smallest subnormal where it underflows.)
    // Summed and divided in this order so that no step overflows near the top of the range.
    const double roundingD = Unit * bSquared + Unit * std::abs(fourAC) + Unit * discriminant
        + 3 * std::ldexp(Smallest, scale);
    const auto rootBound = [&](double x) {
        const double magnitude = std::abs(x);
        const double reading = ((errorA * magnitude + errorB) * magnitude + errorC) / root;
        const double fromD = roundingD / (4 * root) / std::abs(q) * magnitude;
        return 2 * (reading + fromD + 3 * Unit * magnitude);
    };
    const double x1 = s > 0 ? cOverQ : qOverA;
    const double x2 = s > 0 ? qOverA : cOverQ;
    return {Kind::TwoRoots, {x1, rootBound(x1)}, {x2, rootBound(x2)}};
}

} // namespace solver
