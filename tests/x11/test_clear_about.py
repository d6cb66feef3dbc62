"""The "Очистить" and "Автор" commands, and how the two windows open and close."""

import unittest

import desktop
from desktop import (ABOUT_CAPTION, ABOUT_LINES, AUTHOR, CALCULATE, CLEAR, MAIN_CAPTION,
                     ProgramTest, type_text)



class Clear(ProgramTest):
    def test_clear_empties_fields_and_lines_and_leaves_the_focus(self):
        _program, main = self.start_main()
        main.fill("3", "-10", "3")
        main.window.click_control(CALCULATE)
        main.wait_results(("X1 = 3", "X2 = 0,33"))
        main.window.click_control(CLEAR)
        main.wait_texts(("", "", ""))
        main.wait_results(("", ""))
        # The click put the focus on the button; the command does not move it.
        self.assertEqual(main.focused_name(), "Очистить")


def open_about(program, main):
    main.window.click_control(AUTHOR)
    return program.window(ABOUT_CAPTION)


class AboutWindowHints(desktop.ToolWindowHints, ProgramTest):
    CAPTION = ABOUT_CAPTION
    CLIENT_SIZE = (235, 150)

    def open_window(self):
        program, self.main = self.start_main()
        return program, open_about(program, self.main)

    def test_not_owned_by_the_main_window(self):
        self.assertNotEqual(self.window.transient_for(), self.main.window.id)
        self.assertNotIn("_NET_WM_STATE_MODAL", self.window.state())


class About(ProgramTest):
    def test_about_shows_its_eight_lines(self):
        program, main = self.start_main()
        open_about(program, main)
        about = program.accessible_window(ABOUT_CAPTION)
        controls = list(desktop.descendants(about))
        self.assertEqual({desktop.role(control) for control in controls}, {"label"})
        lines = sorted(controls, key=lambda label: desktop.extents(label)[1])
        self.assertEqual([line.name for line in lines], ABOUT_LINES)

    def test_pressed_again_the_one_about_window_comes_to_the_front(self):
        program, main = self.start_main()
        about = open_about(program, main)
        about.activate()
        main.window.activate()
        self.assertLess(desktop.stacking().index(about.id),
                        desktop.stacking().index(main.window.id))
        main.window.click_control(AUTHOR)
        desktop.wait_until(about.is_active, "the About window to come to the front")
        self.assertGreater(desktop.stacking().index(about.id),
                           desktop.stacking().index(main.window.id))
        self.assertEqual(program.windows(ABOUT_CAPTION), [about])

    def test_main_window_takes_input_while_about_is_open(self):
        program, main = self.start_main()
        about = open_about(program, main)
        # Centred, it covers the main window's controls.
        about.drag_title_by(350, 0)
        main.fill("1", "-3", "2")
        main.window.click_control(CALCULATE)
        main.wait_results(("X1 = 2", "X2 = 1"))
        self.assertTrue(about.exists())

    def test_reopened_after_a_move_it_is_centred_again(self):
        program, main = self.start_main()
        about = open_about(program, main)
        about.drag_title_by(-200, -150)
        about.close()
        program.wait_gone(about)
        about = open_about(program, main)
        desktop.assert_centred(self, about)
        # openbox forgets the state on unmap; it must be there again before this map.
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", about.state())
        desktop.shade(about)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", about.state())

    def test_main_closed_first_about_lives_on_then_closing_it_ends(self):
        program, main = self.start_main()
        about = open_about(program, main)
        main.window.close()
        program.wait_gone(main.window)
        # The program still answers: it reads the About window out over the bus.
        accessible = program.accessible_window(ABOUT_CAPTION)
        self.assertEqual(len(list(desktop.descendants(accessible))), len(ABOUT_LINES))
        self.assertTrue(program.running())
        self.assertTrue(about.exists())
        about.close()
        self.assertExitsWithSuccess(program)

    def test_about_closed_first_changes_nothing_then_closing_main_ends(self):
        program, main = self.start_main()
        main.fill("3", "-10", "3")
        main.window.click_control(CALCULATE)
        main.wait_results(("X1 = 3", "X2 = 0,33"))
        geometry = main.window.geometry()
        about = open_about(program, main)
        about.close()
        program.wait_gone(about)

        # Typing goes to the main window again, and nothing else there has changed.
        main.click_field(1)
        type_text("0")
        main.wait_texts(("30", "-10", "3"))
        self.assertEqual(main.results(), ("X1 = 3", "X2 = 0,33"))
        self.assertEqual(main.window.geometry(), geometry)
        self.assertEqual(program.windows(MAIN_CAPTION), [main.window])
        self.assertTrue(program.running())
        main.window.close()
        self.assertExitsWithSuccess(program)


if __name__ == "__main__":
    unittest.main()
