"""Installs the build into a fresh prefix and checks that the program, its
desktop entry, its theme icons and its metainfo land where the desktop finds
them, and that they name each other consistently.

Usage: check_install.py CMAKE BINARY_DIR PREFIX BINDIR DATADIR RESOURCES_DIR [CONFIG]"""

import configparser
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from icon_format import Failures

APP_ID = "org.example.trovalin"


def main():
    cmake, binary_dir, prefix, bindir, datadir, resources = sys.argv[1:7]
    config = sys.argv[7] if len(sys.argv) > 7 else ""
    fail = Failures()

    shutil.rmtree(prefix, ignore_errors=True)
    command = [cmake, "--install", binary_dir, "--prefix", prefix]
    if config:
        command += ["--config", config]
    subprocess.run(command, check=True)

    program = os.path.join(prefix, bindir, "trovalin")
    desktop = os.path.join(prefix, datadir, "applications", f"{APP_ID}.desktop")
    metainfo = os.path.join(prefix, datadir, "metainfo", f"{APP_ID}.metainfo.xml")
    icons = {size: os.path.join(prefix, datadir, "icons", "hicolor", f"{size}x{size}", "apps",
                                f"{APP_ID}.png") for size in (16, 32)}

    fail.expect(os.path.isfile(program) and os.access(program, os.X_OK),
                f"{program}: not an executable file")

    def same_as(installed, source):
        if not fail.expect(os.path.isfile(installed), f"{installed}: missing"):
            return
        with open(installed, "rb") as a, open(os.path.join(resources, source), "rb") as b:
            fail.expect(a.read() == b.read(), f"{installed}: differs from {source}")

    same_as(desktop, f"{APP_ID}.desktop")
    same_as(metainfo, f"{APP_ID}.metainfo.xml")
    for size, path in icons.items():
        same_as(path, f"trovalin-{size}.png")

    if os.path.isfile(desktop):
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(desktop, encoding="utf-8")
        section = entry["Desktop Entry"] if entry.has_section("Desktop Entry") else {}
        # The menu starts the installed program and shows the installed icon.
        fail.equal(section.get("Exec"), os.path.basename(program), "desktop entry Exec")
        fail.equal(section.get("Icon"), APP_ID, "desktop entry Icon")

    if os.path.isfile(metainfo):
        root = ElementTree.parse(metainfo).getroot()
        fail.equal(root.findtext("id"), APP_ID, "metainfo id")
        fail.equal([(e.get("type"), e.text) for e in root.findall("launchable")],
                   [("desktop-id", os.path.basename(desktop))], "metainfo launchable")

    return fail.report("install")


if __name__ == "__main__":
    sys.exit(main())
