#pragma once

#include "app/tool_window.h"
#include "app/windowing.h"
#include "solver/form1.h"

#include <QtCore/QStringList>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QStyle>

// The program's one main window.
inline Form1 &form()
{
    return app::windowInstance<Form1>();
}

// As the program starts: the toolkit prepared, the main window made and shown,
// nothing else.
[[nodiscard]] inline bool startMainWindow()
{
    app::prepareToolkit();
    return !app::isFailure(app::show(form())) && QTest::qWaitForWindowActive(&form());
}

// What the main window shows: its three fields, then its two result lines.
inline QStringList shown()
{
    return {form().Text1().text(), form().Text2().text(), form().Text3().text(),
            form().Label5().text(), form().Label6().text()};
}

// Where a window of its size stands centred on its screen.
inline QRect centredOnScreen(const QWidget &window)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                               window.screen()->availableGeometry());
}
