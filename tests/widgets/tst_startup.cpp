// The start as main() makes it, when the main window cannot be shown: the
// process must say why on standard error and end with status 1.

#include "app/startup.h"
#include "scripted_toolkit.h"
#include "solver/form1.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using namespace Qt::Literals::StringLiterals;

int main()
{
    ScriptedToolkit toolkit;
    toolkit.answer(u"Show Form1"_s, -3);

    std::FILE *captured = std::tmpfile();
    const int standardError = ::dup(2);
    if (captured == nullptr || standardError == -1 || ::dup2(::fileno(captured), 2) == -1) {
        std::perror("tst_startup: cannot capture standard error");
        return EXIT_FAILURE;
    }
    const int status = app::runProgram(app::showStartWindow<Form1>);
    std::fflush(stderr);
    ::dup2(standardError, 2);

    std::string said;
    std::rewind(captured);
    for (int c = std::fgetc(captured); c != EOF; c = std::fgetc(captured))
        said += static_cast<char>(c);
    std::printf("exit status %d, standard error:\n%s\n", status, said.c_str());

    const std::string expected = "trovalin: the main window could not be shown: "
                                 "Не удалось выполнить показ окна: окно Form1, состояние -3";
    bool passed = true;
    if (status != 1) {
        std::printf("FAIL: the exit status is not 1\n");
        passed = false;
    }
    if (said.find(expected) == std::string::npos) {
        std::printf("FAIL: standard error does not say \"%s\"\n", expected.c_str());
        passed = false;
    }
    if (toolkit.calls() != QStringList{u"Show Form1"_s}) {
        std::printf("FAIL: calls %s\n", qPrintable(toolkit.calls().join(u", "_s)));
        passed = false;
    }
    std::printf("%s\n", passed ? "PASS" : "FAIL");
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
