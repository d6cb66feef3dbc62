/*
 * Starts the program with Form1 as its main window; a failing show status makes runProgram return
 * a failure exit status.
 */
#include "app/startup.h"
#include "app/windowing.h"
#include "solver/form1.h"

int main(int /*argc*/, char * /*argv*/[])
{
    return app::runProgram([] { return !app::isFailure(app::show(app::windowInstance<Form1>())); });
}
