#pragma once

#include <functional>

namespace app {

// Starts the toolkit as if with no command line, lets `showStartWindow` create
// and show the main window, and runs the event loop until the last window has
// closed. Returns the process's exit status.
[[nodiscard]] int runProgram(const std::function<bool()> &showStartWindow);

} // namespace app
