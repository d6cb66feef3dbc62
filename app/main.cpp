/*
 * Starts the program with Form1 as its first window, ignoring arguments.
 */
#include "app/startup.h"
#include "solver/form1.h"

int main(int /*argc*/, char * /*argv*/[])
{
    return app::runProgram(app::showStartWindow<Form1>);
}
