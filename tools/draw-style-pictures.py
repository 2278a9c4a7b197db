#!/usr/bin/env python3
"""Draws the check-box and combo-box pictures the style sheet names, as small RGBA PNGs."""
import struct
import sys
import zlib
from pathlib import Path


def png(path, w, h, pixel):
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(data)


def checkbox(path, checked, frame, fill, mark):
    size = 15
    def pixel(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return frame + (255,)
        if checked:
            # A tick: a short stroke down to the lower third, then a long one up to the right.
            if (3 <= x <= 6 and abs(y - (x + 4)) <= 1) or (6 <= x <= 11 and abs(y - (16 - x)) <= 1):
                return mark + (255,)
        return fill + (255,)
    png(path, size, size, pixel)


def arrow(path, color):
    w, h = 9, 9
    def pixel(x, y):
        row = y - 3
        if 0 <= row <= 3 and row <= x <= w - 1 - row:
            return color + (255,)
        return (0, 0, 0, 0)
    png(path, w, h, pixel)


def icons(folder):
    out = Path(folder)
    (out / "16x16").mkdir(parents=True, exist_ok=True)
    # The progress window's pictures are the Silk set's (ui/resources/icons/silk-icons.txt).
    (out / "index.theme").write_text("[Icon Theme]\nName=silk\nComment=The program's icons\nDirectories=16x16\n\n"
                                     "[16x16]\nSize=16\nType=Fixed\n")


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    states = {
        "": ((40, 40, 40), (120, 120, 120), (230, 230, 230)),
        "_hover": ((60, 60, 60), (150, 150, 150), (255, 255, 255)),
        "_pressed": ((30, 30, 30), (90, 90, 90), (200, 200, 200)),
        "_disabled": ((80, 80, 80), (110, 110, 110), (150, 150, 150)),
    }
    for suffix, (frame, fill, mark) in states.items():
        checkbox(out / f"checkbox_checked{suffix}.png", True, frame, fill, mark)
        checkbox(out / f"checkbox_unchecked{suffix}.png", False, frame, fill, mark)
    arrow(out / "combobox_downarrow.png", (220, 220, 220))
    arrow(out / "combobox_downarrow_on.png", (255, 255, 255))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "ui/resources/pictures")
    icons(sys.argv[2] if len(sys.argv) > 2 else "ui/resources/icons/silk")
