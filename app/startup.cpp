#include "app/startup.h"

#include "app/runtime_error.h"
#include "app/tool_window.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QApplication>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#endif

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

// A descriptor left closed by whoever started the program would be the next one
// opened, possibly the X connection, and the toolkit's first warning to standard
// error would then go down that connection and hang the start. So 0, 1 and 2 are
// taken first, on /dev/null where closed.
void openStandardDescriptors()
{
#if defined(Q_OS_UNIX)
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free descriptor: this one, since the lower ones are open.
        const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
#endif
}

} // namespace

int runProgram(const std::function<void()> &showStartWindow)
{
    openStandardDescriptors();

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
        showStartWindow();
    } catch (const RuntimeError &error) {
        // No window stands yet to show a report over.
        std::fprintf(stderr, "trovalin: the main window could not be shown: %s\n", error.what());
        std::fflush(stderr);
        return EXIT_FAILURE;
    }
    return QApplication::exec();
}

} // namespace app
