#include "solver/numbers.h"

#include "app/runtime_error.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <system_error>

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

constexpr bool isSeparator(char16_t c)
{
    return c == u'.' || c == u',';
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
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            d.digits += *p;
    }
    ++p;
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
    for (const char c : ascii)
        text += static_cast<char16_t>(c);
}

// A step of the calculation: a result that is not finite stops it there.
double checked(double value)
{
    if (!std::isfinite(value))
        throw app::errors::overflow();
    return value;
}

} // namespace

double readNumber(std::u16string_view text)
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
        } else if (isSeparator(c) && !pastSeparator) {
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

double roundTo(double value, int places)
{
    if (!std::isfinite(value))
        return value;
    Decimal d = shortestDecimal(value);
    if (!roundDecimal(d, std::clamp(places, 0, 15)))
        return value;
    return nearestDouble(d);
}

std::u16string numberText(std::u16string_view prefix, double value, char16_t decimalSeparator)
{
    if (!std::isfinite(value))
        throw app::errors::overflow();
    Decimal d = shortestDecimal(value);
    roundDecimal(d, 2);

    std::u16string text(prefix);
    if (d.digits.empty()) {
        text += u'0'; // never "-0"
        return text;
    }
    if (d.negative)
        text += u'-';

    const std::string_view digits = d.digits;
    if (d.pointPos > 15) { // 10^15 and above
        text += static_cast<char16_t>(digits[0]);
        if (digits.size() > 1) {
            text += decimalSeparator;
            appendAscii(text, digits.substr(1));
        }
        const long long exponent = d.pointPos - 1;
        text += u'E';
        text += exponent < 0 ? u'-' : u'+';
        appendAscii(text, std::to_string(exponent < 0 ? -exponent : exponent));
    } else if (d.pointPos <= 0) {
        text += u'0';
        text += decimalSeparator;
        text.append(static_cast<std::size_t>(-d.pointPos), u'0');
        appendAscii(text, digits);
    } else {
        const auto wholeDigits = static_cast<std::size_t>(d.pointPos);
        appendAscii(text, digits.substr(0, wholeDigits));
        if (wholeDigits >= digits.size()) {
            text.append(wholeDigits - digits.size(), u'0');
        } else {
            text += decimalSeparator;
            appendAscii(text, digits.substr(wholeDigits));
        }
    }
    return text;
}

ResultLines resultLines(double a, double b, double c, char16_t decimalSeparator)
{
    const double bSquared = checked(b * b);
    const double fourA = checked(4 * a);
    const double fourAC = checked(fourA * c);
    double discriminant = checked(bSquared - fourAC);

    if (a == 0) {
        if (b != 0)
            return {u"А = 0", numberText(u"X = ", roundTo(checked(-c / b), 2), decimalSeparator)};
        return {u"А = 0", c != 0 ? u"Корней нет!" : u"X - любое"};
    }

    // B² and 4AC are rounded, so a double root can leave a tiny discriminant of either sign.
    if (std::abs(discriminant) <= 4 * Epsilon * bSquared + 4 * Epsilon * std::abs(fourAC))
        discriminant = 0;
    if (discriminant < 0)
        return {u"Дискриминант <0", u"Корней нет!"};

    double x1 = 0;
    double x2 = 0;
    if (discriminant == 0) {
        x1 = checked(-b / checked(2 * a));
        x2 = x1;
    } else {
        // q adds two terms of one sign, so neither root loses its digits to cancellation.
        const double s = b < 0 ? -1.0 : 1.0;
        const double q = checked(-checked(b + s * std::sqrt(discriminant)) / 2);
        const double qOverA = checked(q / a);
        const double cOverQ = checked(c / q);
        x1 = s > 0 ? cOverQ : qOverA;
        x2 = s > 0 ? qOverA : cOverQ;
    }
    x1 = roundTo(x1, 2);
    x2 = roundTo(x2, 2);
    return {numberText(u"X1 = ", x1, decimalSeparator), numberText(u"X2 = ", x2, decimalSeparator)};
}

} // namespace solver
