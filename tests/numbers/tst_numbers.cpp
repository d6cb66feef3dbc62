#include "solver/numbers.h"

#include "app/runtime_error.h"

#include <QtTest>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr double Max = std::numeric_limits<double>::max();
constexpr double Smallest = std::numeric_limits<double>::denorm_min();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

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
    return value == 0 ? u"0"_s : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Runs `step` and tells whether it stopped with the overflow error (any other error fails).
template <typename Step>
bool overflows(Step step)
{
    try {
        step();
    } catch (const app::RuntimeError &error) {
        return error.number() == app::errors::Overflow;
    }
    return false;
}

// Sets the C locale for the life of the object, as Qt does for the user.
class ProcessLocale
{
public:
    explicit ProcessLocale(const char *name)
        : m_saved(std::setlocale(LC_ALL, nullptr)), m_set(std::setlocale(LC_ALL, name) != nullptr)
    {}
    ~ProcessLocale() { std::setlocale(LC_ALL, m_saved.c_str()); }
    ProcessLocale(const ProcessLocale &) = delete;
    ProcessLocale &operator=(const ProcessLocale &) = delete;

    [[nodiscard]] bool isSet() const { return m_set; }

private:
    std::string m_saved;
    bool m_set = false;
};

const QString Minus = u"\u2212"_s;

} // namespace

class NumbersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readNumber_data();
    void readNumber();
    void readNumberOverflows_data();
    void readNumberOverflows();
    void readNumberIgnoresProcessLocale();

    void roundTo_data();
    void roundTo();
    void roundToKeepsNonFinite();

    void numberText_data();
    void numberText();
    void numberTextRefusesNonFinite();

    void resultLines_data();
    void resultLines();
    void resultLinesOverflow_data();
    void resultLinesOverflow();
    void noInfinityOrNanReachesALine();
};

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
    QTest::newRow("no-break space 5 -> 0") << u"\u00a05"_s << 0.0;
    QTest::newRow("1,5 -> 1.5") << u"1,5"_s << 1.5;
    QTest::newRow("1.5 -> 1.5") << u"1.5"_s << 1.5;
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
    QTest::newRow("2e -> 2") << u"2e"_s << 2.0;
    QTest::newRow("2e+ -> 2") << u"2e+"_s << 2.0;
    QTest::newRow("2e-x -> 2") << u"2e-x"_s << 2.0;
    QTest::newRow("2e 3 -> 2") << u"2e 3"_s << 2.0;
    QTest::newRow("12abc -> 12") << u"12abc"_s << 12.0;
    QTest::newRow("1 2 -> 1") << u"1 2"_s << 1.0;
    QTest::newRow("0x10 -> 0") << u"0x10"_s << 0.0;
    QTest::newRow("abc -> 0") << u"abc"_s << 0.0;
    QTest::newRow("empty -> 0") << QString() << 0.0;
    QTest::newRow("blanks -> 0") << u"   "_s << 0.0;
    QTest::newRow("- -> 0") << u"-"_s << 0.0;
    QTest::newRow("+ -> 0") << u"+"_s << 0.0;
    QTest::newRow(". -> 0") << u"."_s << 0.0;
    QTest::newRow("-. -> 0") << u"-."_s << 0.0;
    QTest::newRow(".e5 -> 0") << u".e5"_s << 0.0;
    QTest::newRow("e5 -> 0") << u"e5"_s << 0.0;
    QTest::newRow("+-5 -> 0") << u"+-5"_s << 0.0;
    QTest::newRow("- 5 -> 0") << u"- 5"_s << 0.0;
    QTest::newRow("inf -> 0") << u"inf"_s << 0.0;
    QTest::newRow("-inf -> 0") << u"-inf"_s << 0.0;
    QTest::newRow("nan -> 0") << u"nan"_s << 0.0;
    QTest::newRow("Arabic-Indic 3 -> 0") << u"\u0663"_s << 0.0;
    QTest::newRow("full-width 3 -> 0") << u"\uff13"_s << 0.0;
    QTest::newRow("1 then Arabic-Indic 3 -> 1") << u"1\u0663"_s << 1.0;
    QTest::newRow("30 digits -> nearest double")
        << u"123456789012345678901234567890"_s << 123456789012345678901234567890.0;
    QTest::newRow("2^53 + 1 -> 2^53 (tie to even)") << u"9007199254740993"_s << 9007199254740992.0;
    QTest::newRow("2^53 + 1 and a 1 far behind -> 2^53 + 2")
        << u"9007199254740993,"_s + QString(50, u'0') + u"1"_s << 9007199254740994.0;
    QTest::newRow("156 digits -> 1e155") << u"1"_s + QString(155, u'0') << 1e155;
    QTest::newRow("largest double") << u"1.7976931348623157e308"_s << Max;
    QTest::newRow("just below the rounding edge -> largest") << u"1.7976931348623158e308"_s << Max;
    QTest::newRow("smallest subnormal") << u"4.9e-324"_s << Smallest;
    QTest::newRow("above half the smallest -> smallest") << u"2.5e-324"_s << Smallest;
    QTest::newRow("below half the smallest -> 0") << u"2e-324"_s << 0.0;
    QTest::newRow("1e-400 -> 0") << u"1e-400"_s << 0.0;
    QTest::newRow("-1e-400 -> 0") << u"-1e-400"_s << 0.0;
    QTest::newRow("20-digit negative exponent -> 0") << u"1e-99999999999999999999"_s << 0.0;
    QTest::newRow("0 with 20-digit exponent -> 0") << u"0e99999999999999999999"_s << 0.0;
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

    const std::u16string read = u16(text);
    QVERIFY(overflows([&] { (void)solver::readNumber(read); }));
}

void NumbersTest::readNumberIgnoresProcessLocale()
{
#ifdef _WIN32
    const char *const name = "Russian_Russia.1251"; // the C runtime's own naming
#else
    const char *const name = "ru_RU.UTF-8";
#endif
    const ProcessLocale russian(name);
    if (!russian.isSet())
        QSKIP("the Russian locale is not available");
    QCOMPARE(std::localeconv()->decimal_point, ",");

    QCOMPARE(exactly(solver::readNumber(u"1.5")), u"1.5"_s);
    QCOMPARE(exactly(solver::readNumber(u"1,5")), u"1.5"_s);
    QCOMPARE(exactly(solver::readNumber(u"2.5e-1")), u"0.25"_s);
    QCOMPARE(exactly(solver::roundTo(2.675, 2)), u"2.68"_s);
    QCOMPARE(qs(solver::numberText(u"", 0.5, u'.')), u"0.5"_s);
    QCOMPARE(qs(solver::numberText(u"", -1.5e20, u'.')), u"-1.5E+20"_s);
}

void NumbersTest::roundTo_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");

    QTest::newRow("0.125 -> 0.13") << 0.125 << 2 << 0.13;
    QTest::newRow("2.675 -> 2.68") << 2.675 << 2 << 2.68;
    QTest::newRow("1.005 -> 1.01") << 1.005 << 2 << 1.01;
    QTest::newRow("-0.125 -> -0.13") << -0.125 << 2 << -0.13;
    QTest::newRow("-2.675 -> -2.68") << -2.675 << 2 << -2.68;
    QTest::newRow("0.124 -> 0.12") << 0.124 << 2 << 0.12;
    QTest::newRow("1/3 -> 0.33") << 1.0 / 3.0 << 2 << 0.33;
    QTest::newRow("2/6 -> 0.33") << 2.0 / 6.0 << 2 << 0.33;
    QTest::newRow("2/3 -> 0.67") << 2.0 / 3.0 << 2 << 0.67;
    QTest::newRow("-2/3 -> -0.67") << -2.0 / 3.0 << 2 << -0.67;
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
    QTest::newRow("1e15 + 1/8 unchanged") << 1e15 + 0.125 << 2 << 1e15 + 0.125;
    QTest::newRow("1.5e300 unchanged") << 1.5e300 << 2 << 1.5e300;
    QTest::newRow("largest unchanged") << Max << 2 << Max;
    QTest::newRow("-largest unchanged") << -Max << 2 << -Max;
    QTest::newRow("0 places: 2.5 -> 3") << 2.5 << 0 << 3.0;
    QTest::newRow("0 places: -2.5 -> -3") << -2.5 << 0 << -3.0;
    QTest::newRow("0 places: 0.5 -> 1") << 0.5 << 0 << 1.0;
    QTest::newRow("0 places: 0.49 -> 0") << 0.49 << 0 << 0.0;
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
    add("just below 1e15 stays plain", QString(), 999999999999999.9, u"999999999999999,9"_s);
    add("1e15 -> 1E+15", QString(), 1e15, u"1E+15"_s);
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

    QCOMPARE(qs(solver::numberText(u16(prefix), value, separator.unicode())), expected);
}

void NumbersTest::numberTextRefusesNonFinite()
{
    QVERIFY(overflows([] { (void)solver::numberText(u"X = ", Infinity, u','); }));
    QVERIFY(overflows([] { (void)solver::numberText(u"X = ", -Infinity, u','); }));
    QVERIFY(overflows([] { (void)solver::numberText(u"X = ", NaN, u','); }));
}

void NumbersTest::resultLines_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("c");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // The coefficients as typed; each case with both separators, expected with the comma.
    const auto add = [](const char *name, const QString &a, const QString &b, const QString &c,
                        const QString &first, const QString &second) {
        QTest::addRow("%s ','", name) << a << b << c << QChar(u',') << first << second;
        QString firstWithPoint = first;
        QString secondWithPoint = second;
        firstWithPoint.replace(u',', u'.');
        secondWithPoint.replace(u',', u'.');
        QTest::addRow("%s '.'", name)
            << a << b << c << QChar(u'.') << firstWithPoint << secondWithPoint;
    };
    const QString noRoots = u"Корней нет!"_s;
    const QString aIsZero = u"\u0410 = 0"_s; // Cyrillic А

    add("1 -3 2 -> 2, 1", u"1"_s, u"-3"_s, u"2"_s, u"X1 = 2"_s, u"X2 = 1"_s);
    add("2 -6 4 -> 2, 1", u"2"_s, u"-6"_s, u"4"_s, u"X1 = 2"_s, u"X2 = 1"_s);
    add("3 -10 3 -> 3, 0,33", u"3"_s, u"-10"_s, u"3"_s, u"X1 = 3"_s, u"X2 = 0,33"_s);
    add("-1 3 -2 -> 1, 2", u"-1"_s, u"3"_s, u"-2"_s, u"X1 = 1"_s, u"X2 = 2"_s);
    add("-1 -3 -2 -> -2, -1 (not sorted)", u"-1"_s, u"-3"_s, u"-2"_s, u"X1 = -2"_s, u"X2 = -1"_s);
    add("1 2 1 -> -1, -1", u"1"_s, u"2"_s, u"1"_s, u"X1 = -1"_s, u"X2 = -1"_s);
    add("4 4 1 -> -0,5, -0,5", u"4"_s, u"4"_s, u"1"_s, u"X1 = -0,5"_s, u"X2 = -0,5"_s);
    add("1 0 0 -> 0, 0", u"1"_s, u"0"_s, u"0"_s, u"X1 = 0"_s, u"X2 = 0"_s);
    add("1 0 1 -> no roots", u"1"_s, u"0"_s, u"1"_s, u"Дискриминант <0"_s, noRoots);
    add("1 0 -2 -> 1,41, -1,41", u"1"_s, u"0"_s, u"-2"_s, u"X1 = 1,41"_s, u"X2 = -1,41"_s);
    add("1 -0 -2 -> 1,41, -1,41", u"1"_s, u"-0"_s, u"-2"_s, u"X1 = 1,41"_s, u"X2 = -1,41"_s);
    add("1 0 -4 -> 2, -2", u"1"_s, u"0"_s, u"-4"_s, u"X1 = 2"_s, u"X2 = -2"_s);
    add("1 1 0 -> 0, -1", u"1"_s, u"1"_s, u"0"_s, u"X1 = 0"_s, u"X2 = -1"_s);
    add("1 -1e20 1 -> 1E+20, 0", u"1"_s, u"-1e20"_s, u"1"_s, u"X1 = 1E+20"_s, u"X2 = 0"_s);
    add("coefficients with decimals", u"0,5"_s, u"-1.25"_s, u"0,5"_s, u"X1 = 2"_s, u"X2 = 0,5"_s);
    // Cancellation in (-B + sqrt D) would give 0 for X1.
    add("1 1e15 1e13 -> -0,01, -1E+15", u"1"_s, u"1e15"_s, u"1e13"_s, u"X1 = -0,01"_s,
        u"X2 = -1E+15"_s);
    // (x + 0.7)²: B² and 4AC round apart, the double root must survive.
    add("1 1,4 0,49 -> -0,7 twice", u"1"_s, u"1,4"_s, u"0,49"_s, u"X1 = -0,7"_s, u"X2 = -0,7"_s);
    add("1 2 0,9999 -> -0,99, -1,01 (small D is no double root)", u"1"_s, u"2"_s, u"0,9999"_s,
        u"X1 = -0,99"_s, u"X2 = -1,01"_s);
    add("A 0, B 2, C -4 -> X = 2", u"0"_s, u"2"_s, u"-4"_s, aIsZero, u"X = 2"_s);
    add("A empty, B 2, C 3 -> X = -1,5", QString(), u"2"_s, u"3"_s, aIsZero, u"X = -1,5"_s);
    add("A abc, B 3, C 1 -> X = -0,33", u"abc"_s, u"3"_s, u"1"_s, aIsZero, u"X = -0,33"_s);
    add("A 0, B 5, C 0 -> X = 0", u"0"_s, u"5"_s, u"0"_s, aIsZero, u"X = 0"_s);
    add("A -0, B 0, C 5 -> no roots", u"-0"_s, u"0"_s, u"5"_s, aIsZero, noRoots);
    add("A 0, B 0, C 0 -> any X", u"0"_s, u"0"_s, u"0"_s, aIsZero, u"X - любое"_s);
    add("all empty -> any X", QString(), QString(), QString(), aIsZero, u"X - любое"_s);
}

void NumbersTest::resultLines()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, c);
    QFETCH(QChar, separator);
    QFETCH(QString, first);
    QFETCH(QString, second);

    const solver::ResultLines lines = solver::resultLines(
        solver::readNumber(u16(a)), solver::readNumber(u16(b)), solver::readNumber(u16(c)),
        separator.unicode());
    QCOMPARE(qs(lines.first), first);
    QCOMPARE(qs(lines.second), second);
}

void NumbersTest::resultLinesOverflow_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");

    QTest::newRow("B² (B 1e155)") << 1.0 << 1e155 << 1.0;
    QTest::newRow("B² before the A = 0 case (B 156 digits)")
        << 0.0 << solver::readNumber(u16(u"1"_s + QString(155, u'0'))) << 1.0;
    QTest::newRow("4·A (A 1e308)") << 1e308 << 0.0 << 0.0;
    QTest::newRow("4·A·C (A 1e300, C 1e300)") << 1e300 << 0.0 << 1e300;
    QTest::newRow("B² - 4AC (A -1e307, B 1.3e154, C 4.3)") << -1e307 << 1.3e154 << 4.3;
    QTest::newRow("root q/A (A 1e-300, B 1e10, C 1)") << 1e-300 << 1e10 << 1.0;
    // 2^-1070, 2^-34, 2^1000: B² = 4AC exactly, and -B/2A = -2^1035.
    QTest::newRow("double root -B/2A") << 8e-323 << 5.820766091346741e-11 << 1.0715086071862673e301;
    QTest::newRow("A 0: -C/B (B 1e-300, C 1e300)") << 0.0 << 1e-300 << 1e300;
}

void NumbersTest::resultLinesOverflow()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);

    QVERIFY(overflows([&] { (void)solver::resultLines(a, b, c, u','); }));
}

void NumbersTest::noInfinityOrNanReachesALine()
{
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
                solver::ResultLines lines;
                try {
                    lines = solver::resultLines(a, b, c, u',');
                } catch (const app::RuntimeError &error) {
                    QCOMPARE(error.number(), app::errors::Overflow);
                    ++overflowCount;
                    continue;
                }
                for (const QString &line : {qs(lines.first), qs(lines.second)}) {
                    const QByteArray where =
                        QString(u"%1 %2 %3: %4"_s).arg(a).arg(b).arg(c).arg(line).toUtf8();
                    QVERIFY2(!line.contains(u"inf"_s, Qt::CaseInsensitive), where.constData());
                    QVERIFY2(!line.contains(u"nan"_s, Qt::CaseInsensitive), where.constData());
                    QVERIFY2(!line.endsWith(u" -0"_s), where.constData());
                    ++lineCount;
                }
            }
        }
    }
    // Both outcomes must really occur for the sweep to mean anything.
    QVERIFY(overflowCount > 0);
    QVERIFY(lineCount > 0);
}

QTEST_APPLESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
