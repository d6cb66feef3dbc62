"""The program started with standard input, output or error closed, as a launcher or a
shell's `2>&-` may start it, and with something for Qt to warn about at start: the main
window must still appear and work, and the program end normally."""

import os
import subprocess
import tempfile
import unittest

import desktop
from desktop import MAIN_CAPTION, RUSSIAN, Program, ProgramTest, clean_environment

# What makes Qt write a warning to standard error while it starts.
WARNINGS = [
    ("XDG_RUNTIME_DIR unset", {"XDG_RUNTIME_DIR": None}),
    ("a stale SESSION_MANAGER",
     {"SESSION_MANAGER": "local/nowhere:@/tmp/.ICE-unix/1,unix/nowhere:/tmp/.ICE-unix/1"}),
]

DESCRIPTORS = [(0, "standard input"), (1, "standard output"), (2, "standard error")]


class ClosedDescriptorProgram(Program):
    """The program started with one of descriptors 0, 1 and 2 closed; the other two as
    Program has them."""

    def __init__(self, closed, environment):
        self.runtime_dir = tempfile.mkdtemp(prefix="trovalin-run-")
        os.chmod(self.runtime_dir, 0o700)
        self.env = clean_environment(RUSSIAN, self.runtime_dir)
        for name, value in environment.items():
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        self.stderr_file = tempfile.TemporaryFile()
        streams = [subprocess.DEVNULL, subprocess.DEVNULL, self.stderr_file]
        # Inherited, then closed in the child just before the exec.
        streams[closed] = None
        self.process = subprocess.Popen([desktop.PROGRAM], env=self.env, stdin=streams[0],
                                        stdout=streams[1], stderr=streams[2],
                                        preexec_fn=lambda: os.close(closed))
        self.pid = self.process.pid
        self._accessible = None


class ClosedDescriptors(ProgramTest):
    def test_each_descriptor_closed_with_a_start_up_warning(self):
        for descriptor, stream in DESCRIPTORS:
            for warning, environment in WARNINGS:
                with self.subTest(f"{stream} closed, {warning} → the window appears and works"):
                    program = ClosedDescriptorProgram(descriptor, environment)
                    self.addCleanup(program.stop)
                    main = desktop.MainWindow(program)
                    main.click_field(2)
                    desktop.type_text("5")
                    main.wait_texts(("", "5", ""))
                    main.window.close()
                    status = program.wait_exit()
                    self.assertEqual(status, 0, f"exit status {status}; "
                                                f"stderr: {program.stderr()}")
                    program.stop()


if __name__ == "__main__":
    unittest.main()
