"""Drives the real program on the X display it is given, as a user would.

Input goes through the X server (xdotool: XTEST pointer and keys), window-manager
state is read from the window properties (xprop, xwininfo), and what the windows
show is read back from the accessibility bus (AT-SPI), the way a screen reader
reads it. Every wait polls with a deadline; nothing waits a fixed time.

The program's path comes from the environment variable TROVALIN. The tests run
under tests/x11/with-x inside dbus-run-session, so DISPLAY and a private session
bus are set.
"""

import contextlib
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

import pyatspi
from gi.repository import Atspi, GLib

PROGRAM = os.environ.get("TROVALIN", "")
TIMEOUT = 10.0
POLL = 0.02

RUSSIAN = "ru_RU.UTF-8"
ENGLISH = "en_US.UTF-8"

MAIN_CAPTION = "Тровалин"
ABOUT_CAPTION = "Об авторе"

# The screen tests/x11/with-x starts.
SCREEN = (1280, 1024)

# The main window's controls, in client-area pixels.
TEXT1 = (24, 48, 33, 19)
TEXT2 = (24, 72, 33, 19)
TEXT3 = (24, 96, 33, 19)
AUTHOR = (24, 120, 49, 17)
CLEAR = (96, 120, 57, 17)
CALCULATE = (168, 120, 49, 17)


# One calculation each: name (input → output), the coefficients as typed, the two
# result lines in a Russian and in an English locale.
CALCULATIONS = [
    ("1 -3 2 → X1 = 2, X2 = 1", ("1", "-3", "2"),
     ("X1 = 2", "X2 = 1"), ("X1 = 2", "X2 = 1")),
    ("3 -10 3 → X1 = 3, X2 = 0,33 (0.33 in English)", ("3", "-10", "3"),
     ("X1 = 3", "X2 = 0,33"), ("X1 = 3", "X2 = 0.33")),
    ("1 2 1 → double root X1 = X2 = -1", ("1", "2", "1"),
     ("X1 = -1", "X2 = -1"), ("X1 = -1", "X2 = -1")),
    ("0,5 -1.5 1 → either separator typed reads, X1 = 2, X2 = 1", ("0,5", "-1.5", "1"),
     ("X1 = 2", "X2 = 1"), ("X1 = 2", "X2 = 1")),
    ("1 0 1 → Дискриминант <0, Корней нет!", ("1", "0", "1"),
     ("Дискриминант <0", "Корней нет!"), ("Дискриминант <0", "Корней нет!")),
    ("0 3 1 → А = 0, X = -0,33 (-0.33 in English)", ("0", "3", "1"),
     ("А = 0", "X = -0,33"), ("А = 0", "X = -0.33")),
    ("empty 2 -4 → А = 0, X = 2", ("", "2", "-4"),
     ("А = 0", "X = 2"), ("А = 0", "X = 2")),
    ("0 0 5 → А = 0, Корней нет!", ("0", "0", "5"),
     ("А = 0", "Корней нет!"), ("А = 0", "Корней нет!")),
    ("all empty → А = 0, X - любое", ("", "", ""),
     ("А = 0", "X - любое"), ("А = 0", "X - любое")),
]

# The About window's lines, top to bottom.
ABOUT_LINES = [
    "Автор - Зелборин",
    "Сайт - zelborin.example.org",
    "Вопросы, пожелания пишите, буду рад",
    "mail@example.org",
    "Программа бесплатная.",
    "Если Вы за нее заплатили - Вас надули!",
    "Если у Вас есть желание, то буду рад :)",
    "R000000000000",
]

# B = 10^155: B² is beyond the double range.
HUGE_B = "1" + "0" * 155


def centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def wait_until(condition, what, timeout=TIMEOUT):
    """Polls `condition` until it returns something true and returns that. `what` says
    what is awaited; a callable is asked only on a timeout, to tell how things stand."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            said = what() if callable(what) else what
            raise AssertionError(f"timed out after {timeout:g} s waiting for {said}")
        time.sleep(POLL)


def tool(*command, stdin=None):
    """Runs an X tool and returns its output; the tools print UTF-8 under C.UTF-8."""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    done = subprocess.run(command, input=stdin, capture_output=True, text=True, env=env,
                          timeout=TIMEOUT)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def xdotool(*arguments, stdin=None):
    return tool("xdotool", *arguments, stdin=stdin)


def key(*names):
    """Presses keys on whatever window has the keyboard focus, as typed on the keyboard."""
    xdotool("key", "--clearmodifiers", "--delay", "1", *names)


def type_text(text):
    # From standard input, so that a leading minus is not taken for an option.
    xdotool("type", "--clearmodifiers", "--delay", "1", "--file", "-", stdin=text)


def pointer():
    output = xdotool("getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in output.split())
    return int(values["X"]), int(values["Y"])


def move_pointer(x, y):
    """Moves the pointer to screen pixel (x, y) and waits until it is there."""
    # Not mousemove --sync: it waits for motion, so for ever when the pointer is
    # already there, and polls slowly otherwise.
    xdotool("mousemove", str(x), str(y))
    wait_until(lambda: pointer() == (x, y), f"the pointer to reach ({x}, {y})")


def click_at(x, y):
    """A real left click at screen pixel (x, y)."""
    move_pointer(x, y)
    # Not `click`, which holds the button down for 100 ms.
    xdotool("mousedown", "1", "mouseup", "1")


# --- Windows -------------------------------------------------------------------------------


def parse_xprop(output):
    """xprop's report as {property: text after '=' or ':'}; multi-line values joined."""
    properties = {}
    name = None
    for line in output.splitlines():
        match = re.match(r"^([A-Za-z_][A-Za-z0-9_]*)(?:\(([^)]*)\))?(?: =|:)\s?(.*)$", line)
        if match and not line.startswith(("\t", " ")):
            name = match.group(1)
            properties[name] = match.group(3)
        elif name is not None:
            properties[name] += "\n" + line.strip()
    return properties


class Window:
    """One top-level X window of the program (the client window, not openbox's frame)."""

    def __init__(self, window_id):
        self.id = int(window_id)

    def __repr__(self):
        return f"window {self.id:#x}"

    def __eq__(self, other):
        return isinstance(other, Window) and other.id == self.id

    def __hash__(self):
        return self.id

    def caption(self):
        """_NET_WM_NAME exactly, decoded from UTF-8."""
        value = self.properties().get("_NET_WM_NAME", "")
        match = re.fullmatch(r'"(.*)"', value)
        return match.group(1) if match else None

    def properties(self):
        return parse_xprop(tool("xprop", "-id", str(self.id)))

    def atoms(self, name):
        value = self.properties().get(name)
        return [atom.strip() for atom in value.split(",")] if value else []

    def window_type(self):
        return self.atoms("_NET_WM_WINDOW_TYPE")

    def state(self):
        return self.atoms("_NET_WM_STATE")

    def transient_for(self):
        match = re.search(r"window id # (0x[0-9a-f]+)",
                          self.properties().get("WM_TRANSIENT_FOR", ""))
        return int(match.group(1), 16) if match else None

    def client_leader(self):
        match = re.search(r"window id # (0x[0-9a-f]+)",
                          self.properties().get("WM_CLIENT_LEADER", ""))
        return int(match.group(1), 16) if match else None

    def size_hints(self):
        """{'minimum': (w, h), 'maximum': (w, h)} from WM_NORMAL_HINTS, where present."""
        hints = {}
        text = self.properties().get("WM_NORMAL_HINTS", "")
        for kind in ("minimum", "maximum"):
            match = re.search(rf"program specified {kind} size: (\d+) by (\d+)", text)
            if match:
                hints[kind] = (int(match.group(1)), int(match.group(2)))
        return hints

    def motif_hints(self):
        """_MOTIF_WM_HINTS as (flags, functions, decorations, input mode, status)."""
        value = self.properties().get("_MOTIF_WM_HINTS")
        return tuple(int(part, 16) for part in value.split(",")) if value else None

    def frame_extents(self):
        """(left, right, top, bottom) of openbox's frame."""
        value = self.properties().get("_NET_FRAME_EXTENTS")
        return tuple(int(part) for part in value.split(",")) if value else None

    def info(self):
        text = tool("xwininfo", "-id", str(self.id))
        number = lambda label: int(re.search(rf"{label}:\s+(-?\d+)", text).group(1))
        return {
            "x": number("Absolute upper-left X"),
            "y": number("Absolute upper-left Y"),
            "width": number("Width"),
            "height": number("Height"),
            "viewable": "Map State: IsViewable" in text,
        }

    def geometry(self):
        """The client area on the screen: (x, y, width, height)."""
        info = self.info()
        return info["x"], info["y"], info["width"], info["height"]

    def frame_id(self):
        """openbox's frame around the window: its ancestor just below the root."""
        window = self.id
        while True:
            text = tool("xwininfo", "-children", "-id", str(window))
            root = int(re.search(r"Root window id: (0x[0-9a-f]+)", text).group(1), 16)
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)", text).group(1), 16)
            if parent == root:
                return window
            window = parent

    def exists(self):
        try:
            return self.info()["viewable"]
        except RuntimeError:
            return False

    def wm_state(self):
        """WM_STATE as the window manager keeps it: Normal, Iconic or Withdrawn."""
        match = re.search(r"window state: (\w+)", self.properties().get("WM_STATE", ""))
        return match.group(1) if match else None

    def on_screen(self):
        """Mapped, and neither iconified nor hidden as far as the window manager goes."""
        try:
            return (self.exists() and self.wm_state() == "Normal"
                    and "_NET_WM_STATE_HIDDEN" not in self.state())
        except RuntimeError:
            return False

    def iconify(self):
        """Asks the window manager to iconify the window, as a pager or taskbar does."""
        xdotool("windowminimize", str(self.id))

    def click_title_button(self, letter):
        """A real click on one of openbox's title-bar buttons ("I" iconify, "C" close)."""
        click_at(*title_button(self, letter))

    def is_active(self):
        active = tool("xprop", "-root", "_NET_ACTIVE_WINDOW")
        match = re.search(r"window id # (0x[0-9a-f]+)", active)
        return bool(match) and int(match.group(1), 16) == self.id

    def activate(self):
        """Brings the window to the front with the keyboard focus, through the window manager."""
        if not self.is_active():
            xdotool("windowactivate", "--sync", str(self.id))
        wait_until(self.is_active, f"{self} to become the active window")
        wait_until(lambda: int(xdotool("getwindowfocus").strip()) == self.id,
                   f"{self} to take the keyboard focus")

    def click(self, x, y):
        """A real left click at client-area pixel (x, y)."""
        left, top, _width, _height = self.geometry()
        click_at(left + x, top + y)

    def click_control(self, rect):
        self.click(*centre(rect))

    def drag_title_by(self, dx, dy):
        """Moves the window the way a user does: drags openbox's title bar."""
        before = self.geometry()[:2]
        start_x, start_y = title_bar_point(self)
        move_pointer(start_x, start_y)
        xdotool("mousedown", "1")
        # Two steps, so that openbox sees motion past its drag threshold.
        move_pointer(start_x + dx // 2, start_y + dy // 2)
        move_pointer(start_x + dx, start_y + dy)
        xdotool("mouseup", "1")
        wait_until(lambda: self.geometry()[:2] == (before[0] + dx, before[1] + dy),
                   f"{self} to be moved by ({dx}, {dy})")

    def close(self):
        """Closes the window as a user does, with openbox's Close (Alt+F4).

        openbox answers Alt+F4 exactly as it answers a click on its close button: it
        sends the window WM_DELETE_WINDOW, so the program goes through its ordinary
        close (closeEvent, hide, end on the last window). `xdotool windowclose` would
        destroy the X window under the program and `windowkill` would cut its
        connection; neither is a close a user can make.
        """
        self.activate()
        key("alt+F4")


# --- The program ---------------------------------------------------------------------------


class Program:
    """The program started with a clean environment; always stopped by stop()."""

    def __init__(self, locale=RUSSIAN, arguments=(), environment=None, display=True,
                 closed_descriptor=None):
        """`environment` adds variables, or removes those given as None;
        `closed_descriptor` (0, 1 or 2) is closed in the program, as a launcher or a
        shell's `2>&-` may start it."""
        self.runtime_dir = tempfile.mkdtemp(prefix="trovalin-run-")
        os.chmod(self.runtime_dir, 0o700)
        self.env = clean_environment(locale, self.runtime_dir, display)
        for name, value in (environment or {}).items():
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        self.stderr_file = tempfile.TemporaryFile()
        streams = [subprocess.DEVNULL, subprocess.DEVNULL, self.stderr_file]
        preexec = None
        if closed_descriptor is not None:
            # Inherited, then closed in the child just before the exec.
            streams[closed_descriptor] = None

            def preexec():
                os.close(closed_descriptor)
        self.process = subprocess.Popen([PROGRAM, *arguments], env=self.env, stdin=streams[0],
                                        stdout=streams[1], stderr=streams[2],
                                        preexec_fn=preexec)
        self.pid = self.process.pid
        self._accessible = None
        self.stopped = False

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program was still running after {timeout:g} s") from None

    def stderr(self):
        self.stderr_file.seek(0)
        return self.stderr_file.read().decode("utf-8", "replace")

    def stop(self):
        if self.stopped:
            return
        if self.running():
            self.process.kill()
        self.process.wait()
        self.stopped = True
        self.stderr_file.close()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)

    def account(self):
        """Says whether the program has ended or the accessibility bus has lost it, with
        its exit status and its standard error; None while it runs and answers (or once
        the test has stopped it)."""
        if self.stopped:
            return None
        status = self.process.poll()
        if status is not None:
            what = f"has ended with exit status {exit_status(status)}"
        elif self._accessible is not None and not self.on_the_bus():
            what = "is still running, but the accessibility bus has lost it"
        else:
            return None
        errors = self.stderr().strip()
        if len(errors) > 4000:
            errors = "…" + errors[-4000:]
        return (f"The program (pid {self.pid}) {what}. Its standard error:\n"
                f"{errors or '(nothing)'}")

    # Windows on the X display, by exact caption.

    def windows(self, caption):
        """The program's mapped windows whose _NET_WM_NAME is exactly `caption`.

        xdotool search --name compares a regular expression with WM_NAME converted to
        the C locale, where a Cyrillic caption never matches; so the program's mapped
        windows are listed and their captions compared here.
        """
        try:
            ids = xdotool("search", "--onlyvisible", "--pid", str(self.pid)).split()
        except RuntimeError:
            ids = []
        found = []
        for window_id in ids:
            window = Window(window_id)
            try:
                if window.caption() == caption:
                    found.append(window)
            except RuntimeError:
                pass  # gone between the search and the look
        return found

    def window(self, caption, window_type=None, timeout=TIMEOUT):
        """Waits for the one mapped window with this caption (and type) and returns it."""
        def find():
            matching = [w for w in self.windows(caption)
                        if window_type is None or window_type in w.window_type()]
            if not self.running():
                raise AssertionError(f"the program ended before showing {caption!r}")
            return matching[0] if len(matching) == 1 else None
        return wait_until(find, f"one window {caption!r} ({window_type or 'any type'})", timeout)

    def wait_gone(self, window):
        wait_until(lambda: not window.exists(), f"{window} to close")

    # The same program on the accessibility bus.

    def find_on_the_bus(self):
        """The program's application object among those on the AT-SPI bus, or None."""
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.pid:
                    return app
            except Exception:  # an application leaving the bus
                pass
        return None

    def on_the_bus(self):
        try:
            return self.find_on_the_bus() is not None
        except GLib.Error:
            return False

    def accessible(self):
        """The program's application object on the AT-SPI bus."""
        if self._accessible is None:
            app = wait_until(self.find_on_the_bus, "the program on the accessibility bus")
            # Read everything afresh from the program: no stale names or states.
            app.set_cache_mask(Atspi.Cache.NONE)
            self._accessible = app
        return self._accessible

    def shown_on_the_bus(self, wanted):
        """The program's top-level objects on the AT-SPI bus that are showing and wanted."""
        app = self.accessible()
        try:
            windows = [app.getChildAtIndex(index) for index in range(app.childCount)]
            return [window for window in windows if window is not None and wanted(window)
                    and window.getState().contains(pyatspi.STATE_SHOWING)]
        except GLib.Error as error:
            raise AssertionError(f"the program does not answer on the bus: {error}") from None

    def accessible_window(self, caption):
        """The AT-SPI object of the shown top-level window with this caption."""
        # The message box carries the program's name too.
        return wait_until(lambda: next(iter(self.shown_on_the_bus(
            lambda window: window.name == caption and role(window) != "alert")), None),
            f"window {caption!r} on the accessibility bus")

    def accessible_alert(self):
        """The shown message box on the AT-SPI bus."""
        return wait_until(lambda: next(iter(self.shown_on_the_bus(
            lambda window: role(window) == "alert")), None),
            "a message box on the accessibility bus")


def exit_status(status):
    """A subprocess return code as a person reads it."""
    if status < 0:
        try:
            return f"{status} (killed by {signal.Signals(-status).name})"
        except ValueError:
            return f"{status} (killed by signal {-status})"
    return str(status)


def clean_environment(locale, runtime_dir, display=True):
    """Only what a desktop session would hand the program, with the chosen locale and
    an empty home, so that no settings of the user running the tests come in."""
    env = {
        "PATH": "/usr/bin:/bin",
        "HOME": runtime_dir,
        "XDG_RUNTIME_DIR": runtime_dir,
        "LANG": locale,
        "LC_ALL": locale,
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    }
    if display:
        for name in ("DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"):
            if name in os.environ:
                env[name] = os.environ[name]
    return env


# --- Reading the windows through AT-SPI ----------------------------------------------------


def descendants(accessible):
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def role(accessible):
    return accessible.getRoleName()


def find_all(accessible, role_name, name=None):
    return [child for child in descendants(accessible)
            if role(child) == role_name and (name is None or child.name == name)]


def find_one(accessible, role_name, name):
    found = find_all(accessible, role_name, name)
    if len(found) != 1:
        raise AssertionError(f"{len(found)} {role_name} named {name!r}; have "
                             f"{[(role(c), c.name) for c in descendants(accessible)]}")
    return found[0]


def field_text(field):
    return field.queryText().getText(0, -1)


def press(button):
    """Presses a button by its Press action, as a screen reader does, and waits until the
    click has been delivered. Qt puts the button down at once and clicks it a moment
    later as it lets it up, so what a press does has begun once the button is up."""
    action = button.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if "Press" not in names:
        raise AssertionError(f"{button.name!r} has no Press action, only {names}")
    name = button.name
    action.doAction(names.index("Press"))

    def up():
        try:
            return not button.getState().contains(pyatspi.STATE_PRESSED)
        except GLib.Error:
            return True  # gone with its window
    wait_until(up, f"{name!r} to be let up after its press")


def focused(accessible):
    for child in descendants(accessible):
        if child.getState().contains(pyatspi.STATE_FOCUSED):
            return child
    return None


def extents(accessible):
    """Screen rectangle (x, y, width, height) of an object."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


class MainWindow:
    """Form1: its X window and what it shows, read through AT-SPI."""

    def __init__(self, program):
        self.program = program
        self.window = program.window(MAIN_CAPTION, "_NET_WM_WINDOW_TYPE_UTILITY")
        self.accessible = program.accessible_window(MAIN_CAPTION)
        self._fields = None
        self._lines = None

    def button(self, caption):
        return find_one(self.accessible, "push button", caption)

    def fields(self):
        """Text1, Text2, Text3: the three line edits, top to bottom."""
        if self._fields is None:
            edits = find_all(self.accessible, "text")
            if len(edits) != 3:
                raise AssertionError(f"expected three fields, found {len(edits)}")
            self._fields = sorted(edits, key=lambda edit: extents(edit)[1])
        return self._fields

    def lines(self):
        """Label5, Label6: the labels of the frame nested in the outer frame, top to bottom."""
        if self._lines is None:
            inner = [panel for panel in find_all(self.accessible, "panel")
                     if role(panel.parent) == "panel"]
            if len(inner) != 1:
                raise AssertionError(f"expected one frame inside the outer one, "
                                     f"found {len(inner)}")
            labels = find_all(inner[0], "label")
            if len(labels) != 2:
                raise AssertionError(f"expected two result lines, found "
                                     f"{[label.name for label in labels]}")
            self._lines = sorted(labels, key=lambda label: extents(label)[1])
        return self._lines

    def texts(self):
        return tuple(field_text(field) for field in self.fields())

    def results(self):
        return tuple(line.name for line in self.lines())

    def wait_results(self, expected):
        expected = tuple(expected)
        wait_until(lambda: self.results() == expected,
                   lambda: f"the result lines to read {expected}, have {self.results()}")

    def wait_texts(self, expected):
        expected = tuple(expected)
        wait_until(lambda: self.texts() == expected,
                   lambda: f"the fields to read {expected}, have {self.texts()}")

    def focused_name(self):
        """The focused control: a button by its caption, a field as Text1..Text3."""
        control = focused(self.accessible)
        if control is None:
            return None
        if role(control) == "text":
            for index, field in enumerate(self.fields(), start=1):
                if extents(field) == extents(control):
                    return f"Text{index}"
        return control.name

    def wait_focus(self, expected):
        wait_until(lambda: self.focused_name() == expected,
                   lambda: f"the focus to be on {expected}, is on {self.focused_name()}")

    def click_field(self, number):
        """Clicks into Text1, Text2 or Text3 and waits until it has the focus.

        openbox holds a click on a client until it has run its own press actions,
        while keys pass at once, so keys sent straight after a click could reach
        the window before the click does.
        """
        self.window.click_control((TEXT1, TEXT2, TEXT3)[number - 1])
        self.wait_focus(f"Text{number}")

    def fill(self, a, b, c):
        """Clicks into each field and types its coefficient over what it held;
        waits until all three show it."""
        for number, text in enumerate((a, b, c), start=1):
            self.click_field(number)
            key("ctrl+a")
            if text:
                type_text(text)
            else:
                key("BackSpace")
        self.wait_texts((a, b, c))


# --- Test cases ----------------------------------------------------------------------------


class ProgramTest(unittest.TestCase):
    """A test case that starts the program and stops it afterwards, whatever happens.

    Whatever fails in a test, its set-up or one of its subtests, while a program it
    started has ended or has left the accessibility bus, the failure says so, with the
    program's exit status and standard error: a dead program otherwise shows only as
    a timeout or a D-Bus error far from the cause.
    """

    def setUp(self):
        super().setUp()
        self.programs = []
        if not os.access(PROGRAM, os.X_OK):
            self.fail(f"TROVALIN={PROGRAM!r} does not name the program")

    def start(self, locale=RUSSIAN, arguments=(), environment=None, closed_descriptor=None):
        program = Program(locale, arguments, environment, closed_descriptor=closed_descriptor)
        self.addCleanup(program.stop)
        self.programs.append(program)
        return program

    @contextlib.contextmanager
    def telling_how_the_program_stands(self):
        try:
            yield
        except unittest.SkipTest:
            raise
        except Exception as error:
            accounts = [account for account in
                        (program.account() for program in getattr(self, "programs", ()))
                        if account]
            if not accounts:
                raise
            said = str(error) if isinstance(error, AssertionError) \
                else f"{type(error).__name__}: {error}"
            raise AssertionError("\n".join([said, *accounts])) from error

    # unittest's own steps, each run inside the account above.
    def _callSetUp(self):
        with self.telling_how_the_program_stands():
            super()._callSetUp()

    def _callTestMethod(self, method):
        with self.telling_how_the_program_stands():
            super()._callTestMethod(method)

    @contextlib.contextmanager
    def subTest(self, *args, **params):
        with super().subTest(*args, **params), self.telling_how_the_program_stands():
            yield

    def start_main(self, locale=RUSSIAN):
        program = self.start(locale)
        return program, MainWindow(program)

    def assertExitsWithSuccess(self, program):
        status = program.wait_exit()
        self.assertEqual(status, 0, f"exit status {status}; stderr: {program.stderr()}")


# _MOTIF_WM_HINTS bits.
MWM_HINTS_FUNCTIONS = 0x1
MWM_HINTS_DECORATIONS = 0x2
MWM_FUNC_ALL = 0x1
MWM_FUNC_MOVE = 0x4
MWM_FUNC_MINIMIZE = 0x8
MWM_FUNC_MAXIMIZE = 0x10
MWM_FUNC_CLOSE = 0x20
MWM_DECOR_ALL = 0x1
MWM_DECOR_TITLE = 0x8
MWM_DECOR_MINIMIZE = 0x20
MWM_DECOR_MAXIMIZE = 0x40


class ToolWindowHints:
    """What both windows must tell the window manager. A subclass (also a ProgramTest)
    sets CAPTION and CLIENT_SIZE and opens its window in open_window()."""

    CAPTION = None
    CLIENT_SIZE = None

    def open_window(self):
        raise NotImplementedError

    def setUp(self):
        super().setUp()
        self.program, self.window = self.open_window()

    def test_window_type_is_utility_then_normal(self):
        self.assertEqual(self.window.window_type(),
                         ["_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_NORMAL"])

    def test_transient_for_the_client_leader(self):
        leader = self.window.client_leader()
        self.assertIsNotNone(leader, "no WM_CLIENT_LEADER")
        self.assertEqual(self.window.transient_for(), leader)
        self.assertNotEqual(leader, self.window.id)

    def test_kept_off_the_taskbar_by_the_window_manager(self):
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.window.state())
        # openbox reads the state only at the map and rewrites the property from what
        # it holds whenever the state changes: shading shows whether it took the hint.
        shade(self.window)
        self.assertIn("_NET_WM_STATE_SKIP_TASKBAR", self.window.state())

    def test_fixed_size(self):
        self.assertEqual(self.window.size_hints(),
                         {"minimum": self.CLIENT_SIZE, "maximum": self.CLIENT_SIZE})
        self.assertEqual(self.window.geometry()[2:], self.CLIENT_SIZE)

    def test_close_box_only_no_minimise_or_maximise(self):
        hints = self.window.motif_hints()
        self.assertIsNotNone(hints, "no _MOTIF_WM_HINTS")
        flags, functions, decorations = hints[:3]
        self.assertEqual(flags & (MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS),
                         MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS)
        # With the ALL bit set the others would mean "all but these".
        self.assertFalse(functions & MWM_FUNC_ALL, f"functions {functions:#x}")
        self.assertEqual(functions & (MWM_FUNC_MOVE | MWM_FUNC_CLOSE),
                         MWM_FUNC_MOVE | MWM_FUNC_CLOSE, f"functions {functions:#x}")
        self.assertFalse(functions & (MWM_FUNC_MINIMIZE | MWM_FUNC_MAXIMIZE),
                         f"functions {functions:#x}")
        self.assertFalse(decorations & MWM_DECOR_ALL, f"decorations {decorations:#x}")
        self.assertTrue(decorations & MWM_DECOR_TITLE, f"decorations {decorations:#x}")
        self.assertFalse(decorations & (MWM_DECOR_MINIMIZE | MWM_DECOR_MAXIMIZE),
                         f"decorations {decorations:#x}")

    def test_caption_exact(self):
        self.assertEqual(self.window.caption(), self.CAPTION)

    def test_client_area_centred_on_the_screen(self):
        assert_centred(self, self.window)


def assert_centred(test, window):
    """The client area's margins to the screen edges differ by at most one pixel."""
    x, y, width, height = window.geometry()
    screen_width, screen_height = SCREEN
    test.assertLessEqual(abs(x - (screen_width - x - width)), 1, f"x {x} width {width}")
    test.assertLessEqual(abs(y - (screen_height - y - height)), 1, f"y {y} height {height}")


def title_layout():
    """openbox's title-bar layout, one letter a part ("NLIMC": icon, label, iconify,
    maximise, close), from the configuration tests/x11/with-x starts it with."""
    try:
        with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as config:
            match = re.search(r"<titleLayout>\s*([A-Z]+)\s*</titleLayout>", config.read())
    except OSError:
        match = None
    return match.group(1) if match else "NLIMC"


def title_button(window, letter):
    """The screen point at the centre of the title-bar part `letter` of the window's frame.

    openbox draws each part of the title bar as an X window of its own, a child of the
    title window; those that the layout shows are mapped, left to right in its order."""
    layout = title_layout()
    if letter not in layout:
        raise AssertionError(f"openbox's title layout {layout!r} has no {letter!r}")
    top = window.frame_extents()[2]
    line = re.compile(r"^(\s+)(0x[0-9a-f]+) .*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)"
                      r"\s+\+(-?\d+)\+(-?\d+)\s*$")
    nodes = []  # (depth, id, width, height, x, y, screen x, screen y)
    for text in tool("xwininfo", "-tree", "-id", str(window.frame_id())).splitlines():
        match = line.match(text)
        if match:
            nodes.append((len(match.group(1)), int(match.group(2), 16),
                          *(int(part) for part in match.groups()[2:])))
    outer = min(node[0] for node in nodes)
    titles = []
    for index, node in enumerate(nodes):
        if node[0] != outer or node[5] + node[3] > top:
            continue
        parts = []
        for child in nodes[index + 1:]:
            if child[0] <= outer:
                break
            if child[0] == outer + (nodes[index + 1][0] - outer):
                parts.append(child)
        if parts:
            titles.append((node[2], parts))
    if not titles:
        raise AssertionError(f"no title bar found in the frame of {window}")
    _width, parts = max(titles)
    shown = sorted((part for part in parts if Window(part[1]).exists()), key=lambda p: p[4])
    if len(shown) != len(layout):
        raise AssertionError(f"title bar of {window}: {len(shown)} parts shown for "
                             f"the layout {layout!r}")
    _depth, _id, width, height, _x, _y, screen_x, screen_y = shown[layout.index(letter)]
    return screen_x + width // 2, screen_y + height // 2


class MapWatch:
    """The maps and unmaps of a window as the X server reports them (xev), from the
    moment the watch stands: a short unmap is seen even when it is over before any
    look at the window could catch it."""

    MARK = "_TEST_WATCH_STARTED"

    def __init__(self, window):
        self.window = window
        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            ["xev", "-id", str(window.id), "-event", "structure", "-event", "property"],
            stdout=self.log, stderr=subprocess.DEVNULL, env=dict(os.environ, LC_ALL="C.UTF-8"))
        # xev says nothing until an event comes: a property set on the window, again
        # until xev reports it, shows that it is listening.
        def listening():
            tool("xprop", "-id", str(window.id), "-f", self.MARK, "8s", "-set", self.MARK, "1")
            return self.MARK in self.text()
        wait_until(listening, f"xev to watch {window}")

    def text(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def events(self):
        return [event for event in re.findall(r"^(\w+Notify) event", self.text(), re.M)
                if event in ("MapNotify", "UnmapNotify")]

    def unmapped_and_mapped_again(self):
        events = self.events()
        return "UnmapNotify" in events and "MapNotify" in events[events.index("UnmapNotify"):]

    def close(self):
        self.process.kill()
        self.process.wait()
        self.log.close()


def title_bar_point(window):
    _left, _right, top, _bottom = window.frame_extents()
    x, y, width, _height = window.geometry()
    return x + width // 2, y - top // 2


def shade(window):
    """Rolls the window up as a user does: mouse wheel up over openbox's title bar.
    (openbox also lowers it, so it may end up under the other window.)"""
    move_pointer(*title_bar_point(window))
    xdotool("click", "4")
    wait_until(lambda: "_NET_WM_STATE_SHADED" in window.state(), f"{window} to be shaded")


def stacking():
    """The managed windows, bottom to top."""
    text = tool("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
    return [int(part, 16) for part in re.findall(r"0x[0-9a-f]+", text)]


def pixels(window, masked=()):
    """The client area's pixels (RGB bytes) with the given client rectangles blacked out."""
    grab = subprocess.run(["import", "-window", str(window.id), "-depth", "8", "rgb:-"],
                          capture_output=True, check=True, timeout=TIMEOUT)
    data = bytearray(grab.stdout)
    width = window.geometry()[2]
    for x, y, w, h in masked:
        for row in range(y, y + h):
            start = (row * width + x) * 3
            data[start:start + w * 3] = bytes(w * 3)
    return bytes(data)


def settled_pixels(window, masked=()):
    """The client area once it has stopped changing between two looks."""
    previous = [None]

    def settled():
        now = pixels(window, masked)
        same = now == previous[0]
        previous[0] = now
        return now if same else None
    return wait_until(settled, f"{window} to finish painting")
