"""Checks the committed icon files: the .ico's three images, the raw images and
the group directory the resource script takes in, and the theme PNGs.

Usage: check_icons.py RESOURCES_DIR [ICOTOOL]"""

import os
import struct
import subprocess
import sys
import zlib

from icon_format import IMAGES, Failures, check_dib, directory_entry, read_group, read_ico


def read_png(data, fail, what):
    """Decodes an 8-bit RGBA PNG into rows of (r, g, b, a), or returns None."""
    if not fail.equal(data[:8], b"\x89PNG\r\n\x1a\n", f"{what} signature"):
        return None
    pos, chunks = 8, []
    while pos + 12 <= len(data):
        (length,) = struct.unpack_from(">I", data, pos)
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack_from(">I", data, pos + 8 + length)
        fail.equal(crc, zlib.crc32(kind + body), f"{what} {kind!r} CRC")
        chunks.append((kind, body))
        pos += 12 + length
    fail.equal(pos, len(data), f"{what} length")
    kinds = [k for k, _ in chunks]
    if not fail.expect(kinds[:1] == [b"IHDR"] and kinds[-1:] == [b"IEND"],
                       f"{what} chunks {kinds}"):
        return None
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    if not fail.equal((depth, colour, interlace), (8, 6, 0),
                      f"{what} depth, colour type, interlace"):
        return None
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    stride = 4 * width
    if not fail.equal(len(raw), height * (stride + 1), f"{what} image data length"):
        return None
    rows, previous = [], bytes(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if not fail.expect(kind <= 4, f"{what} row {y} filter {kind}"):
            return None
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up = previous[i]
            corner = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                near = min((abs(p - left), 0, left), (abs(p - up), 1, up),
                           (abs(p - corner), 2, corner))
                line[i] = (line[i] + near[2]) & 0xFF
        previous = bytes(line)
        rows.append([tuple(line[x:x + 4]) for x in range(0, stride, 4)])
    return rows


def main():
    resources = sys.argv[1]
    icotool = sys.argv[2] if len(sys.argv) > 2 else None
    fail = Failures()

    def read(name):
        with open(os.path.join(resources, name), "rb") as f:
            return f.read()

    entries, images = read_ico(read("trovalin.ico"), fail)
    fail.equal(len(entries), len(IMAGES), "ico image count")
    pictures = {}
    for (resource_id, size, bits), entry, image in zip(IMAGES, entries, images):
        what = f"ico image {size} px {bits} bpp"
        fail.equal(entry, directory_entry(size, bits, image), f"{what} directory entry")
        rows = check_dib(image, size, bits, fail, what)
        if bits == 4:
            pictures[size] = rows
        fail.equal(read(f"icon-{resource_id}.bin"), image, f"icon-{resource_id}.bin")

    group_entries, ids = read_group(read("icon-group.bin"), fail)
    fail.equal(group_entries, entries, "icon group entries")
    fail.equal(ids, [resource_id for resource_id, _, _ in IMAGES], "icon group image ids")

    if icotool:
        # A second reader of the .ico.
        listing = subprocess.run([icotool, "--list", os.path.join(resources, "trovalin.ico")],
                                 check=True, capture_output=True, text=True).stdout.split("\n")
        expected = [f"--icon --index={i} --width={size} --height={size} --bit-depth={bits} "
                    f"--palette-size={1 << bits}" for i, (_, size, bits) in enumerate(IMAGES, 1)]
        fail.equal([line for line in listing if line], expected, "icotool --list")

    for size in (16, 32):
        what = f"trovalin-{size}.png"
        rows = read_png(read(what), fail, what)
        if rows is None:
            continue
        fail.equal((len(rows[0]), len(rows)), (size, size), f"{what} size")
        # The same picture as the .ico's 16-colour image of that size: see-through
        # exactly where that is, give or take the antialiased edge.
        picture = pictures.get(size)
        if picture and len(rows) == size:
            for y in range(size):
                for x in range(size):
                    alpha = rows[y][x][3]
                    if picture[y][x][1]:
                        fail.expect(alpha < 128, f"{what} ({x}, {y}) opaque, ico transparent")
                    else:
                        fail.expect(alpha >= 128, f"{what} ({x}, {y}) clear, ico opaque")

    return fail.report("icon files")


if __name__ == "__main__":
    sys.exit(main())
