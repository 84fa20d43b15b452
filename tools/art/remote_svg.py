#!/usr/bin/env python3
"""Writes assets/art/remote.svg: the house-ad pieces drawn over the app (the "广告" label on every
interstitial and banner, and the interstitial's close button).

The label's origin is its top-left corner; the close button is centred on its origin so the code
can put it on the picture's top-right corner. Run it again after changing a shape:
python3 remote_svg.py OUT.svg
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import Module, OUT, WHITE, double_stroke, f, frame, main_write, outline, round_rect, shine, standard_defs, text  # noqa: E402

P = "rm"


def ad_label():
    """A coral pill with the white word, readable on any picture."""
    w, h = 74, 36
    return (f'<rect x="2" y="5" width="{w}" height="{h}" rx="18" fill="{OUT}" opacity="0.3"/>' +
            round_rect(0, 0, w, h, 18, f"url(#{P}_coral)", 3.5) + shine(10, 5, w - 20, 8, 0.4) +
            text("广告", w / 2, 20.5, 22, WHITE, w - 12, 30))  # the glyphs centred in the pill


def close_icon():
    return double_stroke("M -11 -11 L 11 11 M 11 -11 L -11 11", WHITE, 11, 6)


def close_button(r=30):
    """Frames 1 up, 2 pressed (sunk and a little smaller), 3 disabled, on the symbol itself."""
    def face(paint, dy, sc):
        return (f'<g transform="translate(0 {f(dy)}) scale({f(sc)})"><circle r="{r}" fill="url(#{paint})" {outline(4)}/>'
                f'<ellipse cx="{f(-r * 0.3)}" cy="{f(-r * 0.45)}" rx="{f(r * 0.37)}" ry="{f(r * 0.2)}" fill="#ffffff" '
                f'opacity="0.4"/>{close_icon()}</g>')
    return (f'<circle r="{r + 6}" fill="#ffffff" opacity="0.6"/><circle r="{r}" cy="5" fill="{OUT}" opacity="0.25"/>' +
            frame(1, face(f"{P}_coral", 0, 1)) + frame(2, face(f"{P}_coral_down", 3, 0.94)) +
            frame(3, face(f"{P}_grey", 0, 1)))


def build():
    m = Module("remote", 420, 140, "House-ad pieces: the 广告 label and the close button.")
    m.add_defs(standard_defs(P))
    m.symbol("remote.ad_label", ad_label(), preview=(30, 50))
    m.symbol("remote.ad_close_btn", close_button(), frames=3, preview=(200, 70))
    return m


if __name__ == "__main__":
    main_write(build, "remote.svg")
