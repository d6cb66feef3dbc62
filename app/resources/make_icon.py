#!/usr/bin/python3
"""Draws the Тровалин icon (a parabola crossing the x axis on graph paper) and
writes every icon file the build uses:

    trovalin.ico                  three DIB images: 32 px 1 bpp, 32 px 4 bpp, 16 px 4 bpp
    trovalin-16.png, -32.png      RGBA, for the Linux icon theme
    icon-30001.bin .. 30003.bin   the same three DIBs as raw RT_ICON data
    icon-group.bin                the RT_GROUP_ICON directory naming 30001..30003

The resource script takes the raw files rather than the .ico because the
resource compiler would number the images itself.

Usage: make_icon.py [OUTPUT_DIR]   (default: this script's directory)
The output depends on nothing but this file (and, for the PNGs, on zlib's
compressor), so the committed copies can be compared byte for byte with a
fresh run.
"""

import os
import struct
import sys
import zlib

SUPERSAMPLE = 8  # samples per pixel side

# The standard Windows 16-colour palette, in its usual order.
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
MONO = [(0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF)]

# Each part of the picture in its three renderings: true colour (PNG),
# index into VGA16 and index into MONO.  None leaves the part out.
PAPER = ((0xFF, 0xFF, 0xFF), 15, 1)
GRID = ((0xCF, 0xDC, 0xEA), 7, None)
AXIS = ((0x26, 0x2B, 0x33), 0, 0)
CURVE = ((0xD3, 0x20, 0x20), 9, 0)
ROOT = ((0x1B, 0x4F, 0xC4), 12, 0)
FRAME = ((0x24, 0x3E, 0x6B), 4, 0)

# Share of a pixel a part must cover to claim it in an indexed image: lower
# for thin strokes so that they stay unbroken without antialiasing.
FILL_SHARE = 0.5
STROKE_SHARE = 0.3


class Layout:
    """Where the parts lie, in pixels, for one icon size (tuned per size so that
    the axes and the frame fall on whole pixels)."""

    def __init__(self, size):
        self.size = size
        if size == 32:
            self.tile = (1.0, 1.0, 31.0, 31.0, 5.0)  # left, top, right, bottom, corner radius
            self.frame = 1.0
            self.axis_x = 7.5  # centre of the vertical axis
            self.axis_y = 20.5  # centre of the horizontal axis
            self.axis_width = 1.0
            self.grid = 4  # spacing, from the axes
            self.vertex = (18.0, 26.25)
            self.half_gap = 6.0  # distance from the vertex to each root
            self.curve_width = 1.6
            self.root_radius = 1.9
        elif size == 16:
            self.tile = (0.0, 0.0, 16.0, 16.0, 3.0)
            self.frame = 1.0
            self.axis_x = 3.5
            self.axis_y = 10.5
            self.axis_width = 1.0
            self.grid = 0
            self.vertex = (9.0, 13.5)
            self.half_gap = 3.0
            self.curve_width = 1.6
            self.root_radius = 1.3
        else:
            raise ValueError(f"no layout for {size} px")
        self.steepness = (self.vertex[1] - self.axis_y) / (self.half_gap * self.half_gap)

    def in_tile(self, x, y, inset=0.0):
        left, top, right, bottom, radius = self.tile
        left, top, right, bottom = left + inset, top + inset, right - inset, bottom - inset
        radius = max(radius - inset, 0.0)
        if not (left <= x < right and top <= y < bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius

    def parts_at(self, x, y):
        """The parts covering point (x, y), bottom first."""
        if not self.in_tile(x, y):
            return []
        if not self.in_tile(x, y, self.frame):
            return [FRAME]
        parts = [PAPER]
        if self.grid and self.on_grid(x, y):
            parts.append(GRID)
        if self.on_axis(x, y):
            parts.append(AXIS)
        if self.on_curve(x, y):
            parts.append(CURVE)
        if self.on_root(x, y):
            parts.append(ROOT)
        return parts

    def on_grid(self, x, y):
        half = 0.5
        dx = (x - self.axis_x) % self.grid
        dy = (y - self.axis_y) % self.grid
        return min(dx, self.grid - dx) < half or min(dy, self.grid - dy) < half

    def on_axis(self, x, y):
        half = self.axis_width / 2
        return abs(y - self.axis_y) < half or abs(x - self.axis_x) < half

    def on_curve(self, x, y):
        # Distance to y = hy - k (x - hx)^2, to first order: |f| / |grad f|.
        hx, hy = self.vertex
        k = self.steepness
        dx = x - hx
        f = y - (hy - k * dx * dx)
        slope = 2 * k * dx
        return f * f < (self.curve_width / 2) ** 2 * (1 + slope * slope)

    def on_root(self, x, y):
        hx = self.vertex[0]
        r2 = self.root_radius ** 2
        dy2 = (y - self.axis_y) ** 2
        return min((x - hx + self.half_gap) ** 2, (x - hx - self.half_gap) ** 2) + dy2 <= r2


def coverage(layout, which):
    """For each pixel, row by row from the top: how many of its samples show each
    part on top in one rendering (which: 0 = true colour, 1 = VGA16, 2 = MONO),
    and how many (key None) fall outside the icon."""
    n = SUPERSAMPLE
    offsets = [(i + 0.5) / n for i in range(n)]
    pixels = []
    for py in range(layout.size):
        row = []
        for px in range(layout.size):
            counts = {}
            for oy in offsets:
                for ox in offsets:
                    parts = [p for p in layout.parts_at(px + ox, py + oy) if p[which] is not None]
                    top = parts[-1] if parts else None
                    counts[top] = counts.get(top, 0) + 1
            row.append(counts)
        pixels.append(row)
    return pixels


def indexed(pixels, which):
    """Picks one palette index per pixel from coverage(..., which) and the
    transparency (True where the icon is absent)."""
    total = SUPERSAMPLE * SUPERSAMPLE
    order = [ROOT, CURVE, AXIS, FRAME, GRID, PAPER]
    indices, clear = [], []
    for row in pixels:
        index_row, clear_row = [], []
        for counts in row:
            outside = counts.get(None, 0)
            if outside * 2 > total:
                index_row.append(0)  # black under a transparent mask bit
                clear_row.append(True)
                continue
            chosen = None
            for part in order:
                share = STROKE_SHARE if part in (ROOT, CURVE, AXIS) else FILL_SHARE
                if counts.get(part, 0) >= share * total:
                    chosen = part
                    break
            if chosen is None:  # nothing dominant: the part covering most
                chosen = max((p for p in order if p in counts), key=lambda p: counts[p])
            index_row.append(chosen[which])
            clear_row.append(False)
        indices.append(index_row)
        clear.append(clear_row)
    return indices, clear


def rgba(pixels):
    """Antialiased RGBA rows, top first (integer arithmetic only)."""
    rows = []
    for row in pixels:
        out = bytearray()
        for counts in row:
            shown = sum(c for part, c in counts.items() if part is not None)
            if shown == 0:
                out += b"\0\0\0\0"
                continue
            for channel in range(3):
                s = sum(part[0][channel] * c for part, c in counts.items() if part is not None)
                out.append((s + shown // 2) // shown)
            total = SUPERSAMPLE * SUPERSAMPLE
            out.append((shown * 255 + total // 2) // total)
        rows.append(bytes(out))
    return rows


def dib(indices, clear, bits, palette):
    """A device-independent bitmap as an icon image: BITMAPINFOHEADER with the
    height doubled, palette as BGR0 quads, XOR bits, then the AND mask; rows
    bottom-up, each padded to 4 bytes."""
    size = len(indices)
    xor_stride = (size * bits + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    xor_bits = bytearray()
    and_bits = bytearray()
    per_byte = 8 // bits
    for y in range(size - 1, -1, -1):
        row = bytearray(xor_stride)
        for x, index in enumerate(indices[y]):
            shift = 8 - bits * (x % per_byte + 1)
            row[x // per_byte] |= index << shift
        xor_bits += row
        mask = bytearray(and_stride)
        for x, transparent in enumerate(clear[y]):
            if transparent:
                mask[x // 8] |= 0x80 >> (x % 8)
        and_bits += mask
    header = struct.pack(
        "<IiiHHIIiiII",
        40,  # biSize
        size,  # biWidth
        size * 2,  # biHeight: XOR bitmap and AND mask together
        1,  # biPlanes
        bits,  # biBitCount
        0,  # biCompression: BI_RGB
        len(xor_bits) + len(and_bits),  # biSizeImage
        0, 0,  # resolution: unspecified
        0, 0,  # biClrUsed, biClrImportant: the full palette
    )
    quads = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + quads + bytes(xor_bits) + bytes(and_bits)


def png(rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    size = len(rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\0" + row for row in rows)  # filter type 0 on every row
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# (resource id, size, bits per pixel) of each image, in the order of the .ico
# and of the icon group.
IMAGES = [(30001, 32, 1), (30002, 32, 4), (30003, 16, 4)]


def directory_entry(size, bits, data):
    colours = 1 << bits
    return struct.pack("<BBBBHHI", size % 256, size % 256, colours % 256, 0, 1, bits, len(data))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out, exist_ok=True)
    files = {}

    images = []
    for resource_id, size, bits in IMAGES:
        palette, which = (MONO, 2) if bits == 1 else (VGA16, 1)
        data = dib(*indexed(coverage(Layout(size), which), which), bits, palette)
        images.append((resource_id, size, bits, data))
        files[f"icon-{resource_id}.bin"] = data

    count = len(images)
    ico = bytearray(struct.pack("<HHH", 0, 1, count))  # ICONDIR
    group = bytearray(struct.pack("<HHH", 0, 1, count))  # GRPICONDIR
    offset = 6 + 16 * count
    for resource_id, size, bits, data in images:
        ico += directory_entry(size, bits, data) + struct.pack("<I", offset)
        group += directory_entry(size, bits, data) + struct.pack("<H", resource_id)
        offset += len(data)
    for image in images:
        ico += image[3]
    files["trovalin.ico"] = bytes(ico)
    files["icon-group.bin"] = bytes(group)

    for size in (16, 32):
        files[f"trovalin-{size}.png"] = png(rgba(coverage(Layout(size), 0)))

    for name, data in sorted(files.items()):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
