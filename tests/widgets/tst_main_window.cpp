/*
 * Checks the main window as a user meets it: place and stacking of the controls, focus and keys,
 * what accessibility tools are told, pasted input, fonts, and the Russian texts that Qt itself
 * supplies. Data rows refer to controls by object name; control() finds the widget and caption()
 * reads its text whatever its class. All slots work on the one window opened by initTestCase(),
 * and nothing resets it between them. So the test for the opening state has to stay first, and a
 * test that types into a field has to empty it again.
 */
#include "app/tool_window.h"
#include "app/windowing.h"
#include "program_start.h"
#include "scripted_toolkit.h"
#include "solver/form1.h"

#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QAccessible>
#include <QtGui/QClipboard>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QStyle>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Searches the whole tree below the main window, at any depth, and returns null for an unknown
// name. The window itself is not among its own children, so "Form1" is not found this way.
QWidget *control(const QString &name)
{
    return form().findChild<QWidget *>(name);
}

// A widget of any other class gives an empty string, so a check that a text is absent passes for
// it without having looked at anything.
QString caption(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QPushButton *>(widget))
        return button->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        return field->text();
    return {};
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startMainWindow()); }

    void opensWithFocusInFirstField()
    {
        QCOMPARE(QApplication::focusWidget(), &form().Text1());
        // The list's type is spelled out because the braces mix QLineEdit and QLabel pointers,
        // from which no common type can be deduced.
        for (const QWidget *empty : std::initializer_list<const QWidget *>{
                 &form().Text1(), &form().Text2(), &form().Text3(), &form().Label5(),
                 &form().Label6()})
            QVERIFY2(caption(empty).isEmpty(), qPrintable(empty->objectName()));
    }

    void window()
    {
        Form1 &window = form();
        QCOMPARE(window.objectName(), u"Form1"_s);
        QCOMPARE(window.windowTitle(), u"Тровалин"_s);
        QCOMPARE(window.size(), QSize(237, 156));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(window.isWindow());
        QCOMPARE(window.parentWidget(), nullptr);
        QCOMPARE(window.windowType(), Qt::Tool);
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(window.testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(window.geometry(), centredOnScreen(window));
    }

    // Positions are relative to the container. Text1 at (240, 600) inside Frame1 at (120, 120)
    // therefore lies at (360, 720) in the window, exactly above Text2 at (360, 1080) and Text3 at
    // (360, 1440), which belong to Form1 directly.
    void controls_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips");

        // In the order they are made: a depth-first walk of the nesting.
        const auto row = [](const char *name, const char *kind, const char *container,
                            const QString &text, QRect twips) {
            QTest::newRow(name) << QString::fromLatin1(kind) << QString::fromLatin1(container)
                                << text << twips;
        };
        row("Text3", "QLineEdit", "Form1", {}, {360, 1440, 495, 285});
        row("Text2", "QLineEdit", "Form1", {}, {360, 1080, 495, 285});
        row("Frame1", "QGroupBox", "Form1", u"Тровалин 1.0"_s, {120, 120, 3255, 2055});
        row("Command3", "QPushButton", "Frame1", u"Очистить"_s, {1320, 1680, 855, 255});
        row("Command2", "QPushButton", "Frame1", u"Автор"_s, {240, 1680, 735, 255});
        row("Command1", "QPushButton", "Frame1", u"Расчет"_s, {2400, 1680, 735, 255});
        row("Frame2", "QGroupBox", "Frame1", u"Корни уравнения"_s, {1200, 480, 1935, 1095});
        row("Label6", "QLabel", "Frame2", {}, {120, 720, 1575, 255});
        row("Label5", "QLabel", "Frame2", {}, {120, 360, 1695, 255});
        row("Text1", "QLineEdit", "Frame1", {}, {240, 600, 495, 285});
        // The escapes make clear that the letters are Cyrillic; on screen they look just like
        // Latin B, C, A and X, and a text typed with those would fail the comparison.
        row("Label4", "QLabel", "Frame1", u"\u0412"_s, {840, 1010, 135, 255});
        row("Label3", "QLabel", "Frame1", u"\u0421"_s, {840, 1350, 135, 255});
        row("Label2", "QLabel", "Frame1", u"\u0410"_s, {840, 650, 135, 255});
        row("Label1", "QLabel", "Frame1", u"\u0410\u04252+\u0412\u0425+\u0421=0"_s,
            {240, 240, 1095, 255});
    }

    void controls()
    {
        QFETCH(QString, kind);
        QFETCH(QString, container);
        QFETCH(QString, text);
        QFETCH(QRect, twips);

        const QWidget *widget = control(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(widget != nullptr);
        // This is the name of the exact class, so a subclass with its own Q_OBJECT would fail
        // here.
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
        QCOMPARE(widget->parentWidget()->objectName(), container);
        QCOMPARE(caption(widget), text);
        const QRect expected = app::twipsRect(twips.left(), twips.top(), twips.width(),
                                              twips.height());
        QCOMPARE(widget->geometry(), expected);
        QVERIFY(widget->isVisible());
        QVERIFY(widget->isEnabled());
    }

    // The same number as the rows of controls_data(). An additional child widget at any depth,
    // even an invisible helper, breaks this check.
    void onlyTheseControls() { QCOMPARE(form().findChildren<QWidget *>().size(), 14); }

    void fieldsAreOrdinary()
    {
        for (const QLineEdit *field : {&form().Text1(), &form().Text2(), &form().Text3()}) {
            QVERIFY(!field->isReadOnly());
            QCOMPARE(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        }
    }

    void stacking_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QStringList>("topDown");
        QTest::newRow("Form1") << u"Form1"_s << QStringList{u"Text3"_s, u"Text2"_s, u"Frame1"_s};
        QTest::newRow("Frame1") << u"Frame1"_s
                                << QStringList{u"Command3"_s, u"Command2"_s, u"Command1"_s,
                                               u"Frame2"_s,   u"Text1"_s,    u"Label4"_s,
                                               u"Label3"_s,   u"Label2"_s,   u"Label1"_s};
        QTest::newRow("Frame2") << u"Frame2"_s << QStringList{u"Label6"_s, u"Label5"_s};
    }

    void stacking()
    {
        QFETCH(QString, container);
        QFETCH(QStringList, topDown);
        // control() cannot return the main window itself, so that one is taken directly.
        QWidget *parent = container == u"Form1"_s ? &form() : control(container);
        // children() runs from the bottom of the stack to the top. Each name is put in front of
        // the earlier ones, so in spite of its name the list ends with the topmost widget first,
        // as the rows have it.
        QStringList bottomUp;
        for (const QObject *child : parent->children()) {
            if (child->isWidgetType())
                bottomUp.prepend(child->objectName());
        }
        QCOMPARE(bottomUp, topDown);
    }

    void fieldsOverTheFrameTakeClicks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("Text1") << u"Text1"_s;
        QTest::newRow("Text2") << u"Text2"_s;
        QTest::newRow("Text3") << u"Text3"_s;
    }

    void fieldsOverTheFrameTakeClicks()
    {
        QFETCH(QString, field);
        auto *edit = qobject_cast<QLineEdit *>(control(field));
        const QPoint centre = edit->mapTo(&form(), edit->rect().center());
        // childAt() gives the topmost child at the point. Text2 and Text3 are siblings of Frame1
        // and lie within its area, so if they were stacked below it the frame would be found here
        // and would get the clicks.
        QCOMPARE(form().childAt(centre), edit);

        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClicks(edit, u"12"_s);
        QCOMPARE(edit->text(), u"12"_s);
        edit->clear();
    }

    void labelStripUnderResultFrame()
    {
        // Label1's bottom-right corner lies under the result frame.
        const QLabel &label = form().Label1();
        const QPoint corner = label.geometry().bottomRight();
        // In twips, Label1 reaches to 240 + 1095 = 1335 across and 240 + 255 = 495 down, while
        // Frame2 starts at (1200, 480). In the strip they share, the frame has to win.
        QCOMPARE(form().Frame1().childAt(corner), &form().Frame2());
    }

    void tabOrder_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("visits");
        const QStringList forward{u"Text2"_s,    u"Text3"_s,    u"Command1"_s,
                                  u"Command2"_s, u"Command3"_s, u"Text1"_s};
        QStringList backward{u"Command3"_s, u"Command2"_s, u"Command1"_s,
                             u"Text3"_s,    u"Text2"_s,    u"Text1"_s};
        QTest::newRow("Tab wraps") << int{Qt::Key_Tab} << forward;
        // Qt delivers Shift+Tab as a key of its own, Key_Backtab, so no modifier is sent.
        QTest::newRow("Shift+Tab wraps") << int{Qt::Key_Backtab} << backward;
    }

    void tabOrder()
    {
        QFETCH(int, key);
        QFETCH(QStringList, visits);
        // Both lists start with the first stop after Text1 and end with Text1, so six presses
        // prove that the order wraps round.
        form().Text1().setFocus();
        QStringList seen;
        for (qsizetype i = 0; i < visits.size(); ++i) {
            // The key goes to whichever widget has the focus at that moment, so each step
            // continues from the one before.
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
            seen.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(seen, visits);
    }

    void enterAndEscapeDoNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int{Qt::Key_Return};
        QTest::newRow("keypad Enter") << int{Qt::Key_Enter};
        QTest::newRow("Escape") << int{Qt::Key_Escape};
    }

    void enterAndEscapeDoNothing()
    {
        QFETCH(int, key);
        ScriptedToolkit toolkit;
        for (QWidget *target : std::initializer_list<QWidget *>{
                 &form().Text1(), &form().Command1(), &form().Command2(), &form().Command3()}) {
            target->setFocus();
            QTest::keyClick(target, static_cast<Qt::Key>(key));
        }
        QVERIFY(toolkit.calls().isEmpty());
        QVERIFY(form().isVisible());
        for (const QPushButton *button :
             {&form().Command1(), &form().Command2(), &form().Command3()}) {
            // A button with either property set clicks itself on Enter while it has the focus, so
            // both must be off for the key presses above to run nothing.
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
    }

    void buttonsRunTheirCommand_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("firstCall");
        QTest::newRow("Расчет") << u"Command1"_s << u"TextGet Text1"_s;
        QTest::newRow("Автор") << u"Command2"_s << u"Show Form2"_s;
        QTest::newRow("Очистить") << u"Command3"_s << u"TextSet Text1"_s;
    }

    void buttonsRunTheirCommand()
    {
        QFETCH(QString, button);
        QFETCH(QString, firstCall);
        ScriptedToolkit toolkit;
        // Fail the first call, so that nothing of the command shows.
        toolkit.answer(firstCall, -1);
        auto *pushButton = qobject_cast<QPushButton *>(control(button));
        QTest::mouseClick(pushButton, Qt::LeftButton);
        QCOMPARE(toolkit.calls(), QStringList{firstCall});
        QCOMPARE(toolkit.reports().size(), 1);

        // Space on the focused button is the keyboard's click.
        pushButton->setFocus();
        QTest::keyClick(pushButton, Qt::Key_Space);
        // The failing answer still applies, so this press also stops at its first call: two equal
        // entries, one for each press.
        QCOMPARE(toolkit.calls(), (QStringList{firstCall, firstCall}));
    }

    void clicksElsewhereRunNothing()
    {
        ScriptedToolkit toolkit;
        for (QWidget *target :
             std::initializer_list<QWidget *>{&form().Label1(), &form().Label2(), &form().Label5(),
                                              &form().Frame1(), &form().Frame2(), &form()}) {
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(2, 2));
            QTest::mouseDClick(target, Qt::LeftButton, {}, QPoint(2, 2));
        }
        QVERIFY(toolkit.calls().isEmpty());
    }

    void noAccessKeys()
    {
        // In the text of a button or a group box Qt takes '&' as the mark of an Alt shortcut
        // instead of drawing it.
        for (const QWidget *widget : form().findChildren<QWidget *>())
            QVERIFY2(!caption(widget).contains(u'&'), qPrintable(widget->objectName()));
    }

    // The rows for Label5 and Label6 expect no name at all, so they hold only as long as no
    // earlier test leaves a result in those lines.
    void accessibleNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("announced");
        QTest::newRow("Text1") << u"Text1"_s << u"\u0410"_s;
        QTest::newRow("Text2") << u"Text2"_s << u"\u0412"_s;
        QTest::newRow("Text3") << u"Text3"_s << u"\u0421"_s;
        QTest::newRow("Frame1") << u"Frame1"_s << u"Тровалин 1.0"_s;
        QTest::newRow("Frame2") << u"Frame2"_s << u"Корни уравнения"_s;
        QTest::newRow("Command1") << u"Command1"_s << u"Расчет"_s;
        // Not the frame's title.
        QTest::newRow("Label5 empty") << u"Label5"_s << QString();
        QTest::newRow("Label6 empty") << u"Label6"_s << QString();
    }

    void accessibleNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, announced);
        // Qt keeps the interface in its own cache and owns it, so it must not be deleted here.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control(name));
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), announced);
    }

    void fieldsAreLabelledByTheirLetterAlone_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("letter");
        // Text1 lies in a frame with a caption; Text2 and Text3 are not their
        // letters' siblings.
        QTest::newRow("Text1 by Label2 А") << u"Text1"_s << u"Label2"_s;
        QTest::newRow("Text2 by Label4 В") << u"Text2"_s << u"Label4"_s;
        QTest::newRow("Text3 by Label3 С") << u"Text3"_s << u"Label3"_s;
    }

    void fieldsAreLabelledByTheirLetterAlone()
    {
        QFETCH(QString, field);
        QFETCH(QString, letter);
        // Turns a list of relations, pairs of the other object's interface and the kind of
        // relation, into the object names on the far side.
        const auto objects = [](const auto &relations) {
            QStringList names;
            for (const auto &[accessible, relation] : relations)
                names.append(accessible->object()->objectName());
            return names;
        };
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control(field));
        // The list must have exactly one entry. Qt by itself also reports a titled group box as a
        // label of the widgets directly inside it, which would add Frame1 for Text1.
        QCOMPARE(objects(accessible->relations(QAccessible::Label)), QStringList{letter});
        QAccessibleInterface *label = QAccessible::queryAccessibleInterface(control(letter));
        // The relation is checked from the letter's side as well, because a tool may start from
        // either end.
        QCOMPARE(objects(label->relations(QAccessible::Labelled)), QStringList{field});
        // Still a field to read and edit.
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->textInterface() != nullptr);
        QVERIFY(accessible->editableTextInterface() != nullptr);
        // Replacing the empty range from 0 to 0 inserts the text at the start. The checks after it
        // show that the change is visible both through the interface and in the field itself.
        accessible->editableTextInterface()->replaceText(0, 0, u"12"_s);
        QCOMPARE(accessible->textInterface()->text(0, 2), u"12"_s);
        QCOMPARE(qobject_cast<QLineEdit *>(control(field))->text(), u"12"_s);
        qobject_cast<QLineEdit *>(control(field))->clear();
    }

    // Both texts are far longer than the 32,767 characters a QLineEdit accepts by default, so they
    // survive only if the field's limit has been raised. Lengths count UTF-16 units: the first
    // text has 1,000,000, the second 250,000 times 2, or 500,000.
    void pastedTextIsKeptWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("999,999 blanks then 5") << QString(999'999, u' ') + u'5';
        QString faces;
        for (int i = 0; i < 250'000; ++i)
            faces += u"\U0001F600"_s;
        QTest::newRow("250,000 emoji, each a surrogate pair") << faces;
    }

    void pastedTextIsKeptWhole()
    {
        QFETCH(QString, text);
        QLineEdit &field = form().Text2();
        QGuiApplication::clipboard()->setText(text);
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.text().size(), text.size());
        // QVERIFY instead of QCOMPARE, so that a failure does not have to format two enormous
        // strings.
        QVERIFY(field.text() == text);
        field.clear();
    }

    void longTextReadsAsItsNumber()
    {
        // 5·x − 10 = 0, with the 5 after 999,999 blanks.
        QGuiApplication::clipboard()->setText(QString(999'999, u' ') + u'5');
        form().Text2().setFocus();
        QTest::keyClick(&form().Text2(), Qt::Key_V, Qt::ControlModifier);
        form().Text3().setText(u"-10"_s);
        // Text1 must be empty at this point, since the linear equation arises only from A = 0; the
        // tests before this one leave it so.
        QTest::mouseClick(&form().Command1(), Qt::LeftButton);
        QCOMPARE(form().Label6().text(), u"X = 2"_s);
        form().Text2().clear();
        form().Text3().clear();
        form().Label5().clear();
        form().Label6().clear();
    }

    // The caller owns the menu that createStandardContextMenu() returns, hence the unique_ptr.
    void contextMenuIsRussian()
    {
        // Whatever the locale (these tests run in C.UTF-8).
        const std::unique_ptr<QMenu> menu(form().Text1().createStandardContextMenu());
        QVERIFY(!menu->actions().isEmpty());
        const QString first = menu->actions().constFirst()->text();
        // A menu text can carry a shortcut after a tab and an '&' before the access letter.
        // Cutting both off leaves the bare wording, so "&Undo\tCtrl+Z" would become "Undo".
        QCOMPARE(first.section(u'\t', 0, 0).remove(u'&'), u"Отменить действие"_s);
    }

    void errorReportButtonIsRussian()
    {
        // Qt's Russian catalogue keeps the Latin "OK"; the report's button must be
        // the catalogue's, the same as every Russian Qt program shows.
        QTranslator russian;
        QVERIFY(russian.load(u":/translations/qtbase_ru.qm"_s));
        // This translator is loaded but not installed. It serves only to look up the expected
        // texts and does not influence what the program shows.
        const QString expected = russian.translate("QPlatformTheme", "OK");
        QVERIFY(!expected.isEmpty());
        QCOMPARE(russian.translate("QPlatformTheme", "Cancel"), u"Отмена"_s);

        // A real report: B² overflows.
        form().Text1().setText(u"1"_s);
        form().Text2().setText(u'1' + QString(155, u'0'));
        form().Text3().setText(u"1"_s);
        QString button;
        QString cancel;
        // Has to be set up before the click, because the message box keeps mouseClick() from
        // returning until it is closed. The timer fires inside the box's own event loop, reads the
        // button and presses it.
        QTimer::singleShot(0, qApp, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // Without a box both strings stay empty, and the comparison with the non-empty
            // expected text fails.
            if (box == nullptr)
                return;
            button = box->button(QMessageBox::Ok)->text();
            // "OK" is the same in both languages and could come from an untranslated program. This
            // second word, looked up through the application while the box is open, shows that the
            // Russian catalogue is really in use.
            cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
            box->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(&form().Command1(), Qt::LeftButton);
        QCOMPARE(button, expected);
        QCOMPARE(cancel, u"Отмена"_s);
        for (QLineEdit *field : {&form().Text1(), &form().Text2(), &form().Text3()})
            field->clear();
    }

    void layoutFontIsUsed()
    {
        // QFontInfo describes the font actually found, whereas the label's QFont only says what
        // was asked for.
        const QFontInfo used(form().Label1().font());
        // Qt names a family with its foundry where two foundries have it.
        const QString family = used.family().section(u" ["_s, 0, 0);
        QVERIFY2(QStringList({u"Liberation Sans"_s, u"Arimo"_s, u"Arial"_s, u"Helvetica"_s,
                              u"Nimbus Sans"_s})
                     .contains(family),
                 qPrintable(used.family()));
        // Where a test offers one family alone, that one.
        const QString offered = qEnvironmentVariable("TROVALIN_TEST_FONT");
        // With the variable unset or empty, any family of the list above is accepted.
        if (!offered.isEmpty())
            QCOMPARE(family, offered);
        QCOMPARE(used.pointSize(), 8);
    }

    void captionsFit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The captions are read from the live window rather than repeated here, so a changed
        // caption is measured without touching this table. It relies on initTestCase() having
        // opened the window.
        for (const char *name : {"Frame1", "Frame2", "Command1", "Command2", "Command3", "Label1",
                                 "Label2", "Label3", "Label4"}) {
            const QString objectName = QString::fromLatin1(name);
            QTest::newRow(name) << objectName << caption(control(objectName));
        }
        // The longest lines the calculate command writes.
        QTest::newRow("Label5 no roots") << u"Label5"_s << u"Дискриминант <0"_s;
        QTest::newRow("Label6 no roots") << u"Label6"_s << u"Корней нет!"_s;
        QTest::newRow("Label5 root") << u"Label5"_s << u"X1 = -123,45"_s;
        QTest::newRow("Label6 root") << u"Label6"_s << u"X2 = -123,45"_s;
    }

    void captionsFit()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        const QWidget *widget = control(name);
        const QFontMetrics metrics(widget->font());
        const int needed = metrics.horizontalAdvance(text);
        // Starts from the full width and takes off what the widget's own drawing uses: a button 57
        // px wide leaves 53 px for its text, a group box of the same width 41 px.
        int room = widget->width();
        if (qobject_cast<const QPushButton *>(widget) != nullptr)
            room -= 4; // the button's bevel
        if (qobject_cast<const QGroupBox *>(widget) != nullptr)
            room -= 16; // the border line on either side of the title
        QVERIFY2(needed <= room,
                 qPrintable(u"%1 needs %2 px of %3"_s.arg(name).arg(needed).arg(room)));
        QVERIFY(metrics.height() <= widget->height());
    }

    void framesSetTheirCaptionIntoTheBorder()
    {
        // Children must stand clear below the caption's border line.
        for (const QGroupBox *frame : {&form().Frame1(), &form().Frame2()}) {
            // The style draws the frame's top line through the middle of the title. With a font 13
            // px high the line is at y = 6, and a child may start at y = 8 at the earliest.
            const int lineY = QFontMetrics(frame->font()).height() / 2;
            // Direct children only, because y() is relative to the parent; the labels inside
            // Frame2 would otherwise be measured against Frame1's line with the wrong origin.
            for (const QWidget *child : frame->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                QVERIFY2(child->y() > lineY + 1, qPrintable(child->objectName()));
            // The half-height rule above is tied to this style, so the frames have to use it
            // whatever style the application runs with.
            QCOMPARE(QString::fromLatin1(frame->style()->metaObject()->className()),
                     u"QWindowsStyle"_s);
        }
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
