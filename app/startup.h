#pragma once

#include "app/windowing.h"

#include <functional>

namespace app {

// Starts the toolkit as if with no command line, lets `showStartWindow` create
// and show the main window, and runs the event loop until the last window has
// closed. Returns the process's exit status: 1, after a line on standard error
// saying why, when the toolkit cannot start or the main window cannot be shown.
[[nodiscard]] int runProgram(const std::function<void()> &showStartWindow);

// The start-up window: its instance, shown, the status checked.
template <typename Window>
void showStartWindow()
{
    checkedShow(windowInstance<Window>());
}

} // namespace app
