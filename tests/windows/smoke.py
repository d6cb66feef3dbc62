"""The Windows program under Wine on the private X server that with-x starts, driven
with xdotool as a user would: the main window as Windows sees it (caption, tool
window style, fixed frame, centred), calculations typed in and the roots read back
from the screen by OCR, the About window opened once, and the end once both are
closed.

Usage: smoke.py WINE_RUN PREFIX EXE WINDOW_INFO_EXE"""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

WINE_RUN, PREFIX, EXE, WINDOW_INFO = sys.argv[1:5]

MAIN_CAPTION, ABOUT_CAPTION = "Тровалин", "Об авторе"
MAIN_SIZE, ABOUT_SIZE = (237, 156), (235, 150)
WS_MAXIMIZEBOX, WS_MINIMIZEBOX, WS_THICKFRAME = 0x00010000, 0x00020000, 0x00040000
WS_SYSMENU, WS_CAPTION, WS_EX_TOOLWINDOW = 0x00080000, 0x00C00000, 0x00000080

# Places in the main window's client area, in pixels (the layout's twips / 15).
TEXT1 = (40, 57)
CALCULATE, CLEAR, AUTHOR = (192, 128), (124, 128), (48, 128)
LABEL5, LABEL6 = (96, 64, 113, 17), (96, 88, 105, 17)

RUSSIAN, ENGLISH = "ru_RU.UTF-8", "en_US.UTF-8"
# (coefficients, result lines in Russian, in English): roots only, which OCR reads
# with digits and a few signs; the Cyrillic lines are the widget tests' to check.
CALCULATIONS = [
    (("1", "-5", "6"), ("X1 = 3", "X2 = 2"), ("X1 = 3", "X2 = 2")),
    (("3", "-10", "3"), ("X1 = 3", "X2 = 0,33"), ("X1 = 3", "X2 = 0.33")),
    (("1", "2", "1"), ("X1 = -1", "X2 = -1"), ("X1 = -1", "X2 = -1")),
]


def poll(what, probe, timeout=30.0, interval=0.2):
    """probe() until it gives something true, or fails after the deadline."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}; last: {value!r}")
        time.sleep(interval)


def run(*command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=60, **kwargs).stdout


def windows_info(caption):
    """What Windows knows of each visible top-level window with this caption."""
    found = []
    # Into a file, not a pipe: a Wine server started on the way would hold a pipe open.
    with tempfile.TemporaryFile() as output:
        subprocess.run([WINE_RUN, PREFIX, WINDOW_INFO, caption], check=True, timeout=60,
                       stdin=subprocess.DEVNULL, stdout=output)
        output.seek(0)
        lines = output.read().decode("utf-8").splitlines()
    for line in lines:
        fields = dict(field.split("=", 1) for field in line.split())
        found.append({
            "style": int(fields["style"], 16),
            "exstyle": int(fields["exstyle"], 16),
            **{name: tuple(int(n) for n in fields[name].split(","))
               for name in ("window", "client", "workarea")},
        })
    return found


def x_windows(caption):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                             f"^{re.escape(caption)}$"], capture_output=True, text=True)
    return result.stdout.split()


def active_window():
    # Fails while no window is active, as before the first activation.
    return subprocess.run(["xdotool", "getactivewindow"], capture_output=True,
                          text=True).stdout.strip()


def ocr(rect):
    """Readings of the text in a screen rectangle, enlarged in a few ways: small
    unsmoothed text reads best at one scale or another."""
    left, top, width, height = rect
    shot = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                           "+repage", "png:-"], check=True, capture_output=True, timeout=30).stdout
    readings = []
    for scale in ("400%", "600%"):
        image = subprocess.run(["convert", "png:-", "-colorspace", "gray", "-filter", "triangle",
                                "-resize", scale, "-bordercolor", "white", "-border", "40",
                                "png:-"], input=shot, check=True, capture_output=True,
                               timeout=30).stdout
        text = subprocess.run(["tesseract", "stdin", "stdout", "--psm", "7",
                               "-c", "tessedit_char_whitelist=X12=-,.0123456789 "],
                              input=image, check=True, capture_output=True, timeout=30).stdout
        readings.append("".join(text.decode("utf-8").split()))
    return readings


def reads_as(readings, expected):
    """Whether a reading gives the expected result line: the root after "=" exactly
    but for the decimal separator, which at this size OCR cannot tell (the widget
    tests check it), and the name before it by its digit (OCR takes the small X for
    other letters)."""
    def plain(text):
        return "".join(text.split()).replace(",", ".")

    expected = plain(expected)
    readings = [plain(reading) for reading in readings]
    if not expected:
        return all(not reading for reading in readings)
    name, _, value = expected.partition("=")
    return any(reading.partition("=")[2] == value and reading.partition("=")[0].endswith(name[-1])
               for reading in readings)


class Program:
    def __init__(self, locale):
        env = dict(os.environ, LANG=locale, LC_ALL=locale)
        self.process = subprocess.Popen([WINE_RUN, PREFIX, EXE], env=env, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Wine's first start in a prefix can take several seconds.
        self.main = poll("the main window", lambda: self.one(MAIN_CAPTION), timeout=90)
        self.main_x = poll("the main window on X", lambda: x_windows(MAIN_CAPTION))[0]

    def one(self, caption):
        found = windows_info(caption)
        return found[0] if len(found) == 1 else None

    def at(self, point):
        left, top = self.main["client"][:2]
        return left + point[0], top + point[1]

    def click(self, point):
        x, y = self.at(point)
        run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def screen_rect(self, rect):
        x, y = self.at(rect[:2])
        return (x, y, *rect[2:])

    def results(self):
        return ocr(self.screen_rect(LABEL5)), ocr(self.screen_rect(LABEL6))

    def wait_results(self, expected):
        read = []

        def probe():
            read[:] = self.results()
            return all(reads_as(line, wanted) for line, wanted in zip(read, expected))

        try:
            poll(f"the result lines {expected}", probe, timeout=20)
        except AssertionError as error:
            raise AssertionError(f"{error}; read {read}") from None

    def activate(self, x_window):
        # Keys go to the active window; a click on an inactive one may only activate it.
        run("xdotool", "windowactivate", x_window)
        poll("the window to be active", lambda: active_window() == x_window, timeout=10)

    def close(self, x_window):
        # As a user does: openbox's Alt+F4 on the active window.
        self.activate(x_window)
        run("xdotool", "key", "alt+F4")

    def wait_end(self):
        try:
            return self.process.wait(timeout=30)
        except subprocess.TimeoutExpired as error:
            raise AssertionError("the program did not end") from error

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WindowsProgram(unittest.TestCase):
    def start(self, locale=RUSSIAN):
        program = Program(locale)
        self.addCleanup(program.stop)
        return program

    def check_tool_window(self, info, size):
        style, exstyle = info["style"], info["exstyle"]
        self.assertTrue(exstyle & WS_EX_TOOLWINDOW, hex(exstyle))
        self.assertEqual(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU, hex(style))
        self.assertFalse(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), hex(style))
        left, top, right, bottom = info["client"]
        self.assertEqual((right - left, bottom - top), size)
        # The client area is what the program centres.
        work = info["workarea"]
        for low, high, work_low, work_high in ((left, right, work[0], work[2]),
                                               (top, bottom, work[1], work[3])):
            self.assertLessEqual(abs((low + high) - (work_low + work_high)), 1, info)

    def check_fixed_on_x(self, x_window, size):
        hints = run("xprop", "-id", x_window, "WM_NORMAL_HINTS")
        smallest = re.search(r"minimum size: (\d+) by (\d+)", hints)
        largest = re.search(r"maximum size: (\d+) by (\d+)", hints)
        self.assertTrue(smallest and largest, hints)
        self.assertEqual(smallest.groups(), largest.groups(), hints)
        # Wine's own frame around the client area makes the X window no smaller.
        self.assertGreaterEqual(int(smallest.group(1)), size[0], hints)

    def test_main_window(self):
        program = self.start()
        self.check_tool_window(program.main, MAIN_SIZE)
        self.check_fixed_on_x(program.main_x, MAIN_SIZE)
        self.assertTrue(all(reads_as(line, "") for line in program.results()))

    def calculate(self, program, coefficients, expected):
        program.activate(program.main_x)
        program.click(TEXT1)
        for i, text in enumerate(coefficients):
            if i:
                run("xdotool", "key", "Tab")
            run("xdotool", "type", "--delay", "30", "--", text)
        program.click(CALCULATE)
        program.wait_results(expected)

    def test_calculations(self):
        for locale in (RUSSIAN, ENGLISH):
            with self.subTest(locale):
                program = self.start(locale)
                for coefficients, russian, english in CALCULATIONS:
                    with self.subTest(coefficients):
                        try:
                            self.calculate(program, coefficients,
                                           russian if locale == RUSSIAN else english)
                        finally:
                            program.click(CLEAR)
                            program.wait_results(("", ""))
                program.stop()

    def test_about_window_then_the_end(self):
        program = self.start()
        self.calculate(program, ("1", "-5", "6"), ("X1 = 3", "X2 = 2"))
        program.click(AUTHOR)
        about = poll("the About window", lambda: program.one(ABOUT_CAPTION))
        self.check_tool_window(about, ABOUT_SIZE)
        about_x = poll("the About window on X", lambda: x_windows(ABOUT_CAPTION))[0]
        self.check_fixed_on_x(about_x, ABOUT_SIZE)

        # A second press shows the same window, no second one.
        program.activate(program.main_x)
        program.click(AUTHOR)
        # An absence has no event to wait for: a second window would be up by then.
        time.sleep(1)
        self.assertEqual(len(windows_info(ABOUT_CAPTION)), 1)
        self.assertEqual(x_windows(ABOUT_CAPTION), [about_x])

        # Closing the main window leaves the About window and the program.
        program.close(program.main_x)
        poll("the main window to close", lambda: not windows_info(MAIN_CAPTION))
        self.assertIsNone(program.process.poll())
        self.assertEqual(len(windows_info(ABOUT_CAPTION)), 1)

        program.close(about_x)
        self.assertEqual(program.wait_end(), 0)


def tearDownModule():
    # The prefix's server and desktop end before the X server they are on.
    subprocess.run([WINE_RUN, PREFIX, "--stop"], check=False, timeout=60)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
