#pragma once

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtWidgets/QWidget>

class QFont;
class QStyle;

namespace app {

// Layouts are drawn in twips: 15 to a device-independent pixel at 96 dpi.
[[nodiscard]] constexpr int fromTwips(int twips) noexcept
{
    return (twips * 2 + 15) / 30;
}

[[nodiscard]] constexpr QRect twipsRect(int left, int top, int width, int height) noexcept
{
    return {fromTwips(left), fromTwips(top), fromTwips(width), fromTwips(height)};
}

// The style both windows share: a fixed-size tool window with a close box only,
// no taskbar button, centred on the screen each time it is shown, and taking
// part in the rule that the program ends when its last window closes.
class ToolWindow : public QWidget
{
    Q_OBJECT

public:
    ToolWindow(const QString &name, const QString &caption, QSize clientSize);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};

// Keeps a window of the program on the screen: one that the window manager
// iconifies is restored at once, since without a taskbar button the user has
// nowhere to find it again.
void keepOnScreen(QWidget &window);

// Prepares the toolkit once, before the first window: the application title,
// the font the layouts were drawn for and the toolkit's own texts in Russian.
void prepareToolkit();

// The 8-point sans with Arial's metrics that the layouts were drawn for.
[[nodiscard]] QFont layoutFont();

// Draws a frame with its caption set into the border line, whatever the style;
// null when this Qt has no such style, and then the frames keep the application's.
[[nodiscard]] QStyle *frameStyle();

} // namespace app
