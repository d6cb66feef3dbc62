/*
 * Drives the About window, Form2, by clicking Command2 on the main window, and checks how it
 * opens, looks, reacts and closes. The slots share one process and one Form2 instance, and Qt Test
 * runs them in the order they are declared. So the first slot can see the window created but never
 * shown, later ones reuse that instance, and the last one closes both windows so that the event
 * loop ends.
 */
#include "about/form2.h"
#include "app/tool_window.h"
#include "app/windowing.h"
#include "program_start.h"
#include "scripted_toolkit.h"
#include "solver/form1.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

using namespace Qt::Literals::StringLiterals;

namespace {

// Hidden windows count too: topLevelWidgets() also lists a window that was never shown, or was
// closed without being deleted.
QList<Form2 *> aboutWindows()
{
    QList<Form2 *> found;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *about = qobject_cast<Form2 *>(window))
            found.append(about);
    }
    return found;
}

// Returns the window only if exactly one Form2 exists after the click; null means that there is
// none or that a second one was created. A non-null result does not say that the window is
// visible.
Form2 *openAbout()
{
    QTest::mouseClick(&form().Command2(), Qt::LeftButton);
    const QList<Form2 *> windows = aboutWindows();
    return windows.size() == 1 ? windows.front() : nullptr;
}

} // namespace

// A failed check returns from its slot at once, so a close() further down is skipped and the next
// slot may start with the window still open.
class AboutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(startMainWindow()); }

    void failedShowIsReported()
    {
        // Runs first: the window is created but never shown.
        ScriptedToolkit toolkit;
        toolkit.answer(u"Form2"_s, app::Member::Show, -5);
        QTest::mouseClick(&form().Command2(), Qt::LeftButton);
        QCOMPARE(toolkit.reports().size(), 1);
        QCOMPARE(toolkit.reports().front().number(), app::errors::CallFailed);
        // The failed Show leaves the instance in place but hidden; openAbout() later depends on
        // there being just this one.
        QCOMPARE(aboutWindows().size(), 1);
        QVERIFY(!aboutWindows().front()->isVisible());
    }

    void opensOnce()
    {
        // Gives the main window some contents, so that the comparisons with "before" would notice
        // if opening or closing the About window cleared them.
        form().Text1().setText(u"1"_s);
        form().Label5().setText(u"X1 = 2"_s);
        const QStringList before = shown();

        Form2 *about = openAbout();
        QVERIFY(about != nullptr);
        QVERIFY(about->isVisible());
        QVERIFY(!about->isModal());
        // Qt hides a child window together with its parent, so only a window without a parent can
        // outlive the main one, as the last test demands.
        QCOMPARE(about->parentWidget(), nullptr);
        QCOMPARE(about->geometry(), centredOnScreen(*about));

        for (int press = 0; press < 3; ++press)
            QCOMPARE(openAbout(), about);
        QVERIFY(about->isVisible());

        // The main window stays usable while the About window is open.
        QVERIFY(form().isEnabled());
        form().Text2().setText(u"-3"_s);
        form().Text3().setText(u"2"_s);
        QTest::mouseClick(&form().Command1(), Qt::LeftButton);
        QCOMPARE(form().Label6().text(), u"X2 = 1"_s);
        // Text1 and Label5 already hold what they held in "before" (the roots of 1 -3 2 start with
        // "X1 = 2"), so only these three have to be emptied.
        form().Label6().clear();
        form().Text2().clear();
        form().Text3().clear();
        QCOMPARE(shown(), before);

        QVERIFY(about->close());
        QVERIFY(!about->isVisible());
        QCOMPARE(shown(), before);
        QVERIFY(form().isVisible());
    }

    void window()
    {
        Form2 *about = openAbout();
        QVERIFY(about != nullptr);
        QCOMPARE(about->objectName(), u"Form2"_s);
        QCOMPARE(about->windowTitle(), u"Об авторе"_s);
        QCOMPARE(about->size(), QSize(235, 150));
        QCOMPARE(about->minimumSize(), about->maximumSize());
        QCOMPARE(about->windowType(), Qt::Tool);
        QVERIFY(!about->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Qt sets this attribute by default for plain windows but not for Qt::Tool, so it has to
        // be set explicitly if this window is to keep the program running.
        QVERIFY(about->testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(about->findChildren<QWidget *>().size(), 8);
        for (const QWidget *child : about->findChildren<QWidget *>())
            QCOMPARE(child->focusPolicy(), Qt::NoFocus);
        about->close();
    }

    // Each row's name is also the object name by which labels() finds the widget.
    void labels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("twips");
        QTest::newRow("Label1") << u"Автор - Зелборин"_s << QRect(600, 240, 2415, 255);
        QTest::newRow("Label2") << u"Сайт - zelborin.example.org"_s << QRect(480, 480, 2415, 255);
        QTest::newRow("Label3") << u"Вопросы, пожелания пишите, буду рад"_s
                                << QRect(240, 720, 3015, 255);
        QTest::newRow("Label4") << u"mail@example.org"_s << QRect(1080, 960, 1455, 255);
        QTest::newRow("Label5") << u"Программа бесплатная."_s << QRect(840, 1200, 1935, 255);
        QTest::newRow("Label6") << u"Если Вы за нее заплатили - Вас надули!"_s
                                << QRect(240, 1440, 3135, 255);
        QTest::newRow("Label7") << u"Если у Вас есть желание, то буду рад :)"_s
                                << QRect(240, 1680, 3135, 255);
        QTest::newRow("Label8") << u"R000000000000"_s << QRect(1080, 1920, 1215, 255);
    }

    void labels()
    {
        QFETCH(QString, text);
        QFETCH(QRect, twips);
        Form2 &about = app::windowInstance<Form2>();
        const auto *label = about.findChild<QLabel *>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(label != nullptr);
        QCOMPARE(label->parentWidget(), &about);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->geometry(),
                 app::twipsRect(twips.left(), twips.top(), twips.width(), twips.height()));
        QVERIFY(about.rect().contains(label->geometry()));
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(!label->wordWrap());
        QCOMPARE(label->font(), app::layoutFont());
        const int needed = QFontMetrics(label->font()).horizontalAdvance(text);
        QVERIFY2(needed <= label->width(),
                 qPrintable(u"needs %1 px of %2"_s.arg(needed).arg(label->width())));
    }

    void lowerLabelsLieOnTop()
    {
        QStringList bottomUp;
        // children() runs from the bottom of the stack to the top. The order shows: the labels are
        // 255 twips high but only 240 apart, so Label1 ends at 495 while Label2 starts at 480.
        for (const QObject *child : app::windowInstance<Form2>().children()) {
            if (child->isWidgetType())
                bottomUp.append(child->objectName());
        }
        QCOMPARE(bottomUp,
                 (QStringList{u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label4"_s, u"Label5"_s,
                              u"Label6"_s, u"Label7"_s, u"Label8"_s}));
    }

    void clicksAndKeysDoNothing()
    {
        Form2 *about = openAbout();
        QVERIFY(about != nullptr);
        QVERIFY(QTest::qWaitForWindowActive(about));
        // Made after the opening click, so that the Show of that click is not among the recorded
        // calls.
        ScriptedToolkit toolkit;
        for (QWidget *target : about->findChildren<QWidget *>()) {
            QTest::mouseClick(target, Qt::LeftButton);
            QTest::mouseDClick(target, Qt::LeftButton);
        }
        QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(2, 2));
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape})
            QTest::keyClick(about, key);
        QVERIFY(toolkit.calls().isEmpty());
        QVERIFY(about->isVisible());
        QCOMPARE(QApplication::focusWidget(), nullptr);
        about->close();
    }

    void reopensCentredAfterAMove()
    {
        Form2 *about = openAbout();
        QVERIFY(about != nullptr);
        about->move(10, 20);
        // Proves that the move took effect; otherwise the centred position below would show
        // nothing.
        QCOMPARE(about->pos(), QPoint(10, 20));
        about->close();
        QCOMPARE(openAbout(), about);
        QCOMPARE(about->geometry(), centredOnScreen(*about));
        QCOMPARE(about->Label1().text(), u"Автор - Зелборин"_s);
        about->close();
    }

    void programEndsWithTheLastWindow()
    {
        // Last: it runs the event loop until both windows have closed.
        Form2 *about = openAbout();
        QVERIFY(about != nullptr);
        bool aboutOutlivedMain = false;
        // Runs once exec() has started. The lambdas refer to locals of this slot, which still
        // exist because exec() returns first.
        QTimer::singleShot(0, &form(), [&] {
            form().close();
            QTimer::singleShot(10, about, [&] {
                aboutOutlivedMain = about->isVisible();
                about->close();
            });
        });
        // A watchdog: if closing both windows does not end the loop, exit code 1 fails the
        // comparison below instead of leaving the test hanging.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(aboutOutlivedMain);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(AboutTest)
#include "tst_about.moc"
