"""Bright test pictures of our own, written as PNG with the standard library only: diagonal bands
of the app's palette, a sun disc and a few round "buttons", so a screenshot shows where a picture
lands. Used by the headless road tests to fill the server's static folder."""
import struct
import zlib

BANDS = [(0xff, 0x7a, 0x59), (0xff, 0xcc, 0x33), (0x7c, 0xcf, 0x5a), (0x8f, 0xd3, 0xff), (0x9b, 0x7b, 0xff)]
OUT = (0x3b, 0x2a, 0x1a)


def png(width, height, seed=0):
    rows = []
    r_sun = min(width, height) // 4
    cx, cy = width // 3, height // 2
    band = max(1, height // 6)
    dots = [(width * (0.62 + 0.12 * i), height * (0.35 + 0.15 * (i % 2)), min(width, height) // 9) for i in range(3)]
    for y in range(height):
        row = bytearray(b"\x00")
        for x in range(width):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d < r_sun * r_sun:
                c = (0xff, 0xf3, 0xb0) if d < (r_sun - 6) ** 2 else OUT
            else:
                c = BANDS[((x + y) // band + seed) % len(BANDS)]
                for (dx, dy, rr) in dots:
                    e = (x - dx) ** 2 + (y - dy) ** 2
                    if e < rr * rr:
                        c = (0xff, 0xff, 0xff) if e < (rr - 5) ** 2 else OUT
            row += bytes(c)
        rows.append(bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) + chunk(b"IEND", b""))


def write(path, width, height, seed=0):
    with open(path, "wb") as fh:
        fh.write(png(width, height, seed))
