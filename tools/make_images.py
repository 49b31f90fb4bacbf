#!/usr/bin/env python3
"""Draws Dyewell's pictures and writes them into src/res.

    tools/make_images.py [--preview DIR]

Run by hand; the outputs are committed. The corner buttons' bitmaps are
11 x 11, 4 bits per pixel with the standard 16-colour palette: a black right
triangle with 7-pixel legs in columns and rows 2 to 8 on a grey (192, 192,
192) field, its right angle toward the button's corner. The icon shows an
eyedropper taking colour from a four-colour swatch, at 32 x 32 and 16 x 16,
16 colours each, with AND masks for transparency. --preview also writes
enlarged PNGs for a person to look at.
"""

import argparse
import math
import os
import struct
import zlib

# The standard 16-colour palette, as RGB, in the order 4-bit DIBs use.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GREY, DARK_GREY, RED, GREEN, YELLOW, BLUE, CYAN, WHITE = 0, 7, 8, 9, 10, 11, 12, 14, 15
DARK_BLUE = 4
TRANSPARENT = None


def palette_bytes():
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)


def pack_4bpp(pixels, width, height):
    """Rows bottom-up, two pixels a byte (high nibble first), 32-bit rows."""
    stride = ((width * 4 + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            index = pixels[y][x]
            index = 0 if index is TRANSPARENT else index
            if x % 2 == 0:
                row[x // 2] |= index << 4
            else:
                row[x // 2] |= index
        out += row
    return bytes(out)


def pack_mask(pixels, width, height):
    """The AND mask: 1 where the picture is transparent, rows bottom-up."""
    stride = ((width + 31) // 32) * 4
    out = bytearray()
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            if pixels[y][x] is TRANSPARENT:
                row[x // 8] |= 0x80 >> (x % 8)
        out += row
    return bytes(out)


def info_header(width, height, image_size, colours_used):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, image_size, 0, 0,
                       colours_used, 0)


def bmp_file(pixels):
    height, width = len(pixels), len(pixels[0])
    bits = pack_4bpp(pixels, width, height)
    header = info_header(width, height, len(bits), 16) + palette_bytes()
    offset = 14 + len(header)
    return struct.pack("<2sIHHI", b"BM", offset + len(bits), 0, 0, offset) + header + bits


def ico_file(images):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for pixels in images:
        height, width = len(pixels), len(pixels[0])
        xor = pack_4bpp(pixels, width, height)
        mask = pack_mask(pixels, width, height)
        # An icon image's header counts both masks in its height.
        blob = info_header(width, height * 2, len(xor) + len(mask), 16) + palette_bytes() + xor + mask
        entries.append(struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(blob), offset))
        blobs.append(blob)
        offset += len(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


def corner_bitmap(corner):
    """corner is (right, bottom): which side the right angle faces."""
    right, bottom = corner
    pixels = [[GREY] * 11 for _ in range(11)]
    for y in range(2, 9):
        for x in range(2, 9):
            dx = 8 - x if right else x - 2
            dy = 8 - y if bottom else y - 2
            if dx + dy <= 6:
                pixels[y][x] = BLACK
    return pixels


# Where the parts of the 32 x 32 icon lie. The dropper runs at 45 degrees
# from the bulb at the top right to its tip on the swatch's green square:
# each row of the tube is a run of pixels one step left of the row above, so
# its edges are clean pixel stairs.
ICON_32 = dict(swatch=(1, 17, 20, 15), tube_rows=(9, 14), shift=28, run=6, collar_rows=(7, 8),
               glass_from=12, tip_rows=2, bulb=(26.0, 4.5, 4.8), shine=(24.5, 3.0, 1.4))

# At 16 x 16 every pixel counts, so the small icon is drawn by hand after the
# large one: K black, N dark blue, W white, G green, R red, B blue, Y yellow,
# '.' transparent.
ICON_16 = """
............KKK.
...........KWNNK
..........KNNNNK
..........KNNNNK
.........KWKNNK.
........KWK.KK..
.......KGK......
......KGK.......
......KK........
KKKKKKKKKKKK....
KRRRRRGGGGGK....
KRRRRRGGGGGK....
KBBBBBYYYYYK....
KBBBBBYYYYYK....
KBBBBBYYYYYK....
KKKKKKKKKKKK....
"""
GRID_COLOURS = {".": TRANSPARENT, "K": BLACK, "N": DARK_BLUE, "W": WHITE, "G": GREEN, "R": RED,
                "B": BLUE, "Y": YELLOW}


def grid_picture(text):
    return [[GRID_COLOURS[c] for c in line] for line in text.split()]


def icon_picture(layout, size=32):
    """The eyedropper taking green from the swatch, drawn from layout."""
    pixels = [[TRANSPARENT] * size for _ in range(size)]

    def put(x, y, colour):
        if 0 <= x < size and 0 <= y < size:
            pixels[y][x] = colour

    # The swatch: four colour squares in a black frame, lower left.
    left, top, width, height = layout["swatch"]
    for y in range(top, top + height):
        for x in range(left, left + width):
            if x in (left, left + width - 1) or y in (top, top + height - 1):
                put(x, y, BLACK)
            else:
                lower = y - top >= height // 2
                right = x - left >= width // 2
                put(x, y, [[RED, GREEN], [BLUE, YELLOW]][lower][right])

    # The tube: green drawn up from the tip, clear glass above it, a grey
    # collar under the bulb, black all round; the tip narrows to a point
    # that touches the swatch's green square.
    first, last = layout["tube_rows"]
    run = layout["run"]
    for y in range(first, last + layout["tip_rows"] + 1):
        x0 = layout["shift"] - y
        width = run
        if y > last:  # the tip
            width = max(1, run - 2 * (y - last))
            x0 += (run - width) // 2
        for i in range(width):
            edge_pixel = i in (0, width - 1) or y == last + layout["tip_rows"]
            if edge_pixel:
                colour = BLACK
            elif y >= layout["glass_from"]:
                colour = GREEN
            else:
                colour = CYAN if i == 1 else WHITE
            put(x0 + i, y, colour)
    c0, c1 = layout["collar_rows"]
    for y in range(c0, c1 + 1):
        x0 = layout["shift"] - y - 1
        for i in range(run + 2):
            put(x0 + i, y, BLACK if i in (0, run + 1) else DARK_GREY)

    # The bulb, a dark blue ball with a highlight.
    bx, by, br = layout["bulb"]
    sx, sy, sr = layout["shine"]
    for y in range(size):
        for x in range(size):
            d = math.hypot(x + 0.5 - bx, y + 0.5 - by)
            if d <= br:
                inner = d <= br - 1.0
                shine = inner and math.hypot(x + 0.5 - sx, y + 0.5 - sy) <= sr
                put(x, y, WHITE if shine else (DARK_BLUE if inner else BLACK))
    return pixels


def png_preview(pixels, path, scale):
    height, width = len(pixels), len(pixels[0])
    raw = bytearray()
    for y in range(height * scale):
        raw.append(0)
        for x in range(width * scale):
            index = pixels[y // scale][x // scale]
            if index is TRANSPARENT:
                # A checkerboard shows where the desktop would show through.
                raw += bytes((220, 220, 255) if ((x // 4 + y // 4) % 2) else (255, 255, 255))
            else:
                raw += bytes(PALETTE[index])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width * scale, height * scale, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
                chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="also write enlarged PNGs into this folder")
    args = parser.parse_args()
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "res")

    corners = {
        "corner_top_left": (False, False),
        "corner_top_right": (True, False),
        "corner_bottom_left": (False, True),
        "corner_bottom_right": (True, True),
    }
    pictures = {}
    for name, corner in corners.items():
        pictures[name] = corner_bitmap(corner)
        with open(os.path.join(out, name + ".bmp"), "wb") as f:
            f.write(bmp_file(pictures[name]))

    icons = [icon_picture(ICON_32), grid_picture(ICON_16)]
    with open(os.path.join(out, "dyewell.ico"), "wb") as f:
        f.write(ico_file(icons))

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for name, pixels in pictures.items():
            png_preview(pixels, os.path.join(args.preview, name + ".png"), 16)
        png_preview(icons[0], os.path.join(args.preview, "icon32.png"), 12)
        png_preview(icons[1], os.path.join(args.preview, "icon16.png"), 24)


if __name__ == "__main__":
    main()
