#include "app/windowing.h"
#include "solver/form1.h"
#include "solver/numbers.h"

#include <QtCore/QLocale>
#include <QtGui/QFontMetrics>

#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {

std::u16string_view utf16(const QString &text)
{
    // Nothing is copied: the view is valid only while the QString lives unchanged. readCoefficient
    // keeps its text in a local until readNumber has returned a plain double.
    return {reinterpret_cast<const char16_t *>(text.utf16()),
            static_cast<std::size_t>(text.size())};
}

// The user's decimal separator; '.' where the locale's is not one character.
char16_t decimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    // The result lines take a single UTF-16 unit, so a separator of any other length falls back to
    // a dot.
    return separator.size() == 1 ? separator.front().unicode() : u'.';
}

double readCoefficient(QLineEdit &(Form1::*field)() const)
{
    const QString text = app::checkedTextGet(app::control(field));
    return solver::readNumber(utf16(text), decimalSeparator());
}

// A root's line, with as many digits as the label shows whole in its own font.
QString rootLine(std::u16string_view prefix, solver::Root root, QLabel &(Form1::*line)() const)
{
    const QLabel &label = app::control(line);
    const QFontMetrics metrics(label.font());
    const solver::Room room{label.contentsRect().width(), [&metrics](std::u16string_view text) {
                                return metrics.horizontalAdvance(QString::fromUtf16(
                                    text.data(), static_cast<qsizetype>(text.size())));
                            }};
    return QString::fromStdU16String(solver::numberText(prefix, root, decimalSeparator(), room));
}

struct ResultLines
{
    QString first;
    QString second;
};

ResultLines resultLines(const solver::Answer &answer)
{
    using Kind = solver::Answer::Kind;
    const QString aIsZero = u"А = 0"_s; // the Cyrillic letter of the field
    switch (answer.kind) {
    case Kind::TwoRoots:
        return {rootLine(u"X1 = ", answer.x1, &Form1::Label5),
                rootLine(u"X2 = ", answer.x2, &Form1::Label6)};
    case Kind::NoRealRoots:
        return {u"Дискриминант <0"_s, u"Корней нет!"_s};
    case Kind::LinearRoot:
        return {aIsZero, rootLine(u"X = ", answer.x1, &Form1::Label6)};
    case Kind::NoRoot:
        return {aIsZero, u"Корней нет!"_s};
    case Kind::AnyX:
        break;
    }
    return {aIsZero, u"X - любое"_s};
}

} // namespace

void Form1::CalculateRoots()
{
    const double a = readCoefficient(&Form1::Text1);
    const double b = readCoefficient(&Form1::Text2);
    const double c = readCoefficient(&Form1::Text3);
    // Both lines are known before the first is written.
    const ResultLines lines = resultLines(solver::solve(a, b, c));
    app::checkedCaptionSet(app::control(&Form1::Label5), lines.first);
    app::checkedCaptionSet(app::control(&Form1::Label6), lines.second);
}
