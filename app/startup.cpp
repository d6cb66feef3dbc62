#include "app/startup.h"

#include "app/runtime_error.h"
#include "app/tool_window.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QApplication>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace app {
namespace {

struct StartupMessage
{
    QtMsgType type;
    const char *category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<StartupMessage> heldBack;

// While the toolkit starts, its messages are held back: if it cannot start, one
// clear line replaces them (and the abort that would follow); if it can, they are
// passed on as usual.
void startupHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldBack.append({type, context.category, text});
        return;
    }
    QString reason;
    for (const StartupMessage &message : std::as_const(heldBack)) {
        if (message.type == QtWarningMsg || message.type == QtCriticalMsg) {
            reason = message.text;
            break;
        }
    }
    if (reason.isEmpty())
        reason = text.section(u'\n', 0, 0);
    std::fprintf(stderr, "trovalin: the windowing system could not start: %s\n",
                 reason.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int runProgram(const std::function<bool()> &showStartWindow)
{
    // The real command line is not the program's to read, nor Qt's.
    static std::array<char, 9> programName{"trovalin"};
    static std::array<char *, 2> arguments{programName.data(), nullptr};
    int argumentCount = 1;

    previousHandler = qInstallMessageHandler(startupHandler);
    QApplication application(argumentCount, arguments.data());
    qInstallMessageHandler(previousHandler);
    for (const StartupMessage &message : std::as_const(heldBack)) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category);
        qt_message_output(message.type, context, message.text);
    }
    heldBack.clear();

    prepareToolkit();
    try {
        if (!showStartWindow())
            return EXIT_FAILURE;
    } catch (const RuntimeError &error) {
        // No window stands yet to show a report over.
        std::fprintf(stderr, "trovalin: %s\n", error.what());
        return EXIT_FAILURE;
    }
    return QApplication::exec();
}

} // namespace app
