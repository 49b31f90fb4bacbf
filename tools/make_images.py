#!/usr/bin/env python3
"""Draws Dyewell's pictures: the resource images and the desktop's icons.

    tools/make_images.py [--preview DIR]
    tools/make_images.py --hicolor DIR --name NAME --sizes N...

Without --hicolor it writes the resource pictures into src/res; run it by
hand and commit them. The corner buttons' bitmaps are 11 x 11, 4 bits per
pixel with the standard 16-colour palette: a black right triangle with
7-pixel legs in columns and rows 2 to 8 on a grey (192, 192, 192) field, its
right angle toward the button's corner. The icon shows an eyedropper taking
colour from a four-colour swatch, at 16, 24, 32 and 48 pixels, 16 colours
each, with AND masks for transparency. --preview also writes enlarged PNGs
for a person to look at.

--hicolor is the build's step: it writes the icon theme's pictures of the
same design into DIR/<n>x<n>/apps/NAME.png and nothing else. At the sizes
the resource holds they are its images, pixel for pixel, so that the menu
shows what the window and the taskbar show; sizes it does not hold (256)
draw the design smooth, with antialiased edges and an alpha channel.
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
# The same parts at 24 and 48 pixels, placed by hand on their own grids so
# that the stairs stay clean and the tip still lands on the green square.
ICON_24 = dict(swatch=(1, 13, 15, 11), tube_rows=(7, 10), shift=21, run=5, collar_rows=(5, 6),
               glass_from=9, tip_rows=2, bulb=(19.5, 3.5, 3.7), shine=(18.3, 2.3, 1.1))
ICON_48 = dict(swatch=(1, 26, 31, 22), tube_rows=(13, 22), shift=42, run=9, collar_rows=(10, 12),
               glass_from=18, tip_rows=3, bulb=(39.0, 7.0, 7.2), shine=(36.75, 4.75, 2.2))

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


def icon_images():
    """The icon resource's images by size, in the order the file lists them."""
    return {16: grid_picture(ICON_16), 24: icon_picture(ICON_24, 24), 32: icon_picture(ICON_32),
            48: icon_picture(ICON_48, 48)}


# The smooth drawing works on signed distances in the 32-pixel layout's
# units: negative inside a shape, positive outside. A pixel's coverage is
# how far its centre lies inside the edge, in pixels, which antialiases
# every edge without sampling a pixel more than once.

def box_sd(x0, y0, x1, y1):
    def sd(x, y):
        dx = max(x0 - x, x - x1)
        dy = max(y0 - y, y - y1)
        return math.hypot(max(dx, 0.0), max(dy, 0.0)) + min(max(dx, dy), 0.0)
    return sd


def rotated(shape):
    """shape drawn in the eyedropper's frame: u across the tube, v along it
    (toward the tip), each 45 degrees from the picture's axes."""
    root = math.sqrt(2.0)
    return lambda x, y: shape((x + y) / root, (y - x) / root)


def circle_sd(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def convex_sd(points):
    """A convex polygon, its points clockwise on screen (y grows down)."""
    edges = []
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        length = math.hypot(bx - ax, by - ay)
        nx, ny = (by - ay) / length, (ax - bx) / length
        edges.append((nx, ny, nx * ax + ny * ay))
    return lambda x, y: max(nx * x + ny * y - d for nx, ny, d in edges)


def grown(shape, by):
    return lambda x, y: shape(x, y) - by


def joined(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def clipped(*shapes):
    return lambda x, y: max(shape(x, y) for shape in shapes)


def icon_smooth(layout, size):
    """The design of layout drawn at size with antialiasing: rows of
    (r, g, b, a), alpha 0 where the desktop shows through."""
    outline = 0.6  # thinner than the small icons' one pixel, in layout units
    margin = 1.0   # room round the layout's 32 x 32 box, so the bulb is whole
    scale = size / (32.0 + 2 * margin)
    canvas = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def paint(shape, colour):
        """Lays a shape over the canvas; colour is (r, g, b) or a function of
        the point in layout units."""
        for py in range(size):
            y = (py + 0.5) / scale - margin
            row = canvas[py]
            for px in range(size):
                x = (px + 0.5) / scale - margin
                cover = min(max(0.5 - shape(x, y) * scale, 0.0), 1.0)
                if cover <= 0.0:
                    continue
                r, g, b = colour(x, y) if callable(colour) else colour
                r0, g0, b0, a0 = row[px]
                keep = 1.0 - cover
                # Premultiplied "over".
                row[px] = (r * cover + r0 * keep, g * cover + g0 * keep, b * cover + b0 * keep,
                           cover + a0 * keep)

    rgb = {name: PALETTE[index] for name, index in dict(
        black=BLACK, red=RED, green=GREEN, blue=BLUE, yellow=YELLOW, white=WHITE, cyan=CYAN,
        grey=DARK_GREY, navy=DARK_BLUE).items()}

    # The swatch: four colour squares in a black frame with rounded corners.
    left, top, width, height = layout["swatch"]
    right, bottom = left + width, top + height
    corner = 0.8
    frame = grown(box_sd(left + corner, top + corner, right - corner, bottom - corner), corner)
    paint(frame, PALETTE[BLACK])
    inner = grown(frame, -outline)
    mid_x, mid_y = left + width // 2, top + height // 2
    paint(inner, PALETTE[RED])
    paint(clipped(inner, box_sd(mid_x, top, right, mid_y)), PALETTE[GREEN])
    paint(clipped(inner, box_sd(left, mid_y, mid_x, bottom)), PALETTE[BLUE])
    paint(clipped(inner, box_sd(mid_x, mid_y, right, bottom)), PALETTE[YELLOW])

    # The eyedropper in its own frame, u across the tube and v along it: the
    # small icon's rows of the tube become steps along v, and their runs of
    # pixels the band's width across u.
    root = math.sqrt(2.0)
    first, last = layout["tube_rows"]
    run, shift = layout["run"], layout["shift"]
    u_left, u_right = (shift + 0.5) / root, (shift + run + 0.5) / root
    u_mid, half = (u_left + u_right) / 2, (u_right - u_left) / 2
    centre = shift + 0.5 + run / 2  # x + y along the tube's middle

    def along(row):
        return (2 * row - centre) / root

    tube = box_sd(u_left, along(first), u_right, along(last + 1))
    tip_end = along(last + 1 + layout["tip_rows"])
    # The nozzle: narrower than the tube, tapering to a blunt point.
    nozzle = half * 0.7
    tip = convex_sd([(u_mid + nozzle, along(last + 1)), (u_mid + 0.3, tip_end),
                     (u_mid - 0.3, tip_end), (u_mid - nozzle, along(last + 1))])
    c0, c1 = layout["collar_rows"]
    collar = box_sd(u_left - 1 / root, along(c0), u_right + 1 / root, along(c1 + 1))
    body = joined(tube, tip)
    paint(rotated(body), PALETTE[BLACK])
    inside = grown(body, -outline)
    glass_end = along(layout["glass_from"])
    glass = clipped(inside, box_sd(u_left, along(first), u_right, glass_end))
    paint(rotated(glass), PALETTE[WHITE])
    # The glass's shine runs along the side that faces the light.
    paint(rotated(clipped(glass, box_sd(u_left, along(first), u_left + outline + 0.7, glass_end))),
          PALETTE[CYAN])
    paint(rotated(clipped(inside, box_sd(u_left, glass_end, u_right, tip_end))), PALETTE[GREEN])
    paint(rotated(collar), PALETTE[BLACK])
    paint(rotated(grown(collar, -outline)), PALETTE[DARK_GREY])

    # The bulb, shaded from the highlight toward its rim.
    bx, by, br = layout["bulb"]
    sx, sy, sr = layout["shine"]
    dark, light = PALETTE[DARK_BLUE], (40, 40, 200)

    def bulb_colour(x, y):
        t = min(math.hypot(x - sx, y - sy) / (2 * br), 1.0)
        return tuple(l + (d - l) * t for l, d in zip(light, dark))

    paint(circle_sd(bx, by, br), PALETTE[BLACK])
    paint(circle_sd(bx, by, br - outline), bulb_colour)
    paint(circle_sd(sx, sy, sr), PALETTE[WHITE])

    out = []
    for row in canvas:
        pixels = []
        for r, g, b, a in row:
            if a <= 0.0:
                pixels.append((0, 0, 0, 0))
            else:
                pixels.append(tuple(int(round(min(c / a, 255.0))) for c in (r, g, b)) +
                              (int(round(a * 255.0)),))
        out.append(pixels)
    return out


def rgba_picture(pixels):
    """A palette picture as (r, g, b, a) rows, clear where it is transparent."""
    return [[(0, 0, 0, 0) if index is TRANSPARENT else PALETTE[index] + (255,) for index in row]
            for row in pixels]


def png_file(rows, alpha):
    """rows of (r, g, b) or (r, g, b, a) tuples as a PNG file's bytes."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw += bytes(pixel[:4] if alpha else pixel[:3])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def png_preview(rows, path, scale):
    """rows of (r, g, b, a) enlarged scale times, on a checkerboard that
    shows where the desktop would show through."""
    out = []
    for y in range(len(rows) * scale):
        line = []
        for x in range(len(rows[0]) * scale):
            r, g, b, a = rows[y // scale][x // scale]
            back = (220, 220, 255) if ((x // 4 + y // 4) % 2) else (255, 255, 255)
            line.append(tuple((c * a + k * (255 - a)) // 255 for c, k in zip((r, g, b), back)))
        out.append(line)
    with open(path, "wb") as f:
        f.write(png_file(out, alpha=False))


def hicolor_pictures(sizes):
    """The icon theme's pictures by size: the resource's own images where it
    has that size, the smooth drawing where it has not."""
    images = icon_images()
    return {size: rgba_picture(images[size]) if size in images else icon_smooth(ICON_32, size)
            for size in sizes}


def write_hicolor(root, name, sizes):
    for size, rows in hicolor_pictures(sizes).items():
        folder = os.path.join(root, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(png_file(rows, alpha=True))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="also write enlarged PNGs into this folder")
    parser.add_argument("--hicolor", help="write only the icon theme's pictures under this folder")
    parser.add_argument("--name", help="the icon's name in the theme (with --hicolor)")
    parser.add_argument("--sizes", type=int, nargs="+", help="the theme's sizes (with --hicolor)")
    args = parser.parse_args()
    if args.hicolor:
        if not args.name or not args.sizes:
            parser.error("--hicolor needs --name and --sizes")
        write_hicolor(args.hicolor, args.name, args.sizes)
        return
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

    icons = icon_images()
    with open(os.path.join(out, "dyewell.ico"), "wb") as f:
        f.write(ico_file(list(icons.values())))

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for name, pixels in pictures.items():
            png_preview(rgba_picture(pixels), os.path.join(args.preview, name + ".png"), 16)
        for size, pixels in icons.items():
            png_preview(rgba_picture(pixels), os.path.join(args.preview, "icon%d.png" % size),
                        384 // size)
        png_preview(icon_smooth(ICON_32, 256), os.path.join(args.preview, "icon256.png"), 1)


if __name__ == "__main__":
    main()
