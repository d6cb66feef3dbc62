#pragma once

#include "app/runtime_error.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtWidgets/QPushButton>

#include <cstdint>
#include <functional>
#include <new>

class QLabel;
class QLineEdit;
class QObject;
class QWidget;

// The program's one door to the windowing toolkit. Commands reach windows and
// controls only through these calls, and every call that can fail returns a
// status that goes straight to resultCheck().
namespace app {

// Zero and above is success; only a negative status is a failure.
using Status = std::int32_t;
inline constexpr Status StatusOk = 0;

[[nodiscard]] constexpr bool isFailure(Status status) noexcept
{
    return status < 0;
}

// The member of a toolkit call, and the interface it was made through.
enum class Member { TextGet, TextSet, CaptionSet, Show };
enum class Interface { TextField, Label, Window };

// The toolkit calls that can fail, and the error report. The program uses the
// default instance; a replacement (installToolkit) can answer any call with a
// chosen status, which is how the failure paths are exercised.
class Toolkit
{
public:
    Toolkit() = default;
    virtual ~Toolkit() = default;
    Q_DISABLE_COPY_MOVE(Toolkit)

    virtual Status textGet(const QLineEdit &field, QString &text);
    virtual Status textSet(QLineEdit &field, const QString &text);
    virtual Status captionSet(QLabel &label, const QString &caption);
    // Shows a window without blocking and without an owner; an open window
    // stays the one window and comes to the front.
    virtual Status show(QWidget &window);
    // Shows an unhandled run-time error; returns once the user has seen it.
    virtual void reportError(const RuntimeError &error);
};

// The toolkit in use. installToolkit(nullptr) restores the default one.
[[nodiscard]] Toolkit &toolkit();
void installToolkit(Toolkit *replacement);

// Window instance: the single instance of a window class, created hidden on
// first use. The slot is never emptied, so the window lives until the end.
template <typename Window>
[[nodiscard]] Window &windowInstance()
{
    static Window *slot = nullptr;
    if (slot == nullptr) {
        try {
            slot = new Window;
        } catch (const std::bad_alloc &) {
            throw errors::outOfMemory();
        }
    }
    return *slot;
}

[[nodiscard]] inline Status textGet(const QLineEdit &field, QString &text)
{
    return toolkit().textGet(field, text);
}

[[nodiscard]] inline Status textSet(QLineEdit &field, const QString &text)
{
    return toolkit().textSet(field, text);
}

[[nodiscard]] inline Status captionSet(QLabel &label, const QString &caption)
{
    return toolkit().captionSet(label, caption);
}

[[nodiscard]] inline Status show(QWidget &window)
{
    return toolkit().show(window);
}

// Raises the run-time error for a failing status; does nothing otherwise.
void resultCheck(Status status, const QObject &target, Interface interface, Member member);

// Control of a window: the control, reached anew through the window's instance.
template <typename Window, typename Control>
[[nodiscard]] Control &control(Control &(Window::*accessor)() const)
{
    return (windowInstance<Window>().*accessor)();
}

// The checked calls: one toolkit call, its status handed at once to resultCheck
// with the interface and member that the call itself is. A failing status
// raises the run-time error there.
[[nodiscard]] QString checkedTextGet(const QLineEdit &field);
void checkedTextSet(QLineEdit &field, const QString &text);
void checkedCaptionSet(QLabel &label, const QString &caption);
void checkedShow(QWidget &window);

// Runs one command to its end or to its failing step. This is the one place
// where a run-time error stops: it goes to the error report and the program
// goes on.
void runCommand(const std::function<void()> &command);

// Binds a button's click to a parameterless handler of its window.
template <typename Window>
void bindClick(QPushButton &button, Window &window, void (Window::*handler)())
{
    QObject::connect(&button, &QPushButton::clicked, &window, [&window, handler] {
        runCommand([&window, handler] { (window.*handler)(); });
    });
}

} // namespace app
