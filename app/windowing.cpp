#include "app/windowing.h"

#include "app/tool_window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QWidget>

using namespace Qt::Literals::StringLiterals;

namespace app {
namespace {

// Null selects the default toolkit. The pointer is not owned, so a replacement must stay alive
// until another one, or null, is installed.
Toolkit *installed = nullptr;

QString memberName(Member member)
{
    switch (member) {
    case Member::TextGet:
        return u"чтение текста"_s;
    case Member::TextSet:
        return u"запись текста"_s;
    case Member::CaptionSet:
        return u"запись надписи"_s;
    case Member::Show:
        return u"показ окна"_s;
    }
    // Reached only with a value outside the enumerators; the report then has a blank in this
    // place.
    return {};
}

QString interfaceName(Interface interface)
{
    switch (interface) {
    case Interface::TextField:
        return u"текстовое поле"_s;
    case Interface::Label:
        return u"надпись"_s;
    case Interface::Window:
        return u"окно"_s;
    }
    return {};
}

} // namespace

Status Toolkit::textGet(const QLineEdit &field, QString &text)
{
    text = field.text();
    return StatusOk;
}

Status Toolkit::textSet(QLineEdit &field, const QString &text)
{
    field.setText(text);
    return StatusOk;
}

Status Toolkit::captionSet(QLabel &label, const QString &caption)
{
    label.setText(caption);
    return StatusOk;
}

Status Toolkit::show(QWidget &window)
{
    // show() and activation leave an iconified window iconified.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
    return StatusOk;
}

void Toolkit::reportError(const RuntimeError &error)
{
    // The window manager may not pass the focus back to a window kept off the
    // taskbar (openbox does not), so the report hands it back itself.
    const QPointer<QWidget> active = QApplication::activeWindow();
    // Parentless, so that it stands on its own whichever window is open.
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    u"Ошибка выполнения %1:\n\n%2"_s.arg(error.number())
                        .arg(QString::fromStdString(error.description())),
                    QMessageBox::Ok);
    keepOnScreen(box);
    box.exec();
    if (active != nullptr && active->isVisible())
        active->activateWindow();
}

Toolkit &toolkit()
{
    static Toolkit standard;
    return installed != nullptr ? *installed : standard;
}

void installToolkit(Toolkit *replacement)
{
    installed = replacement;
}

void resultCheck(Status status, const QObject &target, Interface interface, Member member)
{
    if (!isFailure(status))
        return;
    // The status appears in decimal and as its 32-bit pattern, padded to eight hex digits: -1
    // reads "-1 (0xffffffff)".
    const QString description = u"Не удалось выполнить %1: %2 %3, состояние %4 (0x%5)"_s
                                    .arg(memberName(member), interfaceName(interface),
                                         target.objectName())
                                    .arg(status)
                                    .arg(static_cast<std::uint32_t>(status), 8, 16, QChar(u'0'));
    throw RuntimeError(errors::CallFailed, description.toStdString());
}

QString checkedTextGet(const QLineEdit &field)
{
    QString text;
    resultCheck(textGet(field, text), field, Interface::TextField, Member::TextGet);
    return text;
}

void checkedTextSet(QLineEdit &field, const QString &text)
{
    resultCheck(textSet(field, text), field, Interface::TextField, Member::TextSet);
}

void checkedCaptionSet(QLabel &label, const QString &caption)
{
    resultCheck(captionSet(label, caption), label, Interface::Label, Member::CaptionSet);
}

void checkedShow(QWidget &window)
{
    resultCheck(show(window), window, Interface::Window, Member::Show);
}

void runCommand(const std::function<void()> &command)
{
    // The error report is modal to the user's input, but an assistive technology's
    // press still reaches the buttons behind it; no command starts until it closes.
    if (QApplication::activeModalWidget() != nullptr)
        return;
    try {
        command();
    } catch (const RuntimeError &error) {
        toolkit().reportError(error);
    } catch (const std::bad_alloc &) {
        toolkit().reportError(errors::outOfMemory());
    }
}

} // namespace app
