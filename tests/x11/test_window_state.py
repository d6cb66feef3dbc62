"""What openbox can do to the program's windows and what the program does about it:
iconified windows come back, the focus comes back when a window closes, and no
command runs behind an open error report."""

import os
import signal
import unittest

import desktop
from desktop import (ABOUT_CAPTION, AUTHOR, CALCULATE, HUGE_B, MAIN_CAPTION, ProgramTest,
                     key, press, type_text)

DIALOG = "_NET_WM_WINDOW_TYPE_DIALOG"
UTILITY = "_NET_WM_WINDOW_TYPE_UTILITY"

ICONIFY_WAYS = ("xdotool windowminimize", "title-bar button clicked")


def wait_active(window):
    desktop.wait_until(window.is_active, f"{window} to become the active window")
    return window


# Each waits until openbox has taken the new window in and made it active.

def open_about(program, main):
    main.window.click_control(AUTHOR)
    return wait_active(program.window(ABOUT_CAPTION))


def open_report(program, main):
    main.fill("1", HUGE_B, "2")
    main.window.click_control(CALCULATE)
    return wait_active(program.window(MAIN_CAPTION, DIALOG))


class Iconified(ProgramTest):
    def iconify(self, window, way):
        """Iconifies the window one way or the other and waits until it is back."""
        watch = desktop.MapWatch(window)
        self.addCleanup(watch.close)
        if way == "xdotool windowminimize":
            window.iconify()
        else:
            window.click_title_button("I")
        desktop.wait_until(watch.unmapped_and_mapped_again, lambda: (
            f"{window} to be iconified and mapped again; X events {watch.events()}, "
            f"WM_STATE {window.wm_state()}, _NET_WM_STATE {window.state()}, "
            f"viewable {window.exists()}"))
        desktop.wait_until(window.on_screen, lambda: (
            f"{window} back on the screen; WM_STATE {window.wm_state()}, "
            f"_NET_WM_STATE {window.state()}"))

    def test_each_window_comes_back_at_once(self):
        windows = {
            "main window": lambda program, main: wait_active(main.window),
            "About window": open_about,
            "error report": open_report,
        }
        for name, open_window in windows.items():
            for way in ICONIFY_WAYS:
                with self.subTest(f"{name}, {way} → mapped again"):
                    program, main = self.start_main()
                    window = open_window(program, main)
                    self.iconify(window, way)
                    self.assertTrue(program.running())
                    program.stop()

    def test_the_report_comes_back_and_still_closes(self):
        program, main = self.start_main()
        box = open_report(program, main)
        self.iconify(box, "title-bar button clicked")
        box.activate()
        key("Return")
        program.wait_gone(box)
        main.fill("1", "-3", "2")
        main.window.click_control(CALCULATE)
        main.wait_results(("X1 = 2", "X2 = 1"))

    def test_author_after_iconifying_about_shows_it(self):
        for way in ICONIFY_WAYS:
            with self.subTest(way):
                program, main = self.start_main()
                about = open_about(program, main)
                self.iconify(about, way)
                main.window.activate()
                main.window.click_control(AUTHOR)
                wait_active(about)
                self.assertTrue(about.on_screen())
                self.assertEqual(program.windows(ABOUT_CAPTION), [about])
                program.stop()

    def test_the_program_never_outlives_its_last_visible_window(self):
        program, main = self.start_main()
        about = open_about(program, main)
        # Centred, it covers the main window's title bar.
        about.drag_title_by(350, 0)
        self.iconify(main.window, "title-bar button clicked")
        about.close()
        program.wait_gone(about)
        # The main window is still there to be closed, and closing it ends the program.
        self.assertTrue(main.window.on_screen())
        self.assertTrue(program.running())
        main.window.close()
        self.assertExitsWithSuccess(program)


class FocusComesBack(ProgramTest):
    """Keyboard only: after a window closes, what is typed reaches the main window."""

    def start_typing(self):
        program, main = self.start_main()
        wait_active(main.window)
        main.wait_focus("Text1")
        return program, main

    def test_after_the_error_report_closes(self):
        program, main = self.start_typing()
        type_text("1")
        key("Tab")
        type_text("1e200")
        key("Tab")
        type_text("2")
        key("Tab")
        main.wait_focus("Расчет")
        key("space")
        box = program.window(MAIN_CAPTION, DIALOG)
        wait_active(box)
        key("Return")
        program.wait_gone(box)

        wait_active(main.window)
        # Back to C (Tab selects a field's text) and typed over.
        key("shift+Tab")
        type_text("7")
        main.wait_texts(("1", "1e200", "7"))

    def test_after_about_closes(self):
        program, main = self.start_typing()
        type_text("1")
        key("Tab", "Tab", "Tab", "Tab")
        main.wait_focus("Автор")
        key("space")
        about = program.window(ABOUT_CAPTION)
        wait_active(about)
        key("alt+F4")
        program.wait_gone(about)

        wait_active(main.window)
        key("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")
        type_text("7")
        main.wait_texts(("7", "", ""))

    def test_after_the_main_window_closes_about_takes_the_keys(self):
        program, main = self.start_typing()
        about = open_about(program, main)
        main.window.activate()
        key("alt+F4")
        program.wait_gone(main.window)
        wait_active(about)
        # So the keyboard alone can close the last window too.
        key("alt+F4")
        self.assertExitsWithSuccess(program)


class NoCommandBehindTheReport(ProgramTest):
    """A screen reader's Press reaches the buttons even while the report is modal."""

    def test_presses_while_the_report_is_open_do_nothing(self):
        program, main = self.start_main()
        coefficients = ("1", "1e200", "2")
        for field, text in zip(main.fields(), coefficients):
            self.assertTrue(field.queryEditableText().setTextContents(text))
        main.wait_texts(coefficients)

        press(main.button("Расчет"))
        alert = program.accessible_alert()
        for caption in ("Расчет", "Расчет", "Расчет", "Очистить", "Автор"):
            press(main.button(caption))

        self.assertEqual(len(program.shown_on_the_bus(lambda w: desktop.role(w) == "alert")), 1)
        self.assertEqual(len(program.windows(MAIN_CAPTION)), 2)  # Form1 and one report
        self.assertEqual(main.texts(), coefficients)
        self.assertEqual(program.windows(ABOUT_CAPTION), [])
        self.assertEqual(program.shown_on_the_bus(lambda w: w.name == ABOUT_CAPTION), [])

        box = program.window(MAIN_CAPTION, DIALOG)
        press(desktop.find_one(alert, "push button", "OK"))
        program.wait_gone(box)
        self.assertEqual(program.windows(MAIN_CAPTION),
                         [program.window(MAIN_CAPTION, UTILITY)])

        # Once it has closed, every command runs again.
        press(main.button("Очистить"))
        main.wait_texts(("", "", ""))
        press(main.button("Автор"))
        program.window(ABOUT_CAPTION)
        for field, text in zip(main.fields(), ("1", "-3", "2")):
            self.assertTrue(field.queryEditableText().setTextContents(text))
        press(main.button("Расчет"))
        main.wait_results(("X1 = 2", "X2 = 1"))


class FailuresTellHowTheProgramStands(ProgramTest):
    """The harness itself: a program that dies under a test shows in the failure."""

    def test_a_dead_program_is_named_with_its_status_and_errors(self):
        class Dies(ProgramTest):
            def start_and_kill(self):
                # Qt warns about a runtime directory that is not there, so there is
                # something on standard error.
                program = self.start(environment={"XDG_RUNTIME_DIR": "/nonexistent/run"})
                main = desktop.MainWindow(program)
                os.kill(program.pid, signal.SIGKILL)
                program.process.wait()
                return program, main

            def test_read_on_the_bus(self):
                _program, main = self.start_and_kill()
                main.texts()

            def test_wait_for_a_window(self):
                program, _main = self.start_and_kill()
                program.window(ABOUT_CAPTION)

            def test_in_a_subtest(self):
                _program, main = self.start_and_kill()
                with self.subTest("the results"):
                    main.wait_results(("X1 = 2", "X2 = 1"))

            def test_left_the_bus(self):
                program = self.start(environment={"XDG_RUNTIME_DIR": "/nonexistent/run"})
                desktop.MainWindow(program)
                # As the bus would show a program whose connection to it broke.
                program.find_on_the_bus = lambda: None
                self.fail("the lines did not change")

        result = unittest.TestResult()
        unittest.defaultTestLoader.loadTestsFromTestCase(Dies).run(result)
        self.assertEqual(result.errors, [])
        self.assertEqual(len(result.failures), 4, result.failures)
        for test, report in result.failures:
            with self.subTest(test.id()):
                if test.id().endswith("test_left_the_bus"):
                    self.assertIn("the lines did not change", report)
                    self.assertIn("is still running, but the accessibility bus has lost it",
                                  report)
                else:
                    self.assertIn("has ended with exit status -9 (killed by SIGKILL)", report)
                self.assertIn("/nonexistent/run", report)


if __name__ == "__main__":
    unittest.main()
