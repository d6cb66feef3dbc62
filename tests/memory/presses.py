#!/usr/bin/python3
"""A thousand presses on the real program, as a user makes them, with a memory check.

Runs inside tests/x11/with-x (an X server with openbox, whose close boxes it clicks). The
program is started and driven with xdotool through mixed presses: "Расчет" on ever new
coefficients typed into the fields (two roots, a negative discriminant, A = 0, decimals with
a comma or a point, a 156-digit B whose overflow report is closed with its OK button),
"Очистить", and "Автор" with the About window closed by its close box. Then the main
window is closed by its close box and the program must end with status 0. A press is one
click on a button or a close box; typing and the clicks into the fields are not counted.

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
import tempfile
import time

MAIN_CAPTION = "Тровалин"
ABOUT_CAPTION = "Об авторе"

# Client-area centres of the main window's controls.
FIELDS = {"A": (40, 57), "B": (40, 81), "C": (40, 105)}
FIELD_ORDER = "ABC"  # also their tab order
AUTHOR = (48, 128)
CLEAR = (124, 128)
CALCULATE = (192, 128)

# The OK button of the error report, from the box's bottom-right corner.
OK_FROM_CORNER = (-51, -21)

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


class Failure(Exception):
    pass


def run(*command: str) -> str:
    done = subprocess.run(command, capture_output=True, text=True, check=False)
    if done.returncode != 0 and command[:2] != ("xdotool", "search"):
        raise Failure(f"{' '.join(command)}: {done.stderr.strip()}")
    return done.stdout


def visible(caption: str) -> list[int]:
    out = run("xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(caption)}$")
    return [int(line) for line in out.split()]


def viewable(window: int) -> bool:
    done = subprocess.run(["xwininfo", "-id", str(window)], capture_output=True, text=True,
                          check=False)
    return "IsViewable" in done.stdout


def geometry(window: int) -> tuple[int, int, int, int]:
    """Client area on the screen: x, y, width, height."""
    out = run("xwininfo", "-id", str(window))
    values = {}
    for key, pattern in (("x", r"Absolute upper-left X:\s+(-?\d+)"),
                         ("y", r"Absolute upper-left Y:\s+(-?\d+)"),
                         ("w", r"Width:\s+(\d+)"), ("h", r"Height:\s+(\d+)")):
        found = re.search(pattern, out)
        if found is None:
            raise Failure(f"no geometry for window {window}: {out}")
        values[key] = int(found.group(1))
    return values["x"], values["y"], values["w"], values["h"]


def managed(window: int) -> bool:
    """Whether the window manager still lists the window among its clients; it takes a
    closed window off the list once it has finished with it."""
    out = run("xprop", "-root", "_NET_CLIENT_LIST")
    return window in (int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out))


def root_child(window: int) -> int:
    """The window's top-level ancestor: the window manager's frame around it."""
    while True:
        out = run("xwininfo", "-tree", "-id", str(window))
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)(.*)", out)
        if parent is None:
            raise Failure(f"no parent for window {window}: {out}")
        if "(the root window)" in parent.group(2):
            return window
        window = int(parent.group(1), 16)


def frame_extents(window: int) -> tuple[int, int, int, int]:
    out = run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS")
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
    if found is None:
        raise Failure(f"window {window} has no frame: {out.strip()}")
    left, right, top, bottom = (int(v) for v in found.groups())
    return left, right, top, bottom


def close_box(window: int) -> tuple[int, int]:
    """Centre of the window manager's close box: openbox's default theme puts it at the
    right end of the title bar, 11 px in from the frame's right edge, 10 px below its top."""
    x, y, w, _ = geometry(window)
    _, right, top, _ = frame_extents(window)
    return x + w + right - 11, y - top + 10


class Session:
    def __init__(self, process: subprocess.Popen, timeout: float):
        self.process = process
        self.timeout = timeout
        self.presses = 0
        self.focused = True
        windows = self.wait_for(lambda: visible(MAIN_CAPTION), "the main window")
        if len(windows) != 1:
            raise Failure(f"{len(windows)} windows named {MAIN_CAPTION} at the start")
        self.main = windows[0]
        self.main_frame = root_child(self.main)
        self.origin = geometry(self.main)[:2]

    def alive(self) -> None:
        if self.process.poll() is not None:
            raise Failure(f"the program ended early with status {self.process.returncode} "
                          f"after {self.presses} presses")

    def wait_for(self, condition, what: str):
        deadline = time.monotonic() + self.timeout
        while True:
            result = condition()
            if result:
                return result
            self.alive()
            if time.monotonic() > deadline:
                raise Failure(f"{what} did not come within {self.timeout:.0f} s "
                              f"(after {self.presses} presses)")
            time.sleep(0.01)

    def at(self, point: tuple[int, int]) -> list[str]:
        return [str(self.origin[0] + point[0]), str(self.origin[1] + point[1])]

    def uncovered(self, point: tuple[int, int]) -> None:
        """Waits until the main window is what lies under `point`: the window manager may
        still be taking down the frame of a window that has just closed over it, and a
        click there would be lost."""
        def main_on_top() -> bool:
            out = run("xdotool", "mousemove", *self.at(point), "getmouselocation", "--shell")
            found = re.search(r"WINDOW=(\d+)", out)
            return found is not None and int(found.group(1)) in (self.main, self.main_frame)
        self.wait_for(main_on_top, "the main window uncovered")

    def press(self, point: tuple[int, int], absolute: bool = False) -> None:
        if not absolute:
            self.uncovered(point)
        where = [str(point[0]), str(point[1])] if absolute else self.at(point)
        run("xdotool", "mousemove", *where, "click", "--delay", "0", "1")
        self.presses += 1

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
        command = ["xdotool"]
        self.uncovered(CALCULATE)
        if order:
            x, y = FIELDS[order[0]]
            # openbox holds the pointer at each click into a window until it has passed
            # the click on, but not the keyboard: keys sent at once could reach the
            # program before the click that chose their field. The pointer moves again
            # only once it is free.
            command += ["mousemove", *self.at((x, y)), "click", "--delay", "0", "1",
                        "mousemove", "--sync", *self.at((x + 1, y))]
            if not self.focused:
                # openbox gives the focus to nothing when a window over the main one
                # closes; the click gives it back, and keys go where the focus is.
                run(*command)
                self.wait_for(lambda: run("xdotool", "getactivewindow").strip()
                              == str(self.main), "the focus on the main window")
                self.focused = True
                command = ["xdotool"]
            command += ["key", "--delay", "0", *keys]
        run(*command, "mousemove", *self.at(CALCULATE), "click", "--delay", "0", "1")
        self.presses += 1

    def other_main_caption(self) -> list[int]:
        return [w for w in visible(MAIN_CAPTION) if w != self.main]

    def overflow(self) -> None:
        # A must not be 0: a linear equation computes no B², so its B cannot overflow.
        self.calculate({"A": "1", "B": OVERFLOWING_B})
        box = self.wait_for(self.other_main_caption, "the overflow report")[0]
        x, y, w, h = geometry(box)
        self.press((x + w + OK_FROM_CORNER[0], y + h + OK_FROM_CORNER[1]), absolute=True)
        self.wait_for(lambda: not viewable(box) and not managed(box), "the report to close")
        self.focused = False

    def clear(self) -> None:
        self.press(CLEAR)

    def author(self) -> None:
        self.press(AUTHOR)
        about = self.wait_for(lambda: visible(ABOUT_CAPTION), "the About window")
        if len(about) != 1:
            raise Failure(f"{len(about)} About windows open")
        self.press(close_box(about[0]), absolute=True)
        self.wait_for(lambda: not viewable(about[0]) and not managed(about[0]),
                      "the About window to close")
        self.focused = False

    def close(self) -> None:
        run("xdotool", "mousemove", *map(str, close_box(self.main)), "click", "--delay", "0",
            "1")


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
    with tempfile.TemporaryFile("w+") as log:
        process = subprocess.Popen([args.program], stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT)
        try:
            session = Session(process, args.timeout)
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
                    figures.append(resident_kb(process.pid))
                    print(f"  {session.presses} presses after "
                          f"{time.monotonic() - started:.1f} s: VmRSS {figures[-1]} kB",
                          flush=True)
            session.close()
            status = process.wait(timeout=args.timeout)
        except (Failure, subprocess.TimeoutExpired) as failure:
            if process.poll() is None:
                process.kill()
                process.wait()
            log.seek(0)
            raise Failure(f"{failure}\nThe program wrote:\n{log.read()}") from failure
        log.seek(0)
        output = log.read()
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
    parser.add_argument("--program", required=True)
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
    if "DISPLAY" not in os.environ:
        print("run me under tests/x11/with-x", file=sys.stderr)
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
