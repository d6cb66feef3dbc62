"""The main window on a real X display: what it tells the window manager, how it takes
the mouse and the keyboard, how the program starts and ends."""

import unittest

import desktop
from desktop import CALCULATE, MAIN_CAPTION, ProgramTest, key, type_text


class MainWindowHints(desktop.ToolWindowHints, ProgramTest):
    CAPTION = MAIN_CAPTION
    CLIENT_SIZE = (237, 156)

    def open_window(self):
        program, main = self.start_main()
        return program, main.window


class MainWindowInput(ProgramTest):
    def test_click_into_b_and_typing_lands_there(self):
        _program, main = self.start_main()
        main.click_field(2)
        type_text("-3,5")
        main.wait_texts(("", "-3,5", ""))
        self.assertEqual(main.focused_name(), "Text2")

    def test_tab_runs_through_the_fields_then_calculate_author_clear(self):
        _program, main = self.start_main()
        main.window.activate()
        main.wait_focus("Text1")
        for expected in ("Text2", "Text3", "Расчет", "Автор", "Очистить", "Text1"):
            key("Tab")
            main.wait_focus(expected)
        for expected in ("Очистить", "Автор", "Расчет", "Text3", "Text2", "Text1"):
            key("shift+Tab")
            main.wait_focus(expected)

    def test_enter_and_escape_do_nothing(self):
        program, main = self.start_main()
        main.fill("1", "-3", "2")  # leaves the focus in Text3
        for place, next_place in (("Text3", "Расчет"), ("Расчет", "Автор")):
            with self.subTest(focus=place):
                key("Return", "KP_Enter", "Escape")
                # Keys arrive in order: once Tab has moved the focus on, Return and
                # Escape have been handled.
                key("Tab")
                main.wait_focus(next_place)
                self.assertEqual(main.results(), ("", ""))
                self.assertEqual(main.texts(), ("1", "-3", "2"))
                self.assertTrue(main.window.exists())
                self.assertEqual(program.windows(MAIN_CAPTION), [main.window])
                self.assertEqual(program.windows(desktop.ABOUT_CAPTION), [])
        # The buttons still work from the keyboard: Space presses the focused one.
        key("shift+Tab")
        main.wait_focus("Расчет")
        key("space")
        main.wait_results(("X1 = 2", "X2 = 1"))


class StartAndEnd(ProgramTest):
    def test_closing_the_window_ends_the_program_with_status_0(self):
        program, main = self.start_main()
        main.window.close()
        self.assertExitsWithSuccess(program)

    def test_command_line_is_ignored(self):
        # Text1 holds the blinking text cursor.
        caret = [desktop.TEXT1]
        plain, plain_main = self.start_main()
        plain_geometry = plain_main.window.geometry()
        plain_pixels = desktop.settled_pixels(plain_main.window, caret)
        plain.stop()

        program = self.start(arguments=["-style", "windows", "-platform", "offscreen", "stray"])
        main = desktop.MainWindow(program)  # on this X display, not off screen
        self.assertEqual(main.window.geometry(), plain_geometry)
        self.assertTrue(desktop.settled_pixels(main.window, caret) == plain_pixels,
                        "the window looks different from a plain start (another style?)")
        main.fill("1", "-3", "2")
        main.window.click_control(CALCULATE)
        main.wait_results(("X1 = 2", "X2 = 1"))

    def test_without_a_display_one_line_on_stderr_and_status_1(self):
        program = desktop.Program(display=False)
        self.addCleanup(program.stop)
        status = program.wait_exit()
        stderr = program.stderr()
        self.assertEqual(status, 1, f"stderr: {stderr}")
        self.assertEqual(len(stderr.splitlines()), 1, f"stderr: {stderr!r}")
        self.assertTrue(stderr.endswith("\n"), f"stderr: {stderr!r}")
        self.assertIn("trovalin", stderr)


if __name__ == "__main__":
    unittest.main()
