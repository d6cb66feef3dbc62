"""The "Расчет" command driven with the real keyboard and mouse; the result lines read
back from the accessibility bus."""

import unittest

import desktop
from desktop import CALCULATE, CALCULATIONS, ENGLISH, HUGE_B, MAIN_CAPTION, RUSSIAN, ProgramTest


class Calculate(ProgramTest):
    def check_calculations(self, locale):
        for name, coefficients, russian, english in CALCULATIONS:
            with self.subTest(name):
                # A program of its own per row: a line left from an earlier row can
                # never pass for this row's result.
                program, main = self.start_main(locale)
                main.fill(*coefficients)
                main.window.click_control(CALCULATE)
                main.wait_results(russian if locale == RUSSIAN else english)
                self.assertEqual(main.texts(), coefficients)
                program.stop()

    def test_russian(self):
        self.check_calculations(RUSSIAN)

    def test_english(self):
        self.check_calculations(ENGLISH)


class Overflow(ProgramTest):
    def test_report_then_the_program_goes_on(self):
        for way in ("OK clicked", "closed by the window manager"):
            with self.subTest(way):
                program, main = self.start_main()
                main.fill("1", "-3", "2")
                main.window.click_control(CALCULATE)
                main.wait_results(("X1 = 2", "X2 = 1"))

                main.fill("1", HUGE_B, "2")
                main.window.click_control(CALCULATE)
                box = program.window(MAIN_CAPTION, "_NET_WM_WINDOW_TYPE_DIALOG")
                self.assertEqual(len(program.windows(MAIN_CAPTION)), 2)
                # Parentless: transient for the program as a whole, not for Form1.
                self.assertEqual(box.transient_for(), main.window.client_leader())
                alert = program.accessible_alert()
                self.assertEqual(alert.name, MAIN_CAPTION)
                self.assertEqual([b.name for b in desktop.find_all(alert, "push button")],
                                 ["OK"])
                self.assertTrue(any("Переполнение" in label.name
                                    for label in desktop.find_all(alert, "label")),
                                [label.name for label in desktop.find_all(alert, "label")])
                self.assertEqual(main.results(), ("X1 = 2", "X2 = 1"))

                if way == "OK clicked":
                    ok = desktop.find_one(alert, "push button", "OK")
                    desktop.click_at(*desktop.centre(desktop.extents(ok)))
                else:
                    box.close()
                program.wait_gone(box)

                self.assertTrue(program.running())
                self.assertEqual(main.results(), ("X1 = 2", "X2 = 1"))
                self.assertEqual(program.windows(MAIN_CAPTION), [main.window])
                # And it still calculates.
                main.fill("3", "-10", "3")
                main.window.click_control(CALCULATE)
                main.wait_results(("X1 = 3", "X2 = 0,33"))
                program.stop()


if __name__ == "__main__":
    unittest.main()
