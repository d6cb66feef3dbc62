#pragma once

#include "app/tool_window.h"
#include "app/windowing.h"
#include "solver/form1.h"

#include <QtTest/QTest>

// As the program starts: the toolkit prepared, the main window made and shown,
// nothing else.
[[nodiscard]] inline bool startMainWindow()
{
    app::prepareToolkit();
    Form1 &form = app::windowInstance<Form1>();
    return !app::isFailure(app::show(form)) && QTest::qWaitForWindowActive(&form);
}
