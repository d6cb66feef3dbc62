/*
 * Takes the typed coefficients to the two result labels. Reading, parsing and computing all finish
 * before the labels are touched, so an error thrown in those steps leaves the previous results on
 * show.
 */
#include "app/windowing.h"
#include "solver/form1.h"
#include "solver/numbers.h"

#include <QtCore/QLocale>

#include <string_view>

namespace {

std::u16string_view utf16(const QString &text)
{
    // Nothing is copied: the view is valid only while the QString lives unchanged. readCoefficient
    // keeps its text in a local until readNumber has returned a plain double.
    return {reinterpret_cast<const char16_t *>(text.utf16()),
            static_cast<std::size_t>(text.size())};
}

double readCoefficient(QLineEdit &(Form1::*field)() const)
{
    QLineEdit &control = (app::windowInstance<Form1>().*field)();
    QString text;
    app::resultCheck(app::textGet(control, text), control, app::Interface::TextField,
                     app::Member::TextGet);
    return solver::readNumber(utf16(text));
}

void writeLine(QLabel &(Form1::*line)() const, const std::u16string &caption)
{
    QLabel &control = (app::windowInstance<Form1>().*line)();
    app::resultCheck(app::captionSet(control, QString::fromStdU16String(caption)), control,
                     app::Interface::Label, app::Member::CaptionSet);
}

char16_t decimalSeparator()
{
    const QString separator = QLocale::system().decimalPoint();
    // The result lines take a single UTF-16 unit, so a separator of any other length falls back to
    // a dot.
    return separator.size() == 1 ? separator.front().unicode() : u'.';
}

} // namespace

void Form1::CalculateRoots()
{
    // Read in order, so with several bad fields only the first is reported.
    const double a = readCoefficient(&Form1::Text1);
    const double b = readCoefficient(&Form1::Text2);
    const double c = readCoefficient(&Form1::Text3);
    // Both lines are known before the first is written.
    const solver::ResultLines lines = solver::resultLines(a, b, c, decimalSeparator());
    writeLine(&Form1::Label5, lines.first);
    writeLine(&Form1::Label6, lines.second);
}
