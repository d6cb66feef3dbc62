"""The program as a screen reader meets it: found on the accessibility bus, read, and
worked entirely through AT-SPI (names, the Text interfaces, the buttons' Press action)."""

import unittest

import pyatspi

import desktop
from desktop import (ABOUT_CAPTION, CALCULATIONS, ENGLISH, MAIN_CAPTION, RUSSIAN, ProgramTest,
                     find_all, find_one, press)
from desktop import ABOUT_LINES

BUTTONS = ["Расчет", "Автор", "Очистить"]
LETTERS = ["\u0410", "\u0412", "\u0421"]  # Cyrillic А, В, С


def related(accessible, relation_type):
    """The objects in relations of this type, as (role, name, extents) to compare."""
    found = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == relation_type:
            for index in range(relation.getNTargets()):
                found.append(described(relation.getTarget(index)))
    return found


def described(accessible):
    return desktop.role(accessible), accessible.name, desktop.extents(accessible)


class ScreenReader(ProgramTest):
    def start_reader(self, locale=RUSSIAN):
        program = self.start(locale)
        window = program.accessible_window(MAIN_CAPTION)
        return program, window

    def test_the_application_is_on_the_bus_with_its_window(self):
        program, window = self.start_reader()
        app = program.accessible()
        self.assertEqual(desktop.role(app), "application")
        self.assertEqual(app.name, MAIN_CAPTION)
        self.assertEqual(window.name, MAIN_CAPTION)

    def test_every_caption_of_the_main_window(self):
        _program, window = self.start_reader()
        # The empty result lines have empty names, not their frame's title.
        self.assertEqual(sorted(label.name for label in find_all(window, "label")),
                         sorted(["АХ2+ВХ+С=0", *LETTERS, "", ""]))
        self.assertEqual(sorted(button.name for button in find_all(window, "push button")),
                         sorted(BUTTONS))

    def test_frames_are_announced_by_their_own_titles(self):
        _program, window = self.start_reader()
        self.assertEqual(sorted(panel.name for panel in find_all(window, "panel")),
                         sorted(["Тровалин 1.0", "Корни уравнения"]))

    def test_fields_are_found_by_their_letters(self):
        _program, window = self.start_reader()
        # Each letter label is its field's buddy, so the field carries the letter's name.
        fields = [find_one(window, "text", letter) for letter in LETTERS]
        tops = [desktop.extents(field)[1] for field in fields]
        self.assertEqual(tops, sorted(set(tops)), "not three fields top to bottom")

    def test_each_field_is_labelled_by_its_letter_alone(self):
        _program, window = self.start_reader()
        for letter in LETTERS:
            with self.subTest(letter):
                field = find_one(window, "text", letter)
                label = find_one(window, "label", letter)
                self.assertEqual(related(field, pyatspi.RELATION_LABELLED_BY), [described(label)])
                self.assertEqual(related(label, pyatspi.RELATION_LABEL_FOR), [described(field)])

    def test_buttons_have_the_press_action(self):
        _program, window = self.start_reader()
        for caption in BUTTONS:
            with self.subTest(caption):
                action = find_one(window, "push button", caption).queryAction()
                names = [action.getName(index) for index in range(action.nActions)]
                self.assertIn("Press", names)

    def check_calculate_then_clear(self, locale):
        for name, coefficients, russian, english in CALCULATIONS:
            with self.subTest(name):
                program, _window = self.start_reader(locale)
                main = desktop.MainWindow(program)
                for field, text in zip(main.fields(), coefficients):
                    self.assertTrue(field.queryEditableText().setTextContents(text))
                main.wait_texts(coefficients)
                # The commands must not move the focus; put it somewhere else first.
                main.fields()[1].queryComponent().grabFocus()
                main.wait_focus("Text2")

                press(main.button("Расчет"))
                main.wait_results(russian if locale == RUSSIAN else english)
                self.assertEqual(main.texts(), coefficients)

                press(main.button("Очистить"))
                main.wait_results(("", ""))
                main.wait_texts(("", "", ""))
                self.assertEqual(main.focused_name(), "Text2")
                program.stop()

    def test_calculate_then_clear_russian(self):
        self.check_calculate_then_clear(RUSSIAN)

    def test_calculate_then_clear_english(self):
        self.check_calculate_then_clear(ENGLISH)

    def test_about_window_opened_read_and_closed(self):
        program, window = self.start_reader()
        press(find_one(window, "push button", "Автор"))
        about = program.accessible_window(ABOUT_CAPTION)
        lines = sorted(find_all(about, "label"), key=lambda label: desktop.extents(label)[1])
        self.assertEqual([line.name for line in lines], ABOUT_LINES)

        # Pressed again with the main window in front, the one About window comes back
        # to the front.
        about_x11 = program.window(ABOUT_CAPTION)
        program.window(MAIN_CAPTION, "_NET_WM_WINDOW_TYPE_UTILITY").activate()
        press(find_one(window, "push button", "Автор"))
        desktop.wait_until(about_x11.is_active, "the About window to come to the front")
        self.assertEqual(len(program.shown_on_the_bus(lambda w: w.name == ABOUT_CAPTION)), 1)
        self.assertEqual(program.windows(ABOUT_CAPTION), [about_x11])

        # AT-SPI offers no close for a window; the reader's user closes it with the keyboard.
        about_x11.close()
        program.wait_gone(about_x11)
        desktop.wait_until(lambda: not about.getState().contains(pyatspi.STATE_SHOWING),
                           "the About window to leave the screen on the bus too")
        self.assertTrue(program.running())
        self.assertEqual(program.accessible_window(MAIN_CAPTION).name, MAIN_CAPTION)


if __name__ == "__main__":
    unittest.main()
