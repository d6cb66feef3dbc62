// libFuzzer target for reading a coefficient: it never crashes, never gives a value that is
// not finite, and agrees with a plain reference reading done here another way (its own
// scanner and glibc's strtod, which runs in the "C" locale as nothing here sets one).
// What numberText writes must also read back as roundTo's value, and a text given a width
// (here in code units) must keep to it and read back to the value within the digits shown.

#include "solver/numbers.h"

#include "app/runtime_error.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// A decimal separator of the user's that is neither '.' nor ',' (Arabic locales).
constexpr char16_t OwnSeparator = u'\u066b';

// Input bytes are UTF-8, so the seeds are plain text; a byte that does not decode stands for
// the code unit of the same value.
std::u16string decodeUtf8(const std::uint8_t *data, std::size_t size)
{
    std::u16string text;
    std::size_t i = 0;
    while (i < size) {
        const unsigned lead = data[i];
        std::size_t length = 0; // 0: not a lead byte
        char32_t point = 0;
        if (lead < 0x80) {
            length = 1;
            point = lead;
        } else if (lead >= 0xc2 && lead < 0xe0) {
            length = 2;
            point = lead & 0x1f;
        } else if (lead >= 0xe0 && lead < 0xf0) {
            length = 3;
            point = lead & 0x0f;
        } else if (lead >= 0xf0 && lead < 0xf5) {
            length = 4;
            point = lead & 0x07;
        }
        // The length check comes before the loop reads ahead, so a sequence cut off by the end of
        // the input never reads past `data`.
        bool valid = length > 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (data[i + k] & 0xc0) == 0x80;
            point = (point << 6) | (data[i + k] & 0x3f);
        }
        // Advances by one byte, not by `length`, so the next byte gets its own try as a lead: c3
        // 31 gives U+00C3 and then the digit 1.
        if (!valid) {
            text += static_cast<char16_t>(lead);
            ++i;
            continue;
        }
        // A surrogate pair: U+1F600 less 0x10000 is 0xf600, which splits into d83d and de00.
        if (point > 0xffff) {
            point -= 0x10000;
            text += static_cast<char16_t>(0xd800 + (point >> 10));
            text += static_cast<char16_t>(0xdc00 + (point & 0x3ff));
        } else {
            text += static_cast<char16_t>(point);
        }
        i += length;
    }
    return text;
}

// The default value, a zero in range, also stands for text with no number; `value` stays 0 when
// `overflow` is set.
struct Reading
{
    bool overflow = false;
    double value = 0;
};

// `from` may equal the text's size, which gives 0.
std::size_t asciiDigitsAt(std::u16string_view text, std::size_t from)
{
    std::size_t end = from;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    return end - from;
}

void appendAscii(std::string &out, std::u16string_view text)
{
    for (const char16_t c : text)
        out += static_cast<char>(c);
}

Reading referenceRead(std::u16string_view text)
{
    std::size_t i = text.find_first_not_of(u" \t\n\v\f\r");
    if (i == std::u16string_view::npos)
        return {};
    std::string number;
    if (text[i] == u'-' || text[i] == u'\u2212') {
        number += '-';
        ++i;
    } else if (text[i] == u'+') {
        ++i;
    }
    const std::size_t whole = asciiDigitsAt(text, i);
    appendAscii(number, text.substr(i, whole));
    i += whole;
    std::size_t fraction = 0;
    if (i < text.size() && (text[i] == u'.' || text[i] == u',' || text[i] == OwnSeparator)) {
        fraction = asciiDigitsAt(text, i + 1);
        if (whole + fraction > 0) {
            number += '.';
            appendAscii(number, text.substr(i + 1, fraction));
            i += 1 + fraction;
        }
    }
    if (whole + fraction == 0)
        return {};
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'-' || text[j] == u'\u2212')) {
            exponent += '-';
            ++j;
        } else if (j < text.size() && text[j] == u'+') {
            ++j;
        }
        const std::size_t digits = asciiDigitsAt(text, j);
        if (digits > 0) {
            appendAscii(exponent, text.substr(j, digits));
            number += exponent;
        }
    }
    const double value = std::strtod(number.c_str(), nullptr);
    if (std::isinf(value))
        return {true, 0};
    return {false, value};
}

// The abort makes libFuzzer report the input as a crash; 17 digits tell any two doubles apart.
[[noreturn]] void fail(const char *what, double value, double expected)
{
    std::fprintf(stderr, "%s: read %.17g, expected %.17g\n", what, value, expected);
    std::abort();
}

int codeUnits(std::u16string_view text)
{
    return static_cast<int>(text.size());
}

// A number text ("-1,25", "1,4E+20") reads back to `value` within half a unit of its last
// digit (and the half unit in the last place of the value's own shortest digits).
void checkShown(std::u16string_view shown, double value)
{
    std::string ascii;
    appendAscii(ascii, shown);
    long long lastDigit = 0; // the power of ten of the last digit shown
    const std::size_t exponentAt = ascii.find('E');
    const std::string mantissa = ascii.substr(0, exponentAt);
    const std::size_t point = mantissa.find(',');
    const long long decimals = point == std::string::npos
        ? 0
        : static_cast<long long>(mantissa.size() - point - 1);
    lastDigit = -decimals;
    if (exponentAt != std::string::npos)
        lastDigit += std::stoll(ascii.substr(exponentAt + 1));
    // Read in long double: rounded to fewer digits, the largest double reads beyond its range.
    std::string number = ascii;
    if (point != std::string::npos)
        number[point] = '.';
    const long double readBack = std::strtold(number.c_str(), nullptr);
    const long double distance = std::fabs(readBack - static_cast<long double>(value));
    const long double allowed = 0.5L * std::pow(10.0L, static_cast<long double>(lastDigit))
            * (1 + 1e-15L)
        + std::fabs(static_cast<long double>(value)) * 3e-16L;
    if (distance > allowed)
        fail("a number text reads back too far from its value", static_cast<double>(readBack),
             value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::u16string text = decodeUtf8(data, size);
    const Reading expected = referenceRead(text);

    double value = 0;
    try {
        value = solver::readNumber(text, OwnSeparator);
    } catch (const app::RuntimeError &error) {
        if (error.number() != app::errors::Overflow)
            fail("an error other than overflow", 0, expected.value);
        if (!expected.overflow)
            fail("overflow reported for a number in range", 0, expected.value);
        return 0;
    }
    if (expected.overflow)
        fail("no overflow reported", value, 0);
    if (!std::isfinite(value))
        fail("not finite", value, expected.value);
    if (value != expected.value)
        fail("differs from the reference", value, expected.value);

    const double rounded = solver::roundTo(value, 2);
    for (const char16_t separator : {u',', u'.', OwnSeparator}) {
        const double readBack = solver::readNumber(solver::numberText(u"", {value}, separator),
                                                   OwnSeparator);
        if (readBack != rounded)
            fail("number text does not read back as roundTo", readBack, rounded);
    }

    // Every width from nothing up to the full text, prefix included.
    const solver::Room unlimited;
    const std::size_t full = solver::numberText(u"X1 = ", {value}, u',', unlimited).size();
    const std::u16string narrowest = solver::numberText(u"X1 = ", {value}, u',', {0, codeUnits});
    for (std::size_t width = 0; width <= full; ++width) {
        const std::u16string line = solver::numberText(u"X1 = ", {value}, u',',
                                                       {static_cast<int>(width), codeUnits});
        if (line.size() > width && line != narrowest)
            fail("a number text wider than its room", static_cast<double>(line.size()),
                 static_cast<double>(width));
        checkShown(std::u16string_view(line).substr(5), value);
    }
    return 0;
}
