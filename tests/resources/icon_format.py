"""What the program's icon images must be, and readers for the .ico and DIB
formats, shared by the checks of the icon files and of the Windows executable."""

import struct

# (resource id, size, bits per pixel), in the order of the .ico and the icon group.
IMAGES = [(30001, 32, 1), (30002, 32, 4), (30003, 16, 4)]

MONO = [(0x00, 0x00, 0x00), (0xFF, 0xFF, 0xFF)]
VGA16 = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
PALETTES = {1: MONO, 4: VGA16}


class Failures:
    """Collects failed expectations so that one run reports all of them."""

    def __init__(self):
        self.messages = []

    def expect(self, condition, message):
        if not condition:
            self.messages.append(message)
        return condition

    def equal(self, actual, expected, what):
        return self.expect(actual == expected, f"{what}: {actual!r}, expected {expected!r}")

    def report(self, what):
        for message in self.messages:
            print(f"FAIL: {message}")
        if self.messages:
            print(f"{what}: {len(self.messages)} failed")
            return 1
        print(f"{what}: all passed")
        return 0


def read_ico(data, fail):
    """Returns the directory entries (width, height, colours, reserved, planes,
    bits, size) and the image data of an .ico file."""
    entries, images = [], []
    if not fail.expect(len(data) >= 6, "ico: shorter than its header"):
        return entries, images
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    fail.equal((reserved, kind), (0, 1), "ico header (reserved, type)")
    end = 6 + 16 * count
    if not fail.expect(len(data) >= end, "ico: directory cut short"):
        return entries, images
    for i in range(count):
        *entry, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        entries.append(tuple(entry))
        size = entry[-1]
        # Images follow the directory one after the other, in directory order.
        fail.equal(offset, end, f"ico image {i + 1} offset")
        images.append(data[offset:offset + size])
        end = offset + size
    fail.equal(len(data), end, "ico file length")
    return entries, images


def directory_entry(size, bits, data):
    """The directory entry an image of this size and depth must have (the same
    in an .ico and in an icon group, but for the last field)."""
    return (size, size, 1 << bits, 0, 1, bits, len(data))


def check_dib(data, size, bits, fail, what):
    """An icon image: a BITMAPINFOHEADER with the height doubled, the palette,
    the XOR bits and the AND mask, rows padded to 4 bytes.  Returns the rows
    of (palette index, transparent) pixels, top row first, or None."""
    xor_stride = (size * bits + 31) // 32 * 4
    and_stride = (size + 31) // 32 * 4
    palette = PALETTES[bits]
    expected_length = 40 + 4 * len(palette) + (xor_stride + and_stride) * size
    if not fail.equal(len(data), expected_length, f"{what} length"):
        return None
    (header_size, width, height, planes, bit_count, compression, image_size,
     _, _, colours_used, _) = struct.unpack_from("<IiiHHIIiiII", data, 0)
    fail.equal(header_size, 40, f"{what} biSize")
    fail.equal((width, height), (size, 2 * size), f"{what} width and doubled height")
    fail.equal((planes, bit_count), (1, bits), f"{what} planes and bit count")
    fail.equal(compression, 0, f"{what} compression")
    fail.expect(image_size in (0, (xor_stride + and_stride) * size),
                f"{what} biSizeImage {image_size}")
    fail.expect(colours_used in (0, len(palette)), f"{what} biClrUsed {colours_used}")
    quads = [struct.unpack_from("<BBBB", data, 40 + 4 * i) for i in range(len(palette))]
    fail.equal([(r, g, b) for b, g, r, _ in quads], palette, f"{what} palette")
    fail.equal([q[3] for q in quads], [0] * len(palette), f"{what} palette reserved bytes")

    xor_start = 40 + 4 * len(palette)
    and_start = xor_start + xor_stride * size
    rows = []
    for y in range(size):  # bottom-up: stored row y is picture row size - 1 - y
        xor_row = data[xor_start + y * xor_stride:][:xor_stride]
        and_row = data[and_start + y * and_stride:][:and_stride]
        row = []
        for x in range(size):
            bit = x * bits
            index = (xor_row[bit // 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1)
            clear = bool(and_row[x // 8] & (0x80 >> (x % 8)))
            row.append((index, clear))
        fail.expect(not any(xor_row[(size * bits + 7) // 8:]) and
                    not any(and_row[(size + 7) // 8:]), f"{what} row {y}: padding not zero")
        rows.append(row)
    rows.reverse()

    pixels = [p for row in rows for p in row]
    clear = sum(1 for _, c in pixels if c)
    # A transparent pixel must be black in the XOR bits, or it would invert
    # whatever lies beneath it on screen.
    fail.expect(all(i == 0 for i, c in pixels if c), f"{what}: transparent pixels not black")
    fail.expect(0 < clear < len(pixels) // 4, f"{what}: {clear} transparent pixels")
    fail.expect(len({i for i, c in pixels if not c}) > 1, f"{what}: a single colour")
    return rows


def read_group(data, fail):
    """Returns the entries (width, height, colours, reserved, planes, bits,
    size) and the image ids of an icon group directory."""
    entries, ids = [], []
    if not fail.expect(len(data) >= 6, "icon group: shorter than its header"):
        return entries, ids
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    fail.equal((reserved, kind), (0, 1), "icon group header (reserved, type)")
    if not fail.equal(len(data), 6 + 14 * count, "icon group length"):
        return entries, ids
    for i in range(count):
        *entry, image_id = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
        entries.append(tuple(entry))
        ids.append(image_id)
    return entries, ids
