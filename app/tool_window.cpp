#include "app/tool_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>
#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtGui/QHideEvent>
#include <QtGui/QScreen>
#include <QtGui/QShowEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

using namespace Qt::Literals::StringLiterals;

namespace app {
namespace {

#if QT_CONFIG(xcb)
xcb_atom_t internAtom(xcb_connection_t *connection, const char *name)
{
    const auto cookie = xcb_intern_atom(connection, 0,
                                        static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}
#endif

// Qt has no flag for this on X11; it must be in _NET_WM_STATE before the map,
// and window managers drop it on unmap, so it is set before every show.
void keepOffTaskbar([[maybe_unused]] QWidget &window)
{
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() != u"xcb"_s)
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());

    const auto cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool present = false;
    if (reply != nullptr) {
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int{sizeof(xcb_atom_t)};
        for (int i = 0; i < count; ++i)
            present = present || atoms[i] == skipTaskbar;
        std::free(reply);
    }
    if (!present) {
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1,
                            &skipTaskbar);
        xcb_flush(connection);
    }
#endif
}

class RestoreWhenIconified final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        }
        return false;
    }
};

} // namespace

void keepOnScreen(QWidget &window)
{
    window.installEventFilter(new RestoreWhenIconified(&window));
}

ToolWindow::ToolWindow(const QString &name, const QString &caption, QSize clientSize)
    // The hint, heeded on Windows only, swaps the sizing border for a thin fixed frame.
    : QWidget(nullptr, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setFixedSize(clientSize);
    // Qt clears this for parentless tool windows; without it the program would
    // never end when its windows close.
    setAttribute(Qt::WA_QuitOnClose, true);
    keepOnScreen(*this);
}

void ToolWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        // Frame margins are unknown before the first map, so the client area is
        // what gets centred.
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen()->availableGeometry()));
        keepOffTaskbar(*this);
    }
    QWidget::showEvent(event);
}

void ToolWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A window manager that passes the focus on when a window closes may skip
    // windows kept off the taskbar (openbox does), so the program's other window
    // is made active here, or the keys would go nowhere. (Qt has already let go of
    // the active window; the focus window is still this one's until the server
    // says otherwise.)
    if (event->spontaneous() || windowHandle() == nullptr
        || QGuiApplication::focusWindow() != windowHandle())
        return;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *other : windows) {
        if (other != this && qobject_cast<ToolWindow *>(other) != nullptr && other->isVisible()) {
            other->activateWindow();
            return;
        }
    }
}

QFont layoutFont()
{
    // Matched as the font database matches a family: Debian lists the URW fonts
    // with their foundry ("Nimbus Sans [urw]"), which an exact name misses.
    for (const QString &family :
         {u"Liberation Sans"_s, u"Arimo"_s, u"Arial"_s, u"Helvetica"_s, u"Nimbus Sans"_s}) {
        if (QFontDatabase::hasFamily(family))
            return {family, 8};
    }
    QFont fallback = QApplication::font();
    fallback.setPointSize(8);
    return fallback;
}

void prepareToolkit()
{
    QCoreApplication::setApplicationName(u"Тровалин"_s);
    QApplication::setFont(layoutFont());
    // The toolkit's own texts (a field's context menu, the report's button) in
    // Russian, as the program's are, whatever the user's locale. The catalogue is
    // built into the program; without it they would stay English.
    auto *translation = new QTranslator(qApp);
    if (translation->load(u":/translations/qtbase_ru.qm"_s))
        QCoreApplication::installTranslator(translation);
    else
        delete translation;
}

QStyle *frameStyle()
{
    // The "Windows" style sets a group box's title into its border line; it is
    // built into Qt Widgets unless Qt was configured without it.
    static QStyle *style = [] {
        QStyle *created = QStyleFactory::create(u"Windows"_s);
        if (created != nullptr)
            created->setParent(qApp);
        return created;
    }();
    return style;
}

} // namespace app
