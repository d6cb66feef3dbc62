/*
 * Checks the calculate and clear commands of the main window: the texts they leave, the order of
 * their toolkit calls, and what remains on screen when a step fails. A test fills the fields with
 * enter(), presses a button or calls the command directly, and compares shown(), the three fields
 * followed by the two result lines, with what it expects. ScriptedToolkit records the calls and
 * reports, and can answer a chosen call with a chosen status. init() empties all five texts before
 * each row, so no row sees another's leftovers.
 */
#include "app/tool_window.h"
#include "app/windowing.h"
#include "program_start.h"
#include "scripted_toolkit.h"
#include "solver/form1.h"

#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Expected texts are written with a comma; the program writes the user's separator.
QString localised(QString text)
{
    // With a point as separator "X2 = 0,33" becomes "X2 = 0.33". Every comma is replaced, so an
    // expected text must not use one for anything else.
    return text.replace(u',', QLocale::system().decimalPoint());
}

// Writes to the widgets directly, not through the toolkit, so these writes do not show up in
// calls().
void enter(const QString &a, const QString &b, const QString &c)
{
    form().Text1().setText(a);
    form().Text2().setText(b);
    form().Text3().setText(c);
}

// 1E155 is itself a valid double, but its square, 1E310, is beyond the largest one, about 1.8E308.
const QString bigB = u"1"_s + QString(155, u'0');

// The number a result line shows, and the power of ten of its last digit.
struct Shown
{
    double value = 0;
    int lastDigit = 0;
};

Shown numberIn(const QString &line)
{
    QString number = line.section(u" = "_s, 1);
    number.replace(QLocale::system().decimalPoint(), u"."_s);
    const QString mantissa = number.section(u'E', 0, 0);
    const qsizetype point = mantissa.indexOf(u'.');
    int lastDigit = point < 0 ? 0 : -static_cast<int>(mantissa.size() - point - 1);
    if (number.contains(u'E'))
        lastDigit += number.section(u'E', 1).toInt();
    return {number.toDouble(), lastDigit};
}

} // namespace

class CommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startMainWindow()); }

    // Qt Test calls this before every test and every data row. It empties the widgets itself
    // rather than through ClearFields(), so a broken clear command cannot spoil the other tests.
    void init()
    {
        enter({}, {}, {});
        form().Label5().clear();
        form().Label6().clear();
    }

    void calculate_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");

        QTest::newRow("1 -3 2 → 2, 1") << u"1"_s << u"-3"_s << u"2"_s << u"X1 = 2"_s << u"X2 = 1"_s;
        QTest::newRow("2 -6 4 → 2, 1") << u"2"_s << u"-6"_s << u"4"_s << u"X1 = 2"_s << u"X2 = 1"_s;
        // The discriminant is 100 - 36 = 64, so the roots are (10 + 8) / 6 = 3 and (10 - 8) / 6 =
        // 0.333..., shown with two decimals.
        QTest::newRow("3 -10 3 → 3, 0,33")
            << u"3"_s << u"-10"_s << u"3"_s << u"X1 = 3"_s << u"X2 = 0,33"_s;
        // X1 is the root with the plus sign, not the larger one: (-3 + 1) / -2 = 1 comes before
        // (-3 - 1) / -2 = 2.
        QTest::newRow("-1 3 -2 → smaller root first")
            << u"-1"_s << u"3"_s << u"-2"_s << u"X1 = 1"_s << u"X2 = 2"_s;
        QTest::newRow("1 2 1 → double root")
            << u"1"_s << u"2"_s << u"1"_s << u"X1 = -1"_s << u"X2 = -1"_s;
        QTest::newRow("4 4 1 → -0,5 twice")
            << u"4"_s << u"4"_s << u"1"_s << u"X1 = -0,5"_s << u"X2 = -0,5"_s;
        QTest::newRow("1 0 1 → no roots")
            << u"1"_s << u"0"_s << u"1"_s << u"Дискриминант <0"_s << u"Корней нет!"_s;
        QTest::newRow("1 0 -2 → ±1,41")
            << u"1"_s << u"0"_s << u"-2"_s << u"X1 = 1,41"_s << u"X2 = -1,41"_s;
        QTest::newRow("1 empty -4 → ±2")
            << u"1"_s << QString() << u"-4"_s << u"X1 = 2"_s << u"X2 = -2"_s;
        // Text that is no number counts as 0, which leaves x² + x = 0.
        QTest::newRow("1 1 letters → 0, -1")
            << u"1"_s << u"1"_s << u"абв"_s << u"X1 = 0"_s << u"X2 = -1"_s;
        // On paper the discriminant is 1.96 - 1.96 = 0. In plain double arithmetic 1.4 · 1.4 comes
        // out just below 4 · 0.49, and the negative difference would give the no-roots lines; this
        // row demands the double root.
        QTest::newRow("decimals either way")
            << u"1"_s << u"1,4"_s << u"0.49"_s << u"X1 = -0,7"_s << u"X2 = -0,7"_s;
        // An empty A counts as 0 and makes the equation linear: 2x - 4 = 0. The first line then
        // says so and the second holds the only root.
        QTest::newRow("A empty, B 2, C -4 → X = 2")
            << QString() << u"2"_s << u"-4"_s << u"А = 0"_s << u"X = 2"_s;
        QTest::newRow("A 0, B 0, C 5")
            << u"0"_s << u"0"_s << u"5"_s << u"А = 0"_s << u"Корней нет!"_s;
        // The root, -1E-155, rounds to 0 and must appear without a minus sign. Squaring B would
        // overflow, so the linear case must be decided before any discriminant is worked out.
        QTest::newRow("A 0, B of 156 digits → X = 0 (no B²)")
            << u"0"_s << bigB << u"1"_s << u"А = 0"_s << u"X = 0"_s;
        // The first root is 9.59 / 14 = 0.685, halfway between two shown values. It has to go up;
        // rounding to the even digit would give 0,68.
        QTest::newRow("7 -4,795 0 → a tie, 0,69")
            << u"7"_s << u"-4,795"_s << u"0"_s << u"X1 = 0,69"_s << u"X2 = 0"_s;
        // In plain double arithmetic 4 · A · C would underflow to 0 and both roots would come out
        // as 0.
        QTest::newRow("1e-300 0 -1e-300 → ±1")
            << u"1e-300"_s << u"0"_s << u"-1e-300"_s << u"X1 = 1"_s << u"X2 = -1"_s;
        QTest::newRow("all empty")
            << QString() << QString() << QString() << u"А = 0"_s << u"X - любое"_s;
    }

    void calculate()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(QString, first);
        QFETCH(QString, second);
        ScriptedToolkit toolkit;
        enter(a, b, c);
        QTest::mouseClick(&form().Command1(), Qt::LeftButton);
        QCOMPARE(shown(), (QStringList{a, b, c, localised(first), localised(second)}));
        QVERIFY(toolkit.reports().isEmpty());
        // The exact list fixes the order: all three fields are read before either line is written,
        // and nothing is read twice.
        QCOMPARE(toolkit.calls(),
                 (QStringList{u"TextGet Text1"_s, u"TextGet Text2"_s, u"TextGet Text3"_s,
                              u"CaptionSet Label5"_s, u"CaptionSet Label6"_s}));
    }

    // Switches from no roots to roots and back, so that each line is seen to be overwritten in
    // both directions and no half of an older answer stays.
    void calculateReplacesBothLines()
    {
        ScriptedToolkit toolkit;
        enter(u"1"_s, u"0"_s, u"1"_s);
        form().CalculateRoots();
        enter(u"1"_s, u"-3"_s, u"2"_s);
        form().CalculateRoots();
        QCOMPARE(form().Label5().text(), u"X1 = 2"_s);
        QCOMPARE(form().Label6().text(), u"X2 = 1"_s);
        enter(u"1"_s, u"0"_s, u"1"_s);
        form().CalculateRoots();
        QCOMPARE(form().Label5().text(), u"Дискриминант <0"_s);
        QCOMPARE(form().Label6().text(), u"Корней нет!"_s);
    }

    void calculateStepFails_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The lines held "old" before the press; the roots of 1 -3 2 are 2 and 1.
        QTest::newRow("reading A") << u"TextGet Text1"_s << u"old 5"_s << u"old 6"_s;
        QTest::newRow("reading B") << u"TextGet Text2"_s << u"old 5"_s << u"old 6"_s;
        QTest::newRow("reading C") << u"TextGet Text3"_s << u"old 5"_s << u"old 6"_s;
        QTest::newRow("writing X1") << u"CaptionSet Label5"_s << u"old 5"_s << u"old 6"_s;
        // The lines are written one after the other and the first is not taken back, so here the
        // new X1 stands above the old second line.
        QTest::newRow("writing X2") << u"CaptionSet Label6"_s << u"X1 = 2"_s << u"old 6"_s;
    }

    void calculateStepFails()
    {
        QFETCH(QString, call);
        QFETCH(QString, first);
        QFETCH(QString, second);
        form().Label5().setText(u"old 5"_s);
        form().Label6().setText(u"old 6"_s);
        enter(u"1"_s, u"-3"_s, u"2"_s);
        const QStringList steps{u"TextGet Text1"_s, u"TextGet Text2"_s, u"TextGet Text3"_s,
                                u"CaptionSet Label5"_s, u"CaptionSet Label6"_s};
        {
            // The inner block ends this toolkit, and its failing answer with it, before the second
            // press is made under a fresh one.
            ScriptedToolkit toolkit;
            toolkit.answer(call, -2147467259);
            QTest::mouseClick(&form().Command1(), Qt::LeftButton);

            // The command must stop at the failing call: for "TextGet Text2", at index 1, only the
            // first two steps are recorded.
            QCOMPARE(toolkit.calls(), steps.mid(0, steps.indexOf(call) + 1));
            QCOMPARE(toolkit.reports().size(), 1);
            const app::RuntimeError &report = toolkit.reports().front();
            QCOMPARE(report.number(), app::errors::CallFailed);
            const QString description = QString::fromStdString(report.description());
            // The part after the space is the control's name; the report must give both that name
            // and the status.
            QVERIFY2(description.contains(call.section(u' ', 1)), qPrintable(description));
            QVERIFY2(description.contains(u"-2147467259"_s), qPrintable(description));
        }
        QCOMPARE(shown(), (QStringList{u"1"_s, u"-3"_s, u"2"_s, first, second}));

        // The program goes on: the next press works.
        ScriptedToolkit toolkit;
        QTest::mouseClick(&form().Command1(), Qt::LeftButton);
        QCOMPARE(form().Label6().text(), u"X2 = 1"_s);
        QVERIFY(toolkit.reports().isEmpty());
    }

    // Only the sign of a status decides. Any value above zero, up to the largest 32-bit one, must
    // let the command run on as if it were 0.
    void positiveStatusIsSuccess()
    {
        ScriptedToolkit toolkit;
        for (const char *name : {"Text1", "Text2", "Text3"})
            toolkit.answer(QString::fromLatin1(name), app::Member::TextGet, 1);
        toolkit.answer(u"Label5"_s, app::Member::CaptionSet, 0x7fffffff);
        toolkit.answer(u"Label6"_s, app::Member::CaptionSet, 3);
        enter(u"1"_s, u"-3"_s, u"2"_s);
        form().CalculateRoots();
        QVERIFY(toolkit.reports().isEmpty());
        QCOMPARE(form().Label5().text(), u"X1 = 2"_s);
        QCOMPARE(form().Label6().text(), u"X2 = 1"_s);
    }

    // The three rows overflow at different points: B squared is 1E310, A as typed is already
    // 1E399, and 4 · A · C is -4E400.
    void overflowKeepsTheLines_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::newRow("B of 156 digits") << u"1"_s << bigB << u"1"_s;
        QTest::newRow("A of 400 digits") << u"1"_s + QString(399, u'0') << u"1"_s << u"1"_s;
        QTest::newRow("4·A·C too large") << u"1e200"_s << u"1"_s << u"-1e200"_s;
    }

    void overflowKeepsTheLines()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        ScriptedToolkit toolkit;
        form().Label5().setText(u"X1 = 2"_s);
        form().Label6().setText(u"X2 = 1"_s);
        enter(a, b, c);
        QTest::mouseClick(&form().Command1(), Qt::LeftButton);
        QCOMPARE(toolkit.reports().size(), 1);
        QCOMPARE(toolkit.reports().front().number(), app::errors::Overflow);
        QCOMPARE(shown(), (QStringList{a, b, c, u"X1 = 2"_s, u"X2 = 1"_s}));
        // Equal texts alone would not prove this: the command must not even try to write a line
        // once the calculation has overflowed.
        QVERIFY(!toolkit.calls().contains(u"CaptionSet Label5"_s));
    }

    void widestRootsFit_data()
    {
        QTest::addColumn<QString>("family"); // empty: the window's own font
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<double>("x1");
        QTest::addColumn<double>("x2");

        const double root2 = std::sqrt(2.0);
        // The root for the row with A = -1 and C = 1.7976931348623157e300. Dividing by a negative
        // A puts the negative root first, hence -root before root there.
        const double root = std::sqrt(1.7976931348623157e300);
        // Nimbus Sans is of the window's fallback list (and of the same widths as the first);
        // DejaVu Sans, Qt's own default here, is a good deal wider.
        for (const QString &family : {QString(), u"Nimbus Sans"_s, u"DejaVu Sans"_s}) {
            const QByteArray font = family.isEmpty() ? "window font" : family.toUtf8();
            const auto add = [&font](const char *name) -> QTestData & {
                return QTest::addRow("%s, %s", font.constData(), name);
            };
            add("±√2·10^20, 17 digits")
                << family << u"1"_s << u"0"_s << u"-2e40"_s << root2 * 1e20 << -root2 * 1e20;
            add("±√2·10^10, two decimals")
                << family << u"1"_s << u"0"_s << u"-2e20"_s << root2 * 1e10 << -root2 * 1e10;
            add("±√2·10^14, plain")
                << family << u"1"_s << u"0"_s << u"-2e28"_s << root2 * 1e14 << -root2 * 1e14;
            // With C = 0 one root is 0 and the other is -B / A, here 1.2345678901234567 / 1e-200.
            // The sign of B decides which of the two lines gets the long number.
            add("1,2345678901234567E+200 and 0")
                << family << u"1e-200"_s << u"-1,2345678901234567"_s << u"0"_s
                << 1.2345678901234567e200 << 0.0;
            add("0 and -9,8765432109876543E+200")
                << family << u"1e-200"_s << u"9,8765432109876543"_s << u"0"_s << 0.0
                << -9.8765432109876543e200;
            add("±1,3407807929942596E+150, A negative")
                << family << u"-1"_s << u"0"_s << u"1,7976931348623157e300"_s << -root << root;
            add("-999999999999999,875 and 0") << family << u"1"_s << u"999999999999999,875"_s
                                              << u"0"_s << 0.0 << -999999999999999.875;
            // Linear: "А = 0" and the root in the shorter label.
            add("X = -1,2345678901234567E+300")
                << family << u"0"_s << u"1e-10"_s << u"1,2345678901234567e290"_s << qQNaN()
                << -1.2345678901234567e300;
        }
    }

    void widestRootsFit()
    {
        QFETCH(QString, family);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(double, x1);
        QFETCH(double, x2);
        QLabel &label5 = form().Label5();
        QLabel &label6 = form().Label6();
        const QFont windowFont = label5.font();
        if (!family.isEmpty()) {
            // The font is only a request, and Qt silently substitutes another if the family is
            // missing. The check below makes that a failure instead of measuring the wrong font.
            QFont font(family, windowFont.pointSize());
            // fontconfig may add the foundry: "Nimbus Sans [urw]".
            QVERIFY2(QFontInfo(font).family().startsWith(family),
                     qPrintable(QFontInfo(font).family()));
            label5.setFont(font);
            label6.setFont(font);
        }
        // A guard rather than plain calls at the end, because a failed check returns early. init()
        // does not reset fonts, so a changed one would leak into the following rows.
        const auto restore = qScopeGuard([&] {
            label5.setFont(windowFont);
            label6.setFont(windowFont);
        });

        ScriptedToolkit toolkit;
        enter(a, b, c);
        QTest::mouseClick(&form().Command1(), Qt::LeftButton);
        QVERIFY(toolkit.reports().isEmpty());
        const std::pair<const QLabel *, double> lines[] = {{&label5, x1}, {&label6, x2}};
        for (const auto &[label, root] : lines) {
            if (std::isnan(root))
                continue; // not a root's line
            const QString text = label->text();
            const QByteArray what = text.toUtf8();
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(text)
                         <= label->contentsRect().width(),
                     what.constData());
            const Shown shown = numberIn(text);
            // Within half a unit of the last digit shown (and the root's own rounding).
            const double allowed = 0.5 * std::pow(10.0, shown.lastDigit) * (1 + 1e-15)
                + 4e-16 * std::abs(root);
            // For a line with two decimals the limit is about 0.005; for the E+200 line with 16
            // decimals it is about 5E183. The added 4e-16 of the root covers the rounding of the
            // expected value itself.
            QVERIFY2(std::abs(shown.value - root) <= allowed, what.constData());
        }
    }

    void clear()
    {
        ScriptedToolkit toolkit;
        enter(u"1"_s, u"-3"_s, u"2"_s);
        form().CalculateRoots();
        QTest::mouseClick(&form().Command3(), Qt::LeftButton);
        // Five null strings, which compare equal to the widgets' empty texts.
        QCOMPARE(shown(), QStringList(5));
        QVERIFY(toolkit.reports().isEmpty());

        // Already empty: all five writes are made again, and nothing changes.
        QTest::mouseClick(&form().Command3(), Qt::LeftButton);
        QCOMPARE(shown(), QStringList(5));
        const QStringList writes{u"TextSet Text1"_s, u"TextSet Text2"_s, u"TextSet Text3"_s,
                                 u"CaptionSet Label5"_s, u"CaptionSet Label6"_s};
        // The calls of CalculateRoots() come first in the record, so only the last ten, five from
        // each press, are compared.
        QCOMPARE(toolkit.calls().mid(toolkit.calls().size() - 10), writes + writes);

        // The next calculation finds the fields empty.
        form().CalculateRoots();
        QCOMPARE(form().Label5().text(), u"А = 0"_s);
    }

    void clearKeepsTheFocus()
    {
        // Pressed from the keyboard, the button keeps the focus; no field takes it.
        form().Command3().setFocus();
        QTest::keyClick(&form().Command3(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), &form().Command3());

        form().Text2().setFocus();
        QTest::keyClicks(&form().Text2(), u"7"_s);
        form().ClearFields();
        QCOMPARE(QApplication::focusWidget(), &form().Text2());
    }

    void clearStepFails_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("Text1") << 0;
        QTest::newRow("Text2") << 1;
        QTest::newRow("Text3") << 2;
        QTest::newRow("Label5") << 3;
        QTest::newRow("Label6") << 4;
    }

    // The row's number is both the index of the failing control and the count of controls already
    // emptied. With 2, three calls are recorded, Text1 and Text2 are empty, and Text3 and both
    // lines keep their texts.
    void clearStepFails()
    {
        QFETCH(int, failing);
        const QStringList names{u"Text1"_s, u"Text2"_s, u"Text3"_s, u"Label5"_s, u"Label6"_s};
        const QStringList before{u"1"_s, u"2"_s, u"3"_s, u"line 5"_s, u"line 6"_s};
        enter(before[0], before[1], before[2]);
        form().Label5().setText(before[3]);
        form().Label6().setText(before[4]);

        ScriptedToolkit toolkit;
        // The first three names are fields, written through TextSet; the last two are labels,
        // written through CaptionSet.
        toolkit.answer(names[failing], failing < 3 ? app::Member::TextSet : app::Member::CaptionSet,
                       -1);
        QTest::mouseClick(&form().Command3(), Qt::LeftButton);

        QCOMPARE(toolkit.reports().size(), 1);
        QCOMPARE(toolkit.calls().size(), failing + 1);
        QStringList expected = before;
        for (int step = 0; step < failing; ++step)
            expected[step].clear();
        QCOMPARE(shown(), expected);
    }
};

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
