/*
 * Empties the input fields and then the result lines, checking the status of each write before the
 * next.
 */
#include "app/windowing.h"
#include "solver/form1.h"

namespace {

// Each write reaches its control anew through the main window's instance.
void emptyField(QLineEdit &(Form1::*field)() const)
{
    QLineEdit &control = (app::windowInstance<Form1>().*field)();
    app::resultCheck(app::textSet(control, {}), control, app::Interface::TextField,
                     app::Member::TextSet);
}

void emptyLine(QLabel &(Form1::*line)() const)
{
    QLabel &control = (app::windowInstance<Form1>().*line)();
    app::resultCheck(app::captionSet(control, {}), control, app::Interface::Label,
                     app::Member::CaptionSet);
}

} // namespace

void Form1::ClearFields()
{
    // A failing write throws and nothing is rolled back: if Text2 fails, Text1 is already empty
    // while Text3 and both labels keep their text.
    emptyField(&Form1::Text1);
    emptyField(&Form1::Text2);
    emptyField(&Form1::Text3);
    emptyLine(&Form1::Label5);
    emptyLine(&Form1::Label6);
}
