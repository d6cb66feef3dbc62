#!/usr/bin/python3
"""A thousand presses on the real program, as a user makes them, with a memory check.

Runs inside tests/x11/with-x and dbus-run-session (an X server with openbox, whose close
boxes it clicks, and a session bus) on tests/x11/desktop.py, which starts the program named
by TROVALIN and knows its windows. The program is driven with xdotool through mixed presses:
"Расчет" on ever new coefficients typed into the fields (two roots, a negative discriminant,
A = 0, decimals with a comma or a point, a 156-digit B whose overflow report is closed with
its OK button, found on the accessibility bus), "Очистить", and "Автор" with the About
window closed by its close box. Then the main window is closed by its close box and the
program must end with status 0. A press is one click on a button or a close box; typing and
the clicks into the fields are not counted.

--checker plain       resident memory (VmRSS) after the last press may exceed the figure
                      after press 100 by at most --rss-slack-kb
--checker sanitizers  the program is built with AddressSanitizer, UBSan and LeakSanitizer:
                      nothing of theirs may appear on its standard error; resident memory
                      is only shown, as their bookkeeping (freed memory held back, shadow
                      memory) makes it grow anyway
"""

import argparse
import os
import random
import re
import subprocess
import sys
import time

import desktop
from desktop import (ABOUT_CAPTION, AUTHOR, CALCULATE, CLEAR, MAIN_CAPTION, TEXT1, TEXT2, TEXT3,
                     centre, xdotool)

FIELDS = {"A": TEXT1, "B": TEXT2, "C": TEXT3}
FIELD_ORDER = "ABC"  # also their tab order

OVERFLOWING_B = "9" * 156

# What xdotool calls the keys of the characters typed.
KEYSYMS = {",": "comma", ".": "period", "-": "minus"}

# Coefficients as a user types them; each calculation retypes a random choice of the three.
EQUATIONS = [
    ("1", "-3", "2"),          # two roots
    ("1", "2", "5"),           # negative discriminant
    ("2", "1", "1"),
    ("0", "2", "-4"),          # A = 0: one root
    ("0", "0", "5"),           # A = B = 0: no roots
    ("0", "0", "0"),           # any X
    ("1,5", "-4.5", "3"),      # decimals with comma and point
    ("2.25", "0,5", "-1,75"),
    ("1", "-2", "1"),          # double root
    ("-1", "", "4"),           # empty field reads 0
    ("", "", ""),
    ("0,0001", "1000000", "1"),  # roots in exponent form
    ("3e2", "-1E3", "0.5"),
    ("1", "1e8", "1"),
    ("x", "5", "-10"),         # no number reads 0
    ("-0,5", "0.25", "12,75"),
]

# A click with no pause after it.
CLICK = ("click", "--delay", "0", "1")

# What the sanitizers need from the test's environment; the program gets a clean one.
SANITIZER_VARIABLES = ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")


class Failure(Exception):
    pass


def spot(point: tuple[int, int]) -> list[str]:
    """A screen pixel as xdotool takes it."""
    return [str(value) for value in point]


class Session:
    """The program (desktop.Program) and its main window, driven fast: a whole calculation
    is one xdotool call."""

    def __init__(self, program: desktop.Program, timeout: float):
        self.program = program
        self.timeout = timeout
        self.presses = 0
        self.focused = True
        self.main = program.window(MAIN_CAPTION, timeout=timeout)
        self.main_frame = self.main.frame_id()
        self.origin = self.main.geometry()[:2]

    def alive(self) -> None:
        if not self.program.running():
            raise Failure(f"the program ended early with status "
                          f"{self.program.process.returncode} after {self.presses} presses")

    def wait_for(self, condition, what: str):
        def check():
            self.alive()
            return condition()
        return desktop.wait_until(check, lambda: f"{what} (after {self.presses} presses)",
                                  self.timeout)

    def at(self, control: tuple[int, int, int, int], dx: int = 0) -> tuple[int, int]:
        """The screen pixel at the centre of a main window's control, `dx` to the right."""
        x, y = centre(control)
        return self.origin[0] + x + dx, self.origin[1] + y

    def uncovered(self, control: tuple[int, int, int, int]) -> None:
        """Waits until the main window is what lies under the control: the window manager
        may still be taking down the frame of a window that has just closed over it, and a
        click there would be lost."""
        def main_on_top() -> bool:
            out = xdotool("mousemove", *spot(self.at(control)), "getmouselocation", "--shell")
            found = re.search(r"WINDOW=(\d+)", out)
            return found is not None and int(found.group(1)) in (self.main.id,
                                                                 self.main_frame)
        self.wait_for(main_on_top, "the main window uncovered")

    def click(self, point: tuple[int, int]) -> None:
        """One press at a screen pixel."""
        xdotool("mousemove", *spot(point), *CLICK)
        self.presses += 1

    def press(self, control: tuple[int, int, int, int]) -> None:
        self.uncovered(control)
        self.click(self.at(control))

    def calculate(self, inputs: dict[str, str]) -> None:
        """Clicks the first field to change, moves on with Tab as a user would, and
        presses "Расчет"."""
        order = [field for field in FIELD_ORDER if field in inputs]
        keys = []
        here = order[0] if order else None
        for field in order:
            keys += ["Tab"] * (FIELD_ORDER.index(field) - FIELD_ORDER.index(here))
            keys += ["ctrl+a", "BackSpace", *(KEYSYMS.get(c, c) for c in inputs[field])]
            here = field
        command = []
        self.uncovered(CALCULATE)
        if order:
            first = FIELDS[order[0]]
            # openbox holds the pointer at each click into a window until it has passed
            # the click on, but not the keyboard: keys sent at once could reach the
            # program before the click that chose their field. The pointer moves again
            # only once it is free.
            command += ["mousemove", *spot(self.at(first)), *CLICK,
                        "mousemove", "--sync", *spot(self.at(first, dx=1))]
            if not self.focused:
                # openbox gives the focus to nothing when a window over the main one
                # closes; the click gives it back, and keys go where the focus is.
                xdotool(*command)
                self.wait_for(self.main.is_active, "the focus on the main window")
                self.focused = True
                command = []
            command += ["key", "--delay", "0", *keys]
        xdotool(*command, "mousemove", *spot(self.at(CALCULATE)), *CLICK)
        self.presses += 1

    def wait_closed(self, window: desktop.Window, what: str) -> None:
        """Waits until the window is down and the window manager has finished with it."""
        self.wait_for(lambda: not window.exists() and window.id not in desktop.stacking(),
                      what)
        self.focused = False

    def overflow(self) -> None:
        # A must not be 0: a linear equation computes no B², so its B cannot overflow.
        self.calculate({"A": "1", "B": OVERFLOWING_B})
        box = self.program.window(MAIN_CAPTION, "_NET_WM_WINDOW_TYPE_DIALOG", self.timeout)
        ok = desktop.find_one(self.program.accessible_alert(), "push button", "OK")
        self.click(centre(desktop.extents(ok)))
        self.wait_closed(box, "the report to close")

    def clear(self) -> None:
        self.press(CLEAR)

    def author(self) -> None:
        self.press(AUTHOR)
        about = self.program.window(ABOUT_CAPTION, timeout=self.timeout)
        self.click(desktop.title_button(about, "C"))
        self.wait_closed(about, "the About window to close")

    def close(self) -> None:
        """Closes the main window by its close box (not one of the presses counted)."""
        xdotool("mousemove", *spot(desktop.title_button(self.main, "C")), *CLICK)


def plan(presses: int, checkpoint: int, seed: int) -> list[tuple[str, object]]:
    """Actions whose presses add up to `presses`; the presses numbered `checkpoint` and
    `presses` close the About window, which proves every earlier press was handled."""
    rng = random.Random(seed)
    actions: list[tuple[str, object]] = []
    count = 0
    b_overflows = False

    def calculation() -> dict[str, str]:
        nonlocal b_overflows
        equation = rng.choice(EQUATIONS)
        inputs = {}
        for field, text in zip(FIELD_ORDER, equation):
            if rng.random() < 0.75 or (field == "B" and b_overflows):
                inputs[field] = text
        b_overflows = False
        return inputs

    # Every kind once at the start, so that the memory they first take is in the
    # figure after the checkpoint.
    for kind in ("calculate", "author", "overflow", "clear"):
        actions.append((kind, calculation() if kind == "calculate" else None))
        count += 1 if kind in ("calculate", "clear") else 2
        b_overflows = b_overflows or kind == "overflow"
    for goal in (checkpoint, presses):
        while count < goal - 2:
            roll = rng.random()
            if roll < 0.05 and count < goal - 3:
                actions.append(("overflow", None))
                b_overflows = True
                count += 2
            elif roll < 0.20 and count < goal - 3:
                actions.append(("author", None))
                count += 2
            elif roll < 0.32:
                actions.append(("clear", None))
                count += 1
                b_overflows = False
            else:
                actions.append(("calculate", calculation()))
                count += 1
        actions.append(("checkpoint", None))
        count += 2
    assert count == presses, count
    return actions


def resident_kb(pid: int) -> int:
    with open(f"/proc/{pid}/status", encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise Failure("no VmRSS")


def drive(args) -> tuple[int, list[int], str]:
    """Runs the program through the presses: its exit status, VmRSS after the checkpoint
    and after the last press (kB), and what it wrote."""
    started = time.monotonic()
    figures = []
    program = desktop.Program(environment={name: os.environ[name] for name in
                                           SANITIZER_VARIABLES if name in os.environ})
    try:
        session = Session(program, args.timeout)
        print(f"  main window after {time.monotonic() - started:.1f} s", flush=True)
        for kind, data in plan(args.presses, args.checkpoint, args.seed):
            if kind == "calculate":
                session.calculate(data)
            elif kind == "overflow":
                session.overflow()
            elif kind == "clear":
                session.clear()
            else:
                session.author()
            if kind == "checkpoint":
                time.sleep(args.settle)
                figures.append(resident_kb(program.pid))
                print(f"  {session.presses} presses after "
                      f"{time.monotonic() - started:.1f} s: VmRSS {figures[-1]} kB",
                      flush=True)
        session.close()
        status = program.wait_exit(args.timeout)
        output = program.stderr()
    except (Failure, AssertionError, RuntimeError, subprocess.TimeoutExpired) as failure:
        raise Failure(f"{failure}\nThe program wrote:\n{program.stderr()}") from failure
    finally:
        program.stop()
    print(f"  ended with status {status} after {time.monotonic() - started:.1f} s", flush=True)
    return status, figures, output


def check_plain(args) -> list[str]:
    status, figures, output = drive(args)
    problems = []
    if status != 0:
        problems.append(f"exit status {status}:\n{output}")
    growth = figures[1] - figures[0]
    print(f"  VmRSS grew by {growth} kB from press {args.checkpoint} to press {args.presses}")
    if growth > args.rss_slack_kb:
        problems.append(f"VmRSS grew by {growth} kB (more than {args.rss_slack_kb} kB) "
                        f"from press {args.checkpoint} to press {args.presses}")
    return problems


def check_sanitizers(args) -> list[str]:
    status, _, output = drive(args)
    reports = re.search(r"(Address|Leak|UndefinedBehavior)Sanitizer|runtime error:", output)
    if status != 0 or reports:
        return [f"the sanitizers report (exit status {status}):\n{output}"]
    return []


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--checker", choices=("plain", "sanitizers"), default="plain")
    parser.add_argument("--presses", type=int, default=1000)
    parser.add_argument("--checkpoint", type=int, default=100)
    parser.add_argument("--rss-slack-kb", type=int, default=1024)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=60,
                        help="seconds to wait for any one window or for the end")
    parser.add_argument("--settle", type=float, default=0.5,
                        help="seconds of rest before resident memory is read")
    args = parser.parse_args()
    if "DISPLAY" not in os.environ or "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("run me under tests/x11/with-x and dbus-run-session", file=sys.stderr)
        return 2
    if not os.access(desktop.PROGRAM, os.X_OK):
        print(f"TROVALIN={desktop.PROGRAM!r} does not name the program", file=sys.stderr)
        return 2

    print(f"{args.checker}: {args.presses} presses", flush=True)
    check = check_plain if args.checker == "plain" else check_sanitizers
    try:
        problems = check(args)
    except Failure as failure:
        problems = [str(failure)]
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
