/*
 * Checks the reading, rounding, writing and solving of numbers with tables of rows, and the solver
 * also with generated equations whose roots are known exactly. In the solver's text tables a typed
 * coefficient goes through readNumber, the three doubles through solve, and the answer through
 * said, which writes it as one line to compare with the expected one. The generated tables come
 * from handCase, which works in 128-bit integers so that no double rounding enters the expected
 * side, and matches counts how many equations agree. Doubles that must be equal to the last bit
 * are compared as the texts exactly gives, and error paths go through overflows.
 */
#include "solver/numbers.h"

#include "app/runtime_error.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr double Max = std::numeric_limits<double>::max();
// The smallest subnormal, about 4.9e-324. numeric_limits::min() would be the smallest normal
// number instead, far above it.
constexpr double Smallest = std::numeric_limits<double>::denorm_min();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Returns a string of its own. When the call stands directly in an argument list, that temporary
// lives until the whole expression ends, so the string_view parameters of the solver functions can
// refer to it.
std::u16string u16(const QString &text)
{
    return text.toStdU16String();
}

QString qs(const std::u16string &text)
{
    return QString::fromStdU16String(text);
}

// The shortest text of a double names it exactly; any zero is "0" because the sign of a
// zero never shows.
QString exactly(double value)
{
    // QCOMPARE on two doubles accepts a small relative difference, so the tests compare these
    // texts instead: 0.1 and 0.10000000000000002 differ here. The test value == 0 is true for -0.0
    // as well, which is how both zeros become "0".
    return value == 0 ? u"0"_s : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Runs `step` and tells whether it stopped with the overflow error (any other error fails).
template <typename Step>
bool overflows(Step step)
{
    // An exception of another type is not caught here and goes on to the caller.
    try {
        step();
    } catch (const app::RuntimeError &error) {
        return error.number() == app::errors::Overflow;
    }
    // A step that ends without throwing gives false as well, so a false result does not tell a
    // missing error from a wrong one.
    return false;
}

// Sets the C locale for the life of the object, as Qt does for the user.
class ProcessLocale
{
public:
    // setlocale with a null name only asks for the current locale, and the text it returns may be
    // overwritten by the next call, so it is copied into m_saved before the new locale is set. An
    // unknown name makes setlocale return null and leaves the locale as it was; m_set is then
    // false.
    explicit ProcessLocale(const char *name)
        : m_saved(std::setlocale(LC_ALL, nullptr)), m_set(std::setlocale(LC_ALL, name) != nullptr)
    {}
    // Runs on each way out of the scope, including the early returns inside QSKIP and a failed
    // QCOMPARE, so the tests that follow get the old locale back.
    ~ProcessLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    // A copy would restore the locale a second time, at the end of its own life.
    ProcessLocale(const ProcessLocale &) = delete;
    ProcessLocale &operator=(const ProcessLocale &) = delete;

    [[nodiscard]] bool isSet() const { return m_set; }

private:
    // Must stay declared before m_set: members are initialised in the order of declaration, and
    // the old locale has to be saved before the initialiser of m_set changes it.
    std::string m_saved;
    bool m_set = false;
};

const QString Minus = u"\u2212"_s;
const QChar ArabicSeparator = u'\u066b';

// The answer in the test's own words, each root as its number text: "roots 3; 0,33",
// "no real roots", "root -1,5", "no root", "any x".
QString said(const solver::Answer &answer, char16_t separator)
{
    // Passes the whole Root on, bound included, so that a root a hair below a tie is still written
    // as that tie. No room is given, so the width never shortens the text.
    const auto text = [separator](solver::Root root) {
        return qs(solver::numberText(u"", root, separator));
    };
    // There is no default label, so a compiler that warns about switches can point out a new Kind
    // that has no case here. AnyX leaves the switch for the last return.
    switch (answer.kind) {
    case solver::Answer::Kind::TwoRoots:
        // The roots stand in the order of the answer and are not sorted: -1 -3 -2 gives "roots -2;
        // -1". A solver that swapped them would fail the comparison.
        return u"roots "_s + text(answer.x1) + u"; "_s + text(answer.x2);
    case solver::Answer::Kind::NoRealRoots:
        return u"no real roots"_s;
    case solver::Answer::Kind::LinearRoot:
        return u"root "_s + text(answer.x1);
    case solver::Answer::Kind::NoRoot:
        return u"no root"_s;
    case solver::Answer::Kind::AnyX:
        break;
    }
    return u"any x"_s;
}

// Exact decimals for the test's own oracle: an integer n standing for n · 10^-places.
__extension__ using Wide = __int128;

// Takes the digits from the low end and puts each in front: 120 gives 0, then 2, then 1. The loop
// runs once before it tests, so 0 gives "0" and not an empty text. n must not be negative, because
// n % 10 would then be negative and the sum no digit; typed passes a magnitude.
QString digitsOf(Wide n)
{
    QString digits;
    do {
        digits.prepend(QChar(u'0' + static_cast<char16_t>(n % 10)));
        n /= 10;
    } while (n != 0);
    return digits;
}

// n · 10^-places written as a person types it: "-4,795", "0,0000025", "12"; with
// `significant` digits at most (rounded half away from zero) when that is not 0.
QString typed(Wide n, int places, QChar separator, int significant = 0)
{
    // The sign is set aside first, so the rounding below works on the magnitude and halves go away
    // from zero on both sides.
    const bool negative = n < 0;
    Wide magnitude = negative ? -n : n;
    // limit becomes 10^significant, the smallest number with one digit too many.
    if (significant > 0) {
        Wide limit = 1;
        for (int i = 0; i < significant; ++i)
            limit *= 10;
        // Drops one digit a turn until the number is below limit. With three digits wanted, 123456
        // goes to 12345, 1234 and 123. Rounding up can reach limit itself, as 9996 does with 1000;
        // one more turn then makes it 100.
        while (magnitude >= limit) {
            // Only the last digit to go is rounded; those before it are cut off. Rounding at each
            // turn would round twice: 1249 to two digits would go over 125 to 13, while this gives
            // 124 and then 12.
            magnitude = magnitude < limit * 10 ? (magnitude + 5) / 10 : magnitude / 10;
            // Keeps the value the same as a digit goes. places may fall below 0, which the padding
            // with zeros further down handles.
            --places;
        }
    }
    // Takes zeros off the end of the fraction only: 1300 with 4 places becomes 13 with 2. It stops
    // at places 0, so the zeros of a whole number such as 120 stay.
    while (places > 0 && magnitude % 10 == 0 && magnitude != 0) {
        magnitude /= 10;
        --places;
    }
    // Returns before the sign is added, so a negative number that rounds to nothing reads "0" and
    // not "-0", as numberText writes it.
    if (magnitude == 0)
        return u"0"_s;
    QString digits = digitsOf(magnitude);
    // A negative count of places means that whole digits were rounded away; each comes back as a
    // zero.
    if (places < 0)
        digits.append(QString(-places, u'0'));
    if (places > 0) {
        // At least one digit must stand before the separator. 5 with 3 places gets three zeros in
        // front, "0005", and the separator then goes in at index 1: "0,005".
        if (digits.size() <= places)
            digits.prepend(QString(places - digits.size() + 1, u'0'));
        digits.insert(digits.size() - places, separator);
    }
    return negative ? u"-"_s + digits : digits;
}

// A root given in thousandths, rounded by hand to hundredths, halves away from zero.
QString byHand(Wide thousandths)
{
    // Rounding works on the magnitude: 125 gives 13 and 124 gives 12 hundredths, and -2675 gives
    // -268, written "-2,68". The separator is the comma because matches writes the computed answer
    // with a comma too, whatever the coefficients were typed with.
    const Wide magnitude = thousandths < 0 ? -thousandths : thousandths;
    const Wide hundredths = (magnitude + 5) / 10;
    return typed(thousandths < 0 ? -hundredths : hundredths, 2, u',');
}

// One equation a·(x - r1)(x - r2) of the generated tables, a = m · 10^-aPlaces, r in
// thousandths, and what a person computes for it by hand.
struct HandCase
{
    // The coefficients are kept as texts so that a case also goes through readNumber, with the
    // rounding to doubles that real input meets.
    QString a, b, c;
    QString x1, x2;
    // Kept beside the rounded texts so that matches can measure how far a computed root is from
    // the exact one.
    Wide plus = 0, minus = 0; // the roots in thousandths
};

// Multiplies out a·x² - a·(r1 + r2)·x + a·r1·r2 in integers, so the texts are exact unless
// significant cuts them. The sum of the roots adds 3 decimals to those of a and their product adds
// 6. With m = 10, aPlaces = 1, r1 = 125 and r2 = 5 the texts are "1", "-0,13" and "0,000625", and
// the roots "0,13" and "0,01".
HandCase handCase(Wide m, int aPlaces, Wide r1, Wide r2, QChar separator, int significant = 0)
{
    // For a positive a the root with the plus sign is the larger.
    const bool larger = m > 0;
    // With a negative a the divisor 2a is negative, so the plus sign before the square root gives
    // the smaller root. For roots 2 and 1 and m < 0, r1 > r2 is true and larger is false, so plus
    // is r2, which is 1.
    const Wide plus = (r1 > r2) == larger ? r1 : r2;
    // For a double root both names hold the same value, so it does not matter which one is taken.
    const Wide minus = plus == r1 ? r2 : r1;
    return {typed(m, aPlaces, separator, significant),
            typed(-m * (r1 + r2), aPlaces + 3, separator, significant),
            typed(m * r1 * r2, aPlaces + 6, separator, significant),
            byHand(plus),
            byHand(minus),
            plus,
            minus};
}

// A root in thousandths, |r| <= 1000; every second one a tie at two places.
Wide pickRoot(std::mt19937_64 &random)
{
    // About one root in four comes from -1 up to just below 1, a range that the wide draw would
    // seldom hit.
    const bool small = random() % 4 == 0;
    // The draw is unsigned, so it is made a signed Wide before the offset is taken away; otherwise
    // a small draw would wrap round to a huge number.
    Wide r = static_cast<Wide>(random() % (small ? 2'000u : 2'000'001u))
        - (small ? 1'000 : 1'000'000);
    // Makes the last digit 5. In C++ the remainder has the sign of r, so r - r % 10 goes towards
    // zero: 123 gives 120 and then 125, -123 gives -120 and then -125.
    if (random() % 2 == 0)
        r = r - r % 10 + (r < 0 ? -5 : 5);
    return r;
}

struct Matches
{
    int count = 0;
    // Empty as long as all cases match. Only the first miss is kept, as the text of a failure
    // message.
    QString firstMiss;
    // The largest distance of a computed root from the exact one, in units of its bound.
    double worstError = 0;
};

// How many of `cases` solve to the roots a person computes.
Matches matches(const std::vector<HandCase> &cases)
{
    Matches found;
    // A distance above 0 with a bound of 0 divides to infinity and so shows up as a bound that
    // does not hold. 0 over 0 is NaN, which std::max drops because the running maximum is its
    // first argument; with the arguments swapped a NaN would get in.
    const auto error = [&found](solver::Root root, Wide thousandths) {
        // Where long double is wider than double, the rounding of this division is small beside
        // the error being measured.
        const long double exact = static_cast<long double>(thousandths) / 1000;
        const long double distance = std::abs(static_cast<long double>(root.value) - exact);
        found.worstError = std::max(found.worstError, static_cast<double>(distance / root.bound));
    };
    for (const HandCase &one : cases) {
        // The default separator is enough for both ways of typing, because readNumber takes '.'
        // and ',' in any case. An overflow is not caught here and would end the calling test.
        const solver::Answer answer = solver::solve(solver::readNumber(u16(one.a)),
                                                    solver::readNumber(u16(one.b)),
                                                    solver::readNumber(u16(one.c)));
        error(answer.x1, one.plus);
        error(answer.x2, one.minus);
        const QString shown = said(answer, u',');
        // Has the same form as said writes, so a wrong kind of answer or swapped roots count as a
        // miss too.
        const QString expected = u"roots "_s + one.x1 + u"; "_s + one.x2;
        if (shown == expected)
            ++found.count;
        else if (found.firstMiss.isEmpty())
            found.firstMiss = one.a + u" "_s + one.b + u" "_s + one.c + u": "_s + shown
                + u", not "_s + expected;
    }
    return found;
}

} // namespace

// Qt Test runs the private slots in turn; a slot whose name ends in _data fills the table for the
// slot named before that ending, which then runs once a row. Several slots bear the name of the
// function they test, so the calls inside must be written with solver:: or they would find the
// member instead.
class NumbersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readNumber_data();
    void readNumber();
    void readNumberOverflows_data();
    void readNumberOverflows();
    void readNumberIgnoresProcessLocale();
    void readNumberTakesTheUsersSeparator_data();
    void readNumberTakesTheUsersSeparator();
    void ownSeparatorReadsBack();

    void roundTo_data();
    void roundTo();
    void roundToKeepsNonFinite();
    void roundToNearATie_data();
    void roundToNearATie();

    void numberText_data();
    void numberText();
    void numberTextRefusesNonFinite();
    void numberTextFitsItsRoom_data();
    void numberTextFitsItsRoom();

    void solve_data();
    void solve();
    void solveOverflow_data();
    void solveOverflow();
    void scaledEquationsKeepTheirAnswer_data();
    void scaledEquationsKeepTheirAnswer();
    void decimalRootsRoundAsByHand();
    void seventeenDigitCoefficients();
    void noInfinityOrNanReachesALine();
};

// The texts go from plain numbers over signs, separators, exponents and things that are no number
// to the limits of double and very long inputs. A row's column names must match those that QFETCH
// asks for in readNumber.
void NumbersTest::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("1 -> 1") << u"1"_s << 1.0;
    QTest::newRow("-3 -> -3") << u"-3"_s << -3.0;
    QTest::newRow("' 2 ' -> 2") << u" 2 "_s << 2.0;
    QTest::newRow("+4 -> 4") << u"+4"_s << 4.0;
    QTest::newRow("U+2212 5 -> -5") << Minus + u"5"_s << -5.0;
    QTest::newRow("ASCII blanks 6 -> 6") << u"\t\n\v\f\r 6"_s << 6.0;
    // Only ASCII blanks are skipped. The no-break space therefore stands where the number should
    // start, and the result is 0.
    QTest::newRow("no-break space 5 -> 0") << u"\u00a05"_s << 0.0;
    QTest::newRow("1,5 -> 1.5") << u"1,5"_s << 1.5;
    QTest::newRow("1.5 -> 1.5") << u"1.5"_s << 1.5;
    // The second separator ends the number, so commas never group digits.
    QTest::newRow("1,5,3 -> 1.5") << u"1,5,3"_s << 1.5;
    QTest::newRow("1.5,3 -> 1.5") << u"1.5,3"_s << 1.5;
    QTest::newRow(".5 -> 0.5") << u".5"_s << 0.5;
    QTest::newRow(",5 -> 0.5") << u",5"_s << 0.5;
    QTest::newRow("5. -> 5") << u"5."_s << 5.0;
    QTest::newRow("-,25 -> -0.25") << u"-,25"_s << -0.25;
    QTest::newRow("007 -> 7") << u"007"_s << 7.0;
    QTest::newRow("0,05 -> 0.05") << u"0,05"_s << 0.05;
    QTest::newRow("0.1 -> nearest double") << u"0.1"_s << 0.1;
    QTest::newRow("2e3 -> 2000") << u"2e3"_s << 2000.0;
    QTest::newRow("2E-2 -> 0.02") << u"2E-2"_s << 0.02;
    QTest::newRow("2e+3 -> 2000") << u"2e+3"_s << 2000.0;
    QTest::newRow("2e U+2212 3 -> 0.002") << u"2e"_s + Minus + u"3"_s << 0.002;
    QTest::newRow("1,5e1 -> 15") << u"1,5e1"_s << 15.0;
    QTest::newRow("5.e2 -> 500") << u"5.e2"_s << 500.0;
    // An exponent mark without digits behind it is not part of the number: the 2 stays and the
    // rest is ignored. The next three rows put a sign, a letter or a blank there.
    QTest::newRow("2e -> 2") << u"2e"_s << 2.0;
    QTest::newRow("2e+ -> 2") << u"2e+"_s << 2.0;
    QTest::newRow("2e-x -> 2") << u"2e-x"_s << 2.0;
    QTest::newRow("2e 3 -> 2") << u"2e 3"_s << 2.0;
    QTest::newRow("12abc -> 12") << u"12abc"_s << 12.0;
    QTest::newRow("1 2 -> 1") << u"1 2"_s << 1.0;
    // Reading stops at the x. The C function strtod would take this as hexadecimal and give 16.
    QTest::newRow("0x10 -> 0") << u"0x10"_s << 0.0;
    QTest::newRow("abc -> 0") << u"abc"_s << 0.0;
    QTest::newRow("empty -> 0") << QString() << 0.0;
    QTest::newRow("blanks -> 0") << u"   "_s << 0.0;
    QTest::newRow("- -> 0") << u"-"_s << 0.0;
    QTest::newRow("+ -> 0") << u"+"_s << 0.0;
    QTest::newRow(". -> 0") << u"."_s << 0.0;
    QTest::newRow("-. -> 0") << u"-."_s << 0.0;
    // A separator needs a digit on at least one side. Without one there is no number, so the
    // exponent does not count either.
    QTest::newRow(".e5 -> 0") << u".e5"_s << 0.0;
    QTest::newRow("e5 -> 0") << u"e5"_s << 0.0;
    QTest::newRow("+-5 -> 0") << u"+-5"_s << 0.0;
    QTest::newRow("- 5 -> 0") << u"- 5"_s << 0.0;
    // strtod knows the words inf and nan; here they are letters like any others and read 0.
    QTest::newRow("inf -> 0") << u"inf"_s << 0.0;
    QTest::newRow("-inf -> 0") << u"-inf"_s << 0.0;
    QTest::newRow("nan -> 0") << u"nan"_s << 0.0;
    QTest::newRow("Arabic-Indic 3 -> 0") << u"\u0663"_s << 0.0;
    QTest::newRow("full-width 3 -> 0") << u"\uff13"_s << 0.0;
    QTest::newRow("1 then Arabic-Indic 3 -> 1") << u"1\u0663"_s << 1.0;
    QTest::newRow("30 digits -> nearest double")
        << u"123456789012345678901234567890"_s << 123456789012345678901234567890.0;
    QTest::newRow("2^53 + 1 -> 2^53 (tie to even)") << u"9007199254740993"_s << 9007199254740992.0;
    // The digit 1 in the 51st decimal lifts the number just above the halfway point of the row
    // before, so it must round up. A reader that dropped far digits would give 2^53.
    QTest::newRow("2^53 + 1 and a 1 far behind -> 2^53 + 2")
        << u"9007199254740993,"_s + QString(50, u'0') + u"1"_s << 9007199254740994.0;
    QTest::newRow("156 digits -> 1e155") << u"1"_s + QString(155, u'0') << 1e155;
    QTest::newRow("largest double") << u"1.7976931348623157e308"_s << Max;
    // The halfway point between the largest double and the next step up is about
    // 1.79769313486231581e308. A text ending in 158 is still below it and reads as the largest;
    // one ending in 159 is above it and overflows, as readNumberOverflows_data expects.
    QTest::newRow("just below the rounding edge -> largest") << u"1.7976931348623158e308"_s << Max;
    QTest::newRow("smallest subnormal") << u"4.9e-324"_s << Smallest;
    // Half of the smallest subnormal is about 2.47e-324, so 2.5e-324 rounds up to it and 2e-324 in
    // the next row down to 0.
    QTest::newRow("above half the smallest -> smallest") << u"2.5e-324"_s << Smallest;
    QTest::newRow("below half the smallest -> 0") << u"2e-324"_s << 0.0;
    // A number too small for a double reads 0 without an error; only the upper end of the range
    // throws.
    QTest::newRow("1e-400 -> 0") << u"1e-400"_s << 0.0;
    QTest::newRow("-1e-400 -> 0") << u"-1e-400"_s << 0.0;
    // The exponent does not fit 64 bits, so it must not wrap round while it is read. The same
    // digits with a plus are an overflow, and after a 0 they still give 0.
    QTest::newRow("20-digit negative exponent -> 0") << u"1e-99999999999999999999"_s << 0.0;
    QTest::newRow("0 with 20-digit exponent -> 0") << u"0e99999999999999999999"_s << 0.0;
    // The digits alone stand for 1e-400 and would underflow, but with e400 the number is 1. The
    // range may be judged only after digits and exponent are put together; the next row does the
    // same from the large side.
    QTest::newRow("399 zeros after the point, e400 -> 1")
        << u"0."_s + QString(399, u'0') + u"1e400"_s << 1.0;
    QTest::newRow("1 and 400 zeros, e-400 -> 1") << u"1"_s + QString(400, u'0') + u"e-400"_s << 1.0;
    QTest::newRow("100,000 threes after the point -> 1/3")
        << u"0."_s + QString(100'000, u'3') << 1.0 / 3.0;
    QTest::newRow("100,000 letters -> 0") << QString(100'000, u'a') << 0.0;
    QTest::newRow("100,000 blanks, 8 -> 8") << QString(100'000, u' ') + u"8"_s << 8.0;
}

void NumbersTest::readNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);

    QCOMPARE(exactly(solver::readNumber(u16(text))), exactly(expected));
}

void NumbersTest::readNumberOverflows_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("1e400") << u"1e400"_s;
    QTest::newRow("-1e400") << u"-1e400"_s;
    QTest::newRow("400 digits") << u"1"_s + QString(399, u'0');
    QTest::newRow("-400 nines") << u"-"_s + QString(400, u'9');
    QTest::newRow("past the rounding edge of the largest") << u"1.7976931348623159e308"_s;
    QTest::newRow("20-digit exponent") << u"1e99999999999999999999"_s;
    QTest::newRow("100,000 digits") << QString(100'000, u'7');
}

void NumbersTest::readNumberOverflows()
{
    QFETCH(QString, text);

    // The text is converted once, outside the step, so the step holds nothing but the call under
    // test. The cast to void there is needed because readNumber is marked nodiscard.
    const std::u16string read = u16(text);
    QVERIFY(overflows([&] { (void)solver::readNumber(read); }));
}

// C functions such as strtod and printf follow the process locale. Under one with a decimal comma
// they would stop at the point of "1.5" or write a comma, so reading, rounding and writing are all
// tried here.
void NumbersTest::readNumberIgnoresProcessLocale()
{
#ifdef _WIN32
    const char *const name = "Russian_Russia.1251"; // the C runtime's own naming
#else
    const char *const name = "ru_RU.UTF-8";
#endif
    // A named object, because a temporary would put the old locale back at the end of this line.
    const ProcessLocale russian(name);
    if (!russian.isSet())
        QSKIP("the Russian locale is not available");
    // Makes sure the decimal comma is really in force; without it the checks below would pass for
    // the wrong reason.
    QCOMPARE(std::localeconv()->decimal_point, ",");

    QCOMPARE(exactly(solver::readNumber(u"1.5")), u"1.5"_s);
    QCOMPARE(exactly(solver::readNumber(u"1,5")), u"1.5"_s);
    QCOMPARE(exactly(solver::readNumber(u"2.5e-1")), u"0.25"_s);
    QCOMPARE(exactly(solver::roundTo(2.675, 2)), u"2.68"_s);
    QCOMPARE(qs(solver::numberText(u"", {0.5}, u'.')), u"0.5"_s);
    QCOMPARE(qs(solver::numberText(u"", {-1.5e20}, u'.')), u"-1.5E+20"_s);
}

// No bound is given here, so ties are decided by the shortest decimal text of the value alone.
void NumbersTest::roundTo_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");

    QTest::newRow("0.125 -> 0.13") << 0.125 << 2 << 0.13;
    // The double nearest to 2.675 is really 2.67499999999999982, which multiplying and rounding
    // could bring down to 2.67. Its shortest text is "2.675", a tie, so the result is 2.68. 1.005
    // in the next row also lies just below its tie.
    QTest::newRow("2.675 -> 2.68") << 2.675 << 2 << 2.68;
    QTest::newRow("1.005 -> 1.01") << 1.005 << 2 << 1.01;
    QTest::newRow("-0.125 -> -0.13") << -0.125 << 2 << -0.13;
    QTest::newRow("-2.675 -> -2.68") << -2.675 << 2 << -2.68;
    QTest::newRow("0.124 -> 0.12") << 0.124 << 2 << 0.12;
    QTest::newRow("1/3 -> 0.33") << 1.0 / 3.0 << 2 << 0.33;
    QTest::newRow("2/6 -> 0.33") << 2.0 / 6.0 << 2 << 0.33;
    QTest::newRow("2/3 -> 0.67") << 2.0 / 3.0 << 2 << 0.67;
    QTest::newRow("-2/3 -> -0.67") << -2.0 / 3.0 << 2 << -0.67;
    // The carry runs through all the digits and adds one in front.
    QTest::newRow("9.995 -> 10") << 9.995 << 2 << 10.0;
    QTest::newRow("-99.999 -> -100") << -99.999 << 2 << -100.0;
    QTest::newRow("0.005 -> 0.01") << 0.005 << 2 << 0.01;
    QTest::newRow("0.0049 -> 0") << 0.0049 << 2 << 0.0;
    QTest::newRow("-0.001 -> 0") << -0.001 << 2 << 0.0;
    QTest::newRow("1e-300 -> 0") << 1e-300 << 2 << 0.0;
    QTest::newRow("smallest subnormal -> 0") << Smallest << 2 << 0.0;
    QTest::newRow("7 unchanged") << 7.0 << 2 << 7.0;
    QTest::newRow("1.5 unchanged") << 1.5 << 2 << 1.5;
    QTest::newRow("1e20 unchanged") << 1e20 << 2 << 1e20;
    // At this size neighbouring doubles are 0.125 apart. The shortest text is 1000000000000000.1,
    // which has one decimal, so rounding to two leaves it alone.
    QTest::newRow("1e15 + 1/8 unchanged") << 1e15 + 0.125 << 2 << 1e15 + 0.125;
    QTest::newRow("1.5e300 unchanged") << 1.5e300 << 2 << 1.5e300;
    QTest::newRow("largest unchanged") << Max << 2 << Max;
    QTest::newRow("-largest unchanged") << -Max << 2 << -Max;
    QTest::newRow("0 places: 2.5 -> 3") << 2.5 << 0 << 3.0;
    QTest::newRow("0 places: -2.5 -> -3") << -2.5 << 0 << -3.0;
    QTest::newRow("0 places: 0.5 -> 1") << 0.5 << 0 << 1.0;
    QTest::newRow("0 places: 0.49 -> 0") << 0.49 << 0 << 0.0;
    // The value has 16 decimals; the last one, a 6, is dropped and turns the 5 before it into a 6.
    QTest::newRow("15 places: 0.1234567890123456 -> 0.123456789012346")
        << 0.1234567890123456 << 15 << 0.123456789012346;
    QTest::newRow("15 places: 1.0000000000000002 -> 1") << 1.0000000000000002 << 15 << 1.0;
}

void NumbersTest::roundTo()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, expected);

    QCOMPARE(exactly(solver::roundTo(value, places)), exactly(expected));
}

// roundTo hands infinities and NaN back as they are; refusing them is left to numberText. NaN is
// not equal to itself, hence isnan.
void NumbersTest::roundToKeepsNonFinite()
{
    QCOMPARE(solver::roundTo(Infinity, 2), Infinity);
    QCOMPARE(solver::roundTo(-Infinity, 2), -Infinity);
    QVERIFY(std::isnan(solver::roundTo(NaN, 2)));
}

void NumbersTest::numberText_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    // Each case with both separators; the expected text is written with the comma.
    const auto add = [](const char *name, const QString &prefix, double value,
                        const QString &expected) {
        QTest::addRow("%s ','", name) << prefix << value << QChar(u',') << expected;
        // Swaps all the commas, so the prefix and the expected text must not contain a comma that
        // is not the decimal separator.
        QString withPoint = expected;
        withPoint.replace(u',', u'.');
        QTest::addRow("%s '.'", name) << prefix << value << QChar(u'.') << withPoint;
    };
    add("2 -> 2", u"X1 = "_s, 2.0, u"X1 = 2"_s);
    add("no prefix", QString(), 2.0, u"2"_s);
    add("1/3 -> 0,33", u"X2 = "_s, 1.0 / 3.0, u"X2 = 0,33"_s);
    add("-0.5 -> -0,5", u"X = "_s, -0.5, u"X = -0,5"_s);
    add("sqrt 2 -> 1,41", QString(), std::sqrt(2.0), u"1,41"_s);
    add("0.05 -> 0,05", QString(), 0.05, u"0,05"_s);
    add("0.005 -> 0,01", QString(), 0.005, u"0,01"_s);
    add("10.1 -> 10,1", QString(), 10.1, u"10,1"_s);
    add("-2.675 -> -2,68", QString(), -2.675, u"-2,68"_s);
    add("100 -> 100", QString(), 100.0, u"100"_s);
    add("no group separators", QString(), 1234567.891, u"1234567,89"_s);
    add("0 -> 0", u"X = "_s, 0.0, u"X = 0"_s);
    add("-0 -> 0", u"X = "_s, -0.0, u"X = 0"_s);
    add("-0.001 -> 0", u"X = "_s, -0.001, u"X = 0"_s);
    add("0.004 -> 0", QString(), 0.004, u"0"_s);
    // Stays plain because two decimals do not carry it up to 10^15, where the exponent form
    // starts.
    add("just below 1e15 stays plain", QString(), 999999999999999.9, u"999999999999999,9"_s);
    add("1e15 -> 1E+15", QString(), 1e15, u"1E+15"_s);
    // In exponent form the mantissa is not cut to two decimals: the number is rounded as a whole,
    // and here that changes nothing.
    add("1e15 + 1/8 keeps every digit", QString(), 1e15 + 0.125, u"1,0000000000000001E+15"_s);
    add("-1.5e20 -> -1,5E+20", QString(), -1.5e20, u"-1,5E+20"_s);
    add("1e155 -> 1E+155", QString(), 1e155, u"1E+155"_s);
    add("largest", QString(), Max, u"1,7976931348623157E+308"_s);
    add("-largest", QString(), -Max, u"-1,7976931348623157E+308"_s);
}

void NumbersTest::numberText()
{
    QFETCH(QString, prefix);
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    // The braces make a Root with a bound of 0, so only the value's own shortest text decides a
    // tie.
    QCOMPARE(qs(solver::numberText(u16(prefix), {value}, separator.unicode())), expected);
}

void NumbersTest::numberTextRefusesNonFinite()
{
    QVERIFY(overflows([] { (void)solver::numberText(u"X = ", {Infinity}, u','); }));
    QVERIFY(overflows([] { (void)solver::numberText(u"X = ", {-Infinity}, u','); }));
    QVERIFY(overflows([] { (void)solver::numberText(u"X = ", {NaN}, u','); }));
}

void NumbersTest::solve_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("answer");

    // The coefficients as typed; each case with both separators, expected with the comma.
    const auto add = [](const char *name, const QString &a, const QString &b, const QString &c,
                        const QString &answer) {
        QTest::addRow("%s ','", name) << a << b << c << QChar(u',') << answer;
        // Only the answer gets the point. The coefficients stay as typed in both rows, since the
        // separator asked for concerns the output alone.
        QString withPoint = answer;
        withPoint.replace(u',', u'.');
        QTest::addRow("%s '.'", name) << a << b << c << QChar(u'.') << withPoint;
    };

    add("1 -3 2 -> 2, 1", u"1"_s, u"-3"_s, u"2"_s, u"roots 2; 1"_s);
    add("2 -6 4 -> 2, 1", u"2"_s, u"-6"_s, u"4"_s, u"roots 2; 1"_s);
    add("3 -10 3 -> 3, 0,33", u"3"_s, u"-10"_s, u"3"_s, u"roots 3; 0,33"_s);
    add("-1 3 -2 -> 1, 2", u"-1"_s, u"3"_s, u"-2"_s, u"roots 1; 2"_s);
    add("-1 -3 -2 -> -2, -1 (not sorted)", u"-1"_s, u"-3"_s, u"-2"_s, u"roots -2; -1"_s);
    add("1 2 1 -> -1, -1", u"1"_s, u"2"_s, u"1"_s, u"roots -1; -1"_s);
    add("4 4 1 -> -0,5, -0,5", u"4"_s, u"4"_s, u"1"_s, u"roots -0,5; -0,5"_s);
    add("1 0 0 -> 0, 0", u"1"_s, u"0"_s, u"0"_s, u"roots 0; 0"_s);
    add("1 0 1 -> no roots", u"1"_s, u"0"_s, u"1"_s, u"no real roots"_s);
    add("1 0 -2 -> 1,41, -1,41", u"1"_s, u"0"_s, u"-2"_s, u"roots 1,41; -1,41"_s);
    add("1 -0 -2 -> 1,41, -1,41", u"1"_s, u"-0"_s, u"-2"_s, u"roots 1,41; -1,41"_s);
    add("1 0 -4 -> 2, -2", u"1"_s, u"0"_s, u"-4"_s, u"roots 2; -2"_s);
    add("1 1 0 -> 0, -1", u"1"_s, u"1"_s, u"0"_s, u"roots 0; -1"_s);
    add("1 -1e20 1 -> 1E+20, 0", u"1"_s, u"-1e20"_s, u"1"_s, u"roots 1E+20; 0"_s);
    // Comma and point stand in the same equation: each coefficient is read by itself.
    add("coefficients with decimals", u"0,5"_s, u"-1.25"_s, u"0,5"_s, u"roots 2; 0,5"_s);
    // Cancellation in (-B + sqrt D) would give 0 for X1.
    add("1 1e15 1e13 -> -0,01, -1E+15", u"1"_s, u"1e15"_s, u"1e13"_s, u"roots -0,01; -1E+15"_s);
    // (x + 0.7)²: B² and 4AC round apart, the double root must survive.
    add("1 1,4 0,49 -> -0,7 twice", u"1"_s, u"1,4"_s, u"0,49"_s, u"roots -0,7; -0,7"_s);
    // D is 4 - 3.9996 = 0.0004 and its root 0.02, so the roots are -1 ± 0.01. Treating a small D
    // as 0 to save double roots would lose them.
    add("1 2 0,9999 -> -0,99, -1,01 (small D is no double root)", u"1"_s, u"2"_s, u"0,9999"_s,
        u"roots -0,99; -1,01"_s);
    // Tiny coefficients: B² and 4AC would underflow.
    add("1e-200 1e-200 1e-200 -> no real roots", u"1e-200"_s, u"1e-200"_s, u"1e-200"_s,
        u"no real roots"_s);
    add("1e-300 0 -1e-300 -> 1, -1", u"1e-300"_s, u"0"_s, u"-1e-300"_s, u"roots 1; -1"_s);
    add("1e-300 1e-300 0 -> 0, -1", u"1e-300"_s, u"1e-300"_s, u"0"_s, u"roots 0; -1"_s);
    add("1e-170 3e-170 2e-170 -> -1, -2", u"1e-170"_s, u"3e-170"_s, u"2e-170"_s, u"roots -1; -2"_s);
    // The coefficients are 1, -3 and 2 times the smallest subnormal, so this is x² - 3x + 2 at the
    // very bottom of the range.
    add("subnormal 5e-324 -1,5e-323 1e-323 -> 2, 1", u"5e-324"_s, u"-1,5e-323"_s, u"1e-323"_s,
        u"roots 2; 1"_s);
    // Exact ties in the decimals typed, which the doubles miss by a little.
    add("7 -4,795 0 -> 0,69, 0", u"7"_s, u"-4,795"_s, u"0"_s, u"roots 0,69; 0"_s);
    // The exact roots are -0.125 and -96.885, both of them ties, so both must go away from zero.
    add("1 97,01 12,110625 -> -0,13, -96,89", u"1"_s, u"97,01"_s, u"12,110625"_s,
        u"roots -0,13; -96,89"_s);
    add("3 -13,065 0 -> 4,36, 0", u"3"_s, u"-13,065"_s, u"0"_s, u"roots 4,36; 0"_s);
    // 2.675² is 7.155625, so the equation typed has an exact double root that is also a tie.
    add("(x - 2,675)² -> 2,68 twice", u"1"_s, u"-5,35"_s, u"7,155625"_s, u"roots 2,68; 2,68"_s);
    add("0,1 (x + 0,005)² -> -0,01 twice", u"0,1"_s, u"0,001"_s, u"0,0000025"_s,
        u"roots -0,01; -0,01"_s);
    // Near a tie but not at it: rounded as ever.
    add("1 -0,124999 0 -> 0,12, 0", u"1"_s, u"-0,124999"_s, u"0"_s, u"roots 0,12; 0"_s);
    add("1 -0,125001 0 -> 0,13, 0", u"1"_s, u"-0,125001"_s, u"0"_s, u"roots 0,13; 0"_s);
    add("A 0, B 2, C -4 -> X = 2", u"0"_s, u"2"_s, u"-4"_s, u"root 2"_s);
    // An empty coefficient reads 0, which makes the equation linear. A text without a number, as
    // in the next row, does the same.
    add("A empty, B 2, C 3 -> X = -1,5", QString(), u"2"_s, u"3"_s, u"root -1,5"_s);
    add("A abc, B 3, C 1 -> X = -0,33", u"abc"_s, u"3"_s, u"1"_s, u"root -0,33"_s);
    add("A 0, B 5, C 0 -> X = 0", u"0"_s, u"5"_s, u"0"_s, u"root 0"_s);
    add("A -0, B 0, C 5 -> no roots", u"-0"_s, u"0"_s, u"5"_s, u"no root"_s);
    add("A 0, B 0, C 0 -> any X", u"0"_s, u"0"_s, u"0"_s, u"any x"_s);
    // Linear: no B², so a B of 156 digits is no overflow.
    add("A 0, B 1e155, C 1 -> X = 0", u"0"_s, u"1"_s + QString(155, u'0'), u"1"_s, u"root 0"_s);
    // The root is -0.02 / -4 = 0.005, so the rule for ties holds for linear equations too.
    add("A 0, B -4, C 0,02 -> X = 0,01 (a tie)", u"0"_s, u"-4"_s, u"0,02"_s, u"root 0,01"_s);
    add("all empty -> any X", QString(), QString(), QString(), u"any x"_s);
}

void NumbersTest::solve()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QChar, separator);
    QFETCH(QString, answer);

    // Goes through said, so the bounds that solve returns take part: too small a bound would miss
    // a tie typed exactly, and too large a one would turn a near miss into a tie.
    QCOMPARE(said(solver::solve(solver::readNumber(u16(a)), solver::readNumber(u16(b)),
                                solver::readNumber(u16(c))),
                  separator.unicode()),
             answer);
}

// The coefficients are doubles that are themselves finite, and each row is named after the step
// that leaves the range: B = 1e155, for one, gives B² = 1e310.
void NumbersTest::solveOverflow_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");

    QTest::newRow("B² (B 1e155)") << 1.0 << 1e155 << 1.0;
    QTest::newRow("4·A (A 1e308)") << 1e308 << 0.0 << 0.0;
    QTest::newRow("4·A·C (A 1e300, C 1e300)") << 1e300 << 0.0 << 1e300;
    // B² is 1.69e308 and 4AC is -1.72e308. Both still fit, but their difference of 3.41e308 does
    // not.
    QTest::newRow("B² - 4AC (A -1e307, B 1.3e154, C 4.3)") << -1e307 << 1.3e154 << 4.3;
    QTest::newRow("root q/A (A 1e-300, B 1e10, C 1)") << 1e-300 << 1e10 << 1.0;
    // 2^-1070, 2^-34, 2^1000: B² = 4AC exactly, and -B/2A = -2^1035.
    QTest::newRow("double root -B/2A") << 8e-323 << 5.820766091346741e-11 << 1.0715086071862673e301;
    QTest::newRow("A 0: -C/B (B 1e-300, C 1e300)") << 0.0 << 1e-300 << 1e300;
}

void NumbersTest::solveOverflow()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);

    QVERIFY(overflows([&] { (void)solver::solve(a, b, c); }));
}

// Tries all 15,625 triples of 25 values. A triple may end in the overflow error or in a clean
// line; a different error, or a line with inf, nan or a minus before a plain zero, fails the test.
void NumbersTest::noInfinityOrNanReachesALine()
{
    // Chosen around the points where squares go wrong: 1e-160 squared is subnormal, 1.3e154
    // squared just fits and 1e155 squared does not.
    const double magnitudes[] = {0.0, Smallest, 1e-300,  1e-160, 1e-10, 0.7, 1.0,
                                 2.0, 1e10,     1.3e154, 1e155,  1e300, Max};
    QList<double> values;
    for (const double magnitude : magnitudes) {
        values << magnitude;
        if (magnitude != 0)
            values << -magnitude;
    }

    int overflowCount = 0;
    int lineCount = 0;
    for (const double a : values) {
        for (const double b : values) {
            for (const double c : values) {
                solver::Answer answer;
                // Only solve stands in the try block. Should it return a root that is not finite,
                // the error that numberText throws in said is not taken for a proper overflow and
                // ends the test.
                try {
                    answer = solver::solve(a, b, c);
                } catch (const app::RuntimeError &error) {
                    QCOMPARE(error.number(), app::errors::Overflow);
                    ++overflowCount;
                    continue;
                }
                const QString line = said(answer, u',');
                // A named array, because the checks below use the pointer from constData and it
                // must stay valid until they are done.
                const QByteArray where =
                    QString(u"%1 %2 %3: %4"_s).arg(a).arg(b).arg(c).arg(line).toUtf8();
                QVERIFY2(!line.contains(u"inf"_s, Qt::CaseInsensitive), where.constData());
                QVERIFY2(!line.contains(u"nan"_s, Qt::CaseInsensitive), where.constData());
                // The first root is followed by a semicolon and the last one ends the line, so
                // these two patterns find "-0" but leave "-0,5" alone.
                QVERIFY2(!line.contains(u" -0;"_s) && !line.endsWith(u" -0"_s), where.constData());
                // A NaN bound would not show in the line, since comparisons with NaN are false, so
                // it is checked by itself. An infinite bound is allowed.
                QVERIFY2(!std::isnan(answer.x1.bound) && !std::isnan(answer.x2.bound),
                         where.constData());
                ++lineCount;
            }
        }
    }
    // Both outcomes must really occur for the sweep to mean anything.
    QVERIFY(overflowCount > 0);
    QVERIFY(lineCount > 0);
}

void NumbersTest::readNumberTakesTheUsersSeparator_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<double>("expected");

    QTest::newRow("2٫94 with ٫ -> 2.94") << u"2\u066b94"_s << ArabicSeparator << 2.94;
    // The same text as above, but the user's separator is the point: U+066B is then an ordinary
    // character and ends the number after the 2.
    QTest::newRow("2٫94 with . -> 2") << u"2\u066b94"_s << QChar(u'.') << 2.0;
    QTest::newRow("2,94 with ٫ -> 2.94") << u"2,94"_s << ArabicSeparator << 2.94;
    QTest::newRow("2.94 with ٫ -> 2.94") << u"2.94"_s << ArabicSeparator << 2.94;
    QTest::newRow("1٫5٫3 -> 1.5") << u"1\u066b5\u066b3"_s << ArabicSeparator << 1.5;
    // The first separator of whatever kind is the decimal one, and a second one ends the number
    // even if it is another character.
    QTest::newRow("1,5٫3 -> 1.5") << u"1,5\u066b3"_s << ArabicSeparator << 1.5;
    QTest::newRow("-٫25e1 -> -2.5") << u"-\u066b25e1"_s << ArabicSeparator << -2.5;
    QTest::newRow("٫ alone -> 0") << u"\u066b"_s << ArabicSeparator << 0.0;
}

void NumbersTest::readNumberTakesTheUsersSeparator()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(double, expected);

    QCOMPARE(exactly(solver::readNumber(u16(text), separator.unicode())), exactly(expected));
}

void NumbersTest::ownSeparatorReadsBack()
{
    // What the lines show with the user's separator, typed back, is what they showed.
    for (const double value : {2.94, -0.5, 1.0 / 3.0, 1234567.891, -1.5e20}) {
        const std::u16string text = solver::numberText(u"", {value}, ArabicSeparator.unicode());
        // Compared with the rounded value, not the original: 1/3 is shown as 0٫33 and reads back
        // as 0.33. The last value is shown in exponent form and must read back too.
        QCOMPARE(exactly(solver::readNumber(text, ArabicSeparator.unicode())),
                 exactly(solver::roundTo(value, 2)));
    }
}

void NumbersTest::roundToNearATie_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("bound");
    QTest::addColumn<double>("expected");

    // 4.795 / 7 is exactly 0.685, a tie, but the quotient of the doubles falls just short of it.
    // Only a bound can tell roundTo that the tie was meant.
    const double below = 4.795 / 7; // 0.68499999999999994
    QTest::newRow("4.795/7, no bound -> 0.68") << below << 0.0 << 0.68;
    QTest::newRow("4.795/7, bound 1e-15 -> 0.69") << below << 1e-15 << 0.69;
    QTest::newRow("-4.795/7, bound 1e-15 -> -0.69") << -below << 1e-15 << -0.69;
    // The tie 0.125 is 0.0001 away, as far as the bound reaches, and counts. With a bound of
    // 0.00001 in the next row it is out of reach, and the value rounds down as usual.
    QTest::newRow("0.1249 within 1e-4 -> 0.13") << 0.1249 << 1e-4 << 0.13;
    QTest::newRow("0.1249 not within 1e-5 -> 0.12") << 0.1249 << 1e-5 << 0.12;
    QTest::newRow("0.1251 within 1e-4 -> 0.13") << 0.1251 << 1e-4 << 0.13;
    QTest::newRow("0.0049999 within 1e-6 -> 0.01") << 0.0049999 << 1e-6 << 0.01;
    QTest::newRow("-0.0049999 within 1e-6 -> -0.01") << -0.0049999 << 1e-6 << -0.01;
    QTest::newRow("9.9949999 within 1e-6 -> 10") << 9.9949999 << 1e-6 << 10.0;
    // The tie 0.125 is only 0.001 away, yet it must not count: with a bound of half a unit any
    // value is within reach of some tie, so the bound says nothing about this one.
    QTest::newRow("0.124 with a bound of half a unit -> 0.12") << 0.124 << 0.005 << 0.12;
    QTest::newRow("2/3 with a bound -> 0.67") << 2.0 / 3.0 << 1e-15 << 0.67;
    QTest::newRow("1e20 with a bound unchanged") << 1e20 << 1e5 << 1e20;
}

void NumbersTest::roundToNearATie()
{
    QFETCH(double, value);
    QFETCH(double, bound);
    QFETCH(double, expected);

    QCOMPARE(exactly(solver::roundTo(value, 2, bound)), exactly(expected));
}

void NumbersTest::numberTextFitsItsRoom_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");

    // Measured in code units, so the width is the length of the text.
    const double root = -14142135623.730951; // -√2 · 10^10
    QTest::newRow("fits -> as ever") << root << 15 << u"-14142135623,73"_s;
    QTest::newRow("one decimal less") << root << 14 << u"-14142135623,7"_s;
    QTest::newRow("no decimals") << root << 12 << u"-14142135624"_s;
    // At 11 units the whole number, 12 units long, no longer fits. The exponent form then takes as
    // many digits as there is room for: the sign, "1,4142" and "E+10" make 11.
    QTest::newRow("exponent form") << root << 11 << u"-1,4142E+10"_s;
    QTest::newRow("one digit") << root << 6 << u"-1E+10"_s;
    // Here the result is wider than the room: the shortest form is returned, not an empty text or
    // an error.
    QTest::newRow("nothing fits -> the narrowest") << root << 2 << u"-1E+10"_s;
    QTest::newRow("17 digits fit") << 1.4142135623730951e20 << 22 << u"1,4142135623730951E+20"_s;
    QTest::newRow("16 digits, rounded")
        << 1.4142135623730951e20 << 21 << u"1,414213562373095E+20"_s;
    // Cut to four digits, 9.9996 rounds up to 10, so the exponent has to grow from 299 to 300.
    QTest::newRow("rounded up into the next power") << 9.9996e299 << 9 << u"1E+300"_s;
    // Two decimals already make this 0, which fits, so the exponent form is not tried and the
    // small value does not show.
    QTest::newRow("three-digit exponent") << -1.2345678901234567e-200 << 5 << u"0"_s;
    QTest::newRow("fewer decimals round half away") << 12345678.25 << 10 << u"12345678,3"_s;
    QTest::newRow("a whole number in exponent form") << 1e12 << 6 << u"1E+12"_s;
    // Rounding makes the number longer: without decimals it is 100000000000, 12 digits for 11
    // units, so the width has to be tested on the rounded text.
    QTest::newRow("no decimals, rounded up") << 99999999999.95 << 11 << u"1E+11"_s;
}

void NumbersTest::numberTextFitsItsRoom()
{
    QFETCH(double, value);
    QFETCH(int, width);
    QFETCH(QString, expected);

    const solver::Room room{width,
                            [](std::u16string_view text) { return static_cast<int>(text.size()); }};
    QCOMPARE(qs(solver::numberText(u"", {value}, u',', room)), expected);
}

void NumbersTest::scaledEquationsKeepTheirAnswer_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QString>("answer");

    QTest::newRow("1 -3 2 -> 2, 1") << u"1"_s << u"-3"_s << u"2"_s << u"roots 2; 1"_s;
    QTest::newRow("3 -10 3 -> 3, 0,33") << u"3"_s << u"-10"_s << u"3"_s << u"roots 3; 0,33"_s;
    QTest::newRow("1 0 -2 -> ±1,41") << u"1"_s << u"0"_s << u"-2"_s << u"roots 1,41; -1,41"_s;
    QTest::newRow("1 0 1 -> no real roots") << u"1"_s << u"0"_s << u"1"_s << u"no real roots"_s;
    QTest::newRow("1 1 1 -> no real roots") << u"1"_s << u"1"_s << u"1"_s << u"no real roots"_s;
    QTest::newRow("1 1,4 0,49 -> -0,7 twice")
        << u"1"_s << u"1,4"_s << u"0,49"_s << u"roots -0,7; -0,7"_s;
    QTest::newRow("1 1 0 -> 0, -1") << u"1"_s << u"1"_s << u"0"_s << u"roots 0; -1"_s;
    QTest::newRow("7 -4,795 0 -> 0,69, 0") << u"7"_s << u"-4,795"_s << u"0"_s << u"roots 0,69; 0"_s;
    QTest::newRow("1 97,01 12,110625 -> -0,13, -96,89")
        << u"1"_s << u"97,01"_s << u"12,110625"_s << u"roots -0,13; -96,89"_s;
    QTest::newRow("-4 0,02 0 -> 0, 0,01 (tie)")
        << u"-4"_s << u"0,02"_s << u"0"_s << u"roots 0; 0,01"_s;
}

// The power of ten is added to the typed text, as in "1,4e-300", and readNumber rounds once to the
// nearest double. Multiplying by 10^k here would bring in a rounding error of the test's own.
void NumbersTest::scaledEquationsKeepTheirAnswer()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QString, answer);

    // The same equation times 10^k, from k = -300 up to where a step overflows; from there
    // on every larger k overflows too.
    int solved = 0;
    bool overflowed = false;
    for (int k = -300; k <= 310; ++k) {
        const QString power = u"e"_s + QString::number(k);
        const auto coefficient = [&power](const QString &text) {
            return solver::readNumber(u16(text + power));
        };
        QString shown;
        // Reading stands in the try block as well, because at the largest k a coefficient such as
        // "1e310" is itself beyond the range.
        try {
            shown = said(solver::solve(coefficient(a), coefficient(b), coefficient(c)), u',');
        } catch (const app::RuntimeError &error) {
            QCOMPARE(error.number(), app::errors::Overflow);
            overflowed = true;
            continue;
        }
        const QByteArray where = QString(u"k = %1: %2"_s).arg(k).arg(shown).toUtf8();
        // An answer after an overflow at a smaller k would mean that the range has a hole in it.
        QVERIFY2(!overflowed, where.constData());
        QVERIFY2(shown == answer, where.constData());
        ++solved;
    }
    // As no answer may follow an overflow, the solved k run without a gap from -300. More than 440
    // of them means that k = 140 at least was reached.
    QVERIFY(solved > 440);
}

// The seed is fixed, and the draws use the generator's own numbers with % instead of a library
// distribution, whose results may differ between implementations. The same equations therefore
// come up on each run and platform.
void NumbersTest::decimalRootsRoundAsByHand()
{
    // a·(x - r1)(x - r2) and a·(x - r)², r of up to three decimals and |r| up to 1000, half of
    // them ties at two places, distinct roots at least 0.01 apart; every root must come out
    // as a person rounds it.
    std::mt19937_64 random(8);
    std::vector<HandCase> cases;
    const Wide tenthsOfA[] = {10, 20, 30, 70, 5, 1, -40}; // 1, 2, 3, 7, 0.5, 0.1, -4
    for (const Wide a : tenthsOfA) {
        for (int i = 0; i < 1'500; ++i) {
            const Wide r1 = pickRoot(random);
            Wide r2 = r1;
            // Every eighth equation keeps r2 = r1 and has a double root.
            if (i % 8 != 0) {
                // Draws again until the roots are at least 10 thousandths apart.
                do
                    r2 = pickRoot(random);
                while (r2 - r1 < 10 && r1 - r2 < 10);
            }
            cases.push_back(handCase(a, 1, r1, r2, i % 2 == 0 ? u',' : u'.'));
        }
    }
    // Ties next to zero and at the far end.
    for (const Wide r : {5, -5, 15, 125, -125, 2'675, -2'675, 999'995, -999'995, 1'000'000})
        for (const Wide a : tenthsOfA)
            cases.push_back(handCase(a, 1, r, r == 5 ? -5 : 5, u','));
    // Seven values of a with 1,500 equations each, and 70 from the hand-picked ties, make 10,570.
    QVERIFY(cases.size() >= 10'000);

    const Matches found = matches(cases);
    qInfo("decimal roots: %d of %zu equations as by hand; error at most %.3g of the bound",
          found.count, cases.size(), found.worstError);
    QVERIFY2(found.count == static_cast<int>(cases.size()), qPrintable(found.firstMiss));
    // The bound really bounds: every computed root lies within it of the exact root.
    QVERIFY(found.worstError <= 1);
}

// Checks nothing: the two shares of matches and the largest errors are only printed, so a drop in
// them does not fail the run.
void NumbersTest::seventeenDigitCoefficients()
{
    // The wider table, a figure and not a requirement: a of seventeen significant digits
    // from 10^-3 up to 10^6 (either sign), r1 and r2 as in the table above; B and C written
    // out exactly, and then once more rounded to seventeen digits as well, where a tie of
    // r1 or r2 is no longer exactly a tie of the equation typed.
    std::mt19937_64 random(17);
    std::vector<HandCase> exact;
    std::vector<HandCase> rounded;
    for (int i = 0; i < 20'000; ++i) {
        // Gives a number from 10^16 up to just below 10^17, which is seventeen digits. Times two
        // roots of about 10^6 thousandths it stays near 10^29, well inside 128 bits.
        Wide m = static_cast<Wide>(random() % 90'000'000'000'000'000U) + 10'000'000'000'000'000;
        if (random() % 2 == 0)
            m = -m;
        const int power = static_cast<int>(random() % 9) - 3; // 10^power <= |a| < 10^(power+1)
        const Wide r1 = pickRoot(random);
        Wide r2 = r1;
        if (i % 8 != 0) {
            do
                r2 = pickRoot(random);
            while (r2 - r1 < 10 && r1 - r2 < 10);
        }
        // m has seventeen digits, so 16 - power places put it from 10^power on: with power 5 it
        // has 11 decimals and six digits before the separator.
        exact.push_back(handCase(m, 16 - power, r1, r2, u','));
        // The same equation as the line above, so the two results differ only through the rounding
        // of B and C. The limit of 17 leaves a unchanged, as it has just that many digits.
        rounded.push_back(handCase(m, 16 - power, r1, r2, u',', 17));
    }
    // Pairs of a name and a pointer, so that neither table is copied into the list.
    for (const auto &[name, cases] :
         {std::pair{"B and C exact", &exact}, std::pair{"B and C of 17 digits", &rounded}}) {
        const Matches found = matches(*cases);
        qInfo("seventeen-digit a, %s: %d of %zu equations as by hand (%.3f %%), error at "
              "most %.3g of the bound%s%s",
              name, found.count, cases->size(),
              100.0 * found.count / static_cast<double>(cases->size()), found.worstError,
              found.firstMiss.isEmpty() ? "" : "; first miss: ", qPrintable(found.firstMiss));
    }
}

// Makes a main function without an application object, which is enough because the tests use plain
// values and no event loop.
QTEST_APPLESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
