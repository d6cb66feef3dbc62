"""The program started with standard input, output or error closed, as a launcher or a
shell's `2>&-` may start it, and with something for Qt to warn about at start: the main
window must still appear and work, and the program end normally."""

import unittest

import desktop
from desktop import ProgramTest

# What makes Qt write a warning to standard error while it starts.
WARNINGS = [
    ("XDG_RUNTIME_DIR unset", {"XDG_RUNTIME_DIR": None}),
    ("a stale SESSION_MANAGER",
     {"SESSION_MANAGER": "local/nowhere:@/tmp/.ICE-unix/1,unix/nowhere:/tmp/.ICE-unix/1"}),
]

DESCRIPTORS = [(0, "standard input"), (1, "standard output"), (2, "standard error")]


class ClosedDescriptors(ProgramTest):
    def test_each_descriptor_closed_with_a_start_up_warning(self):
        for descriptor, stream in DESCRIPTORS:
            for warning, environment in WARNINGS:
                with self.subTest(f"{stream} closed, {warning} → the window appears and works"):
                    program = self.start(environment=environment,
                                         closed_descriptor=descriptor)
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
