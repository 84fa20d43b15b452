#!/usr/bin/env python3
"""Writes assets/art/spread.svg: the cross-promotion's close button `spread_close_btn`, centred on
its origin (frames 1 up, 2 pressed, 3 disabled). The code scales it with the screen and puts its
centre 30 units in from the picture's top-right corner. Run it again after changing a shape:
python3 spread_svg.py OUT.svg
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import Module, OUT, WHITE, double_stroke, f, frame, main_write, outline, standard_defs  # noqa: E402

P = "sp"


def close_button(r=26):
    icon = double_stroke("M -9 -9 L 9 9 M 9 -9 L -9 9", WHITE, 10, 5.5)

    def face(paint, dy, sc):
        return (f'<g transform="translate(0 {f(dy)}) scale({f(sc)})"><circle r="{r}" fill="url(#{paint})" {outline(4)}/>'
                f'<ellipse cx="{f(-r * 0.3)}" cy="{f(-r * 0.45)}" rx="{f(r * 0.37)}" ry="{f(r * 0.2)}" fill="#ffffff" '
                f'opacity="0.45"/>{icon}</g>')
    return (f'<circle r="{r + 6}" fill="#ffffff" opacity="0.7"/><circle r="{r}" cy="5" fill="{OUT}" opacity="0.25"/>' +
            frame(1, face(f"{P}_violet", 0, 1)) + frame(2, face(f"{P}_violet_down", 3, 0.94)) +
            frame(3, face(f"{P}_grey", 0, 1)))


def build():
    m = Module("spread", 200, 120, "Cross-promotion: the close button of the promotion box.")
    m.add_defs(standard_defs(P))
    m.symbol("spread_close_btn", close_button(), frames=3, preview=(60, 60))
    return m


if __name__ == "__main__":
    main_write(build, "spread.svg")
