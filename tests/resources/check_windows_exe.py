"""Reads the resources back out of a Windows executable built with the program's
resource script and checks them against what the program must carry.

Usage: check_windows_exe.py EXE RESOURCES_DIR [WRESTOOL]"""

import os
import subprocess
import sys

import pefile

from icon_format import IMAGES, Failures, check_dib, directory_entry, read_group, read_ico

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
NEUTRAL, EN_US = 0, 0x0409

# (type, id, language) of every resource, in the order of the resource directory.
RESOURCES = [(RT_ICON, resource_id, NEUTRAL) for resource_id, _, _ in IMAGES] + [
    (RT_GROUP_ICON, 1, NEUTRAL),
    (RT_VERSION, 1, EN_US),
]

FIXED_VERSION = {
    "Signature": 0xFEEF04BD,
    "StrucVersion": 0x00010000,
    "FileVersionMS": 0x00010000,
    "FileVersionLS": 0x00000000,
    "ProductVersionMS": 0x00010000,
    "ProductVersionLS": 0x00000000,
    "FileFlagsMask": 0,
    "FileFlags": 0,
    "FileOS": 0x00000004,  # VOS__WINDOWS32
    "FileType": 1,  # VFT_APP
    "FileSubtype": 0,
    "FileDateMS": 0,
    "FileDateLS": 0,
}

STRINGS = [
    ("CompanyName", "Зелборин"),
    ("LegalTrademarks", "Зелборин"),
    ("ProductName", "Тровалин"),
    ("FileVersion", "1.00"),
    ("ProductVersion", "1.00"),
    ("InternalName", "Тровалин 1"),
    ("OriginalFilename", "Тровалин 1.exe"),
]


def resource_table(pe, fail):
    """{(type, id, language): data} in directory order; names instead of ids fail."""
    table = {}
    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    if not fail.expect(root is not None, "no resource directory"):
        return table
    for kind in root.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                key = (kind.id, name.id, language.id)
                fail.expect(None not in key, f"resource named by a string: {key}")
                entry = language.data.struct
                table[key] = pe.get_data(entry.OffsetToData, entry.Size)
    return table


def check_version(pe, fail):
    fixed = getattr(pe, "VS_FIXEDFILEINFO", [])
    if fail.equal(len(fixed), 1, "fixed version records"):
        for field, value in FIXED_VERSION.items():
            fail.equal(getattr(fixed[0], field), value, f"version {field}")

    blocks = getattr(pe, "FileInfo", [])
    if not fail.equal(len(blocks), 1, "version records"):
        return
    keys = [block.Key for block in blocks[0]]
    fail.equal(keys, [b"StringFileInfo", b"VarFileInfo"], "version record blocks")
    for block in blocks[0]:
        if block.Key == b"StringFileInfo":
            tables = block.StringTable
            if fail.equal([t.LangID for t in tables], [b"040904B0"], "string tables"):
                entries = [(k.decode("utf-8"), v.decode("utf-8"))
                           for k, v in tables[0].entries.items()]
                fail.equal(entries, STRINGS, "version strings")
        elif block.Key == b"VarFileInfo":
            fail.equal([v.entry for v in block.Var], [{b"Translation": "0x0409 0x04b0"}],
                       "version translations")


def main():
    exe, resources = sys.argv[1], sys.argv[2]
    wrestool = sys.argv[3] if len(sys.argv) > 3 else None
    fail = Failures()
    pe = pefile.PE(exe)
    fail.equal(pe.OPTIONAL_HEADER.Subsystem, 2, "subsystem (Windows GUI)")

    table = resource_table(pe, fail)
    fail.expect(not any(kind == RT_MANIFEST for kind, _, _ in table),
                "a manifest resource was added")
    fail.equal(list(table), RESOURCES, "resources (type, id, language)")

    with open(os.path.join(resources, "trovalin.ico"), "rb") as f:
        ico_entries, ico_images = read_ico(f.read(), fail)
    for (resource_id, size, bits), ico_image in zip(IMAGES, ico_images):
        image = table.get((RT_ICON, resource_id, NEUTRAL), b"")
        what = f"icon {resource_id}"
        check_dib(image, size, bits, fail, what)
        fail.expect(image == ico_image, f"{what} differs from the .ico's image")

    group = table.get((RT_GROUP_ICON, 1, NEUTRAL), b"")
    entries, ids = read_group(group, fail)
    fail.equal(ids, [resource_id for resource_id, _, _ in IMAGES], "icon group image ids")
    fail.equal(entries, [directory_entry(size, bits, table.get((RT_ICON, i, NEUTRAL), b""))
                         for i, size, bits in IMAGES], "icon group entries")
    fail.equal(entries, ico_entries, "icon group entries against the .ico's")

    check_version(pe, fail)

    if wrestool:
        # A second reader of the resource directory and of the icon images.
        listing = subprocess.run([wrestool, "--list", exe], check=True,
                                 capture_output=True, text=True).stdout
        found = [tuple(int(field.split("=")[1]) for field in line.split()[:3])
                 for line in listing.splitlines() if line]
        fail.equal(found, RESOURCES, "wrestool --list")
        for (resource_id, _, _), ico_image in zip(IMAGES, ico_images):
            raw = subprocess.run([wrestool, "--extract", "--raw", f"--type={RT_ICON}",
                                  f"--name={resource_id}", exe],
                                 check=True, capture_output=True).stdout
            fail.expect(raw == ico_image, f"wrestool: icon {resource_id} differs from the .ico's")

    return fail.report("Windows resources")


if __name__ == "__main__":
    sys.exit(main())
