#!/usr/bin/env python3
"""Writes assets/art/showcase.svg: the runtime's showcase, a meadow scene with a spinning sun, drifting
clouds, a bobbing critter, a three-state button, a masked ticker, a tilted sign and a name field. The
runtime's own tests draw it (tests/runtime/art/ShowcaseTest.cpp), so keep its names, frames, motion
and colours where they are. Run it again after changing a shape:
python3 tools/art/showcase_svg.py OUT.svg

Sections: defs | sun | cloud | critter | button | scene | main
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import OUT, SUN, WHITE, Module, f, frame, lin, named, rad, text, use  # noqa: E402

CORAL = "#ff7a59"
VIOLET = "#9b7bff"


# --- defs ----------------------------------------------------------------------------------------
DEFS = [
    lin("sc_sky", "#8fd3ff", "#d8f1ff"), lin("sc_grass", "#9be070", "#7ccf5a"),
    lin("sc_grass_far", "#b5ea8c", "#8fd86a"), rad("sc_sun", "#fff1a8", SUN),
    lin("sc_coral", "#ffa287", CORAL), lin("sc_coral_down", "#f2694a", "#e85c3d"),
    lin("sc_grey", "#d9d4cf", "#bdb6ae"), lin("sc_violet", "#b9a3ff", VIOLET),
    lin("sc_water", "#6cc4ff", "#2a9df4"), lin("sc_wood", "#f2c48d", "#d9975a"),
    lin("sc_sunbanner", "#ffe27a", SUN),
]


def stroke(width):
    return f'stroke="{OUT}" stroke-width="{f(width)}"'


def rrect(x, y, w, h, r, fill, width=None, extra=""):
    s = f' {stroke(width)}' if width else ""
    return f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(r)}" fill="{fill}"{s}{extra}/>'


def circle(cx, cy, r, fill, width=None, extra=""):
    s = f' {stroke(width)}' if width else ""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{s}{extra}/>'


def dot(cx, cy, r):
    """A circle painted by its group."""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}"/>'


def line_path(d, width=4):
    return f'<path d="{d}" fill="none" {stroke(width)} stroke-linecap="round"/>'


# --- sun -----------------------------------------------------------------------------------------
def sun():
    """Twelve rays turning one step a frame: a 30 degree turn over twelve frames loops seamlessly."""
    ray = "M-10 -70 L0 -98 L10 -70 Z"
    rays = "".join(f'<path d="{ray}"' + (f' transform="rotate({a})"' if a else "") + "/>" for a in range(0, 360, 30))
    return [
        f'<g kv:name="rays" kv:frame="1-12" kv:tween="r:0>27.5"><g fill="{SUN}" {stroke(3)} '
        f'stroke-linejoin="round">{rays}</g></g>',
        circle(0, 0, 62, "url(#sc_sun)", 4),
        circle(-20, -10, 7, OUT) + circle(20, -10, 7, OUT),
        circle(-34, 12, 9, CORAL, extra=' opacity="0.5"') + circle(34, 12, 9, CORAL, extra=' opacity="0.5"'),
        line_path("M-20 14 Q0 34 20 14"),
    ]


# --- cloud ---------------------------------------------------------------------------------------
def cloud():
    return [f'<path d="M-70 20 C-100 20 -100 -20 -66 -22 C-60 -56 -10 -62 4 -34 C20 -60 70 -50 66 -16 C100 -16 100 20 70 20 Z" '
            f'fill="{WHITE}" {stroke(4)} stroke-linejoin="round"/>']


# --- critter -------------------------------------------------------------------------------------
def critter():
    """Bobs over eight frames: the body is one object throughout, moved by two tweens."""
    return [
        f'<ellipse cx="0" cy="6" rx="70" ry="14" fill="{OUT}" opacity="0.18"/>',
        use("showcase.critter_body", name="body_mc", extra=' kv:frame="1-4" kv:tween="y:0>-14"'),
        use("showcase.critter_body", name="body_mc", extra=' kv:frame="5-8" kv:tween="y:-14>0"'),
    ]


def critter_body():
    """Blinks on its own thirty-frame timeline."""
    eyes = (circle(-20, -74, 13, WHITE, 3) + circle(20, -74, 13, WHITE, 3) +
            circle(-17, -72, 6, OUT) + circle(23, -72, 6, OUT))
    shut = line_path("M-31 -72 Q-20 -64 -9 -72 M9 -72 Q20 -64 31 -72")
    return [
        f'<path d="M-64 0 C-70 -70 -40 -120 0 -120 C40 -120 70 -70 64 0 Z" fill="url(#sc_violet)" {stroke(4)} '
        'stroke-linejoin="round"/>',
        f'<ellipse cx="-30" cy="-2" rx="20" ry="10" fill="{VIOLET}" {stroke(4)}/>',
        f'<ellipse cx="30" cy="-2" rx="20" ry="10" fill="{VIOLET}" {stroke(4)}/>',
        '<ellipse cx="0" cy="-46" rx="36" ry="28" fill="#e8e0ff"/>',
        frame((1, 27), eyes),
        frame((28, 30), shut, label="blink"),
        line_path("M-12 -44 Q0 -34 12 -44"),
        line_path("M0 -120 C-4 -134 6 -142 12 -136"),
        circle(13, -137, 7, SUN, 3),
    ]


# --- button --------------------------------------------------------------------------------------
def button():
    """Frame 1 up, 2 pressed, 3 disabled; 220 x 100. The label is one field on every frame: pressed, its
    declaration moves it down with the face."""
    face = lambda y, paint: rrect(4, y, 212, 86, 43, paint, 4)  # noqa: E731
    label = lambda n, y: text("开始 Play", 110, y, 36, WHITE, 200, 50, name="label_txt", extra=f' kv:frame="{n}"')  # noqa: E731
    return [
        frame(1, rrect(4, 10, 212, 86, 43, OUT, extra=' opacity="0.25"') + face(2, "url(#sc_coral)") +
              rrect(30, 12, 140, 18, 9, WHITE, extra=' opacity="0.45"'), label="up"),
        frame(2, face(10, "url(#sc_coral_down)"), label="down"),
        frame(3, face(2, "url(#sc_grey)"), label="disabled"),
        label(1, 58), label(2, 66), label(3, 58),
    ]


# --- scene ---------------------------------------------------------------------------------------
def scene():
    """1024 x 768 design pixels."""
    stripes = " ".join(f"M{i * 56} 0 h28 l-28 56" + (" h-28 z" if i else " z") for i in range(7))
    ticker = named("ticker_mc", '<g kv:name="stripes" kv:frame="1-8" kv:tween="x:0>-49">'
                   '<rect x="0" y="0" width="400" height="56" fill="url(#sc_water)"/>'
                   f'<path d="{stripes}" fill="#8fd3ff"/></g>', 64, 264, mask=(0, 0, 232, 56))
    sign = ('<g kv:name="sign_mc" transform="translate(800 440) rotate(-8)">' +
            rrect(-8, 40, 16, 150, 6, "url(#sc_wood)", 4) + rrect(-130, -40, 260, 96, 20, "url(#sc_wood)", 4) +
            text("你好 Hello", 0, 22, 38, OUT, 240, 54, name="sign_txt") + "</g>")
    flowers = [(90, 680, 10, 4), (130, 700, 8, 3), (930, 690, 10, 4), (470, 720, 9, 3.5)]
    return [
        '<rect width="1024" height="768" fill="url(#sc_sky)"/>',
        use("showcase.sun", 860, 130, name="sun_mc"),
        use("showcase.cloud", 120, 150, name="cloud_a", extra=' kv:frame="1-24" kv:tween="x:0>48"'),
        use("showcase.cloud", 168, 150, name="cloud_a", extra=' kv:frame="25-48" kv:tween="x:0>-48"'),
        use("showcase.cloud", 640, 250, name="cloud_b", scale=0.7, extra=' opacity="0.9"'),
        '<path d="M0 520 C160 450 320 470 470 520 C640 580 820 450 1024 500 L1024 768 L0 768 Z" '
        f'fill="url(#sc_grass_far)" {stroke(4)} stroke-linejoin="round"/>',
        '<path d="M0 600 C200 560 380 590 560 620 C760 650 900 590 1024 600 L1024 768 L0 768 Z" '
        f'fill="url(#sc_grass)" {stroke(4)} stroke-linejoin="round"/>',
        # daisies: white petals, yellow hearts
        f'<g fill="{WHITE}" {stroke(3)}>' + "".join(dot(x, y, r) for x, y, r, _ in flowers) + "</g>",
        f'<g fill="{SUN}">' + "".join(dot(x, y, c) for x, y, _, c in flowers) + "</g>",
        # the title banner
        rrect(222, 36, 580, 104, 52, "url(#sc_sunbanner)", 4),
        text("Kelvanto 学习乐园", 512, 108, 54, OUT, 560, 76, name="title_txt"),
        use("showcase.critter", 250, 560, name="critter_mc"),
        sign,
        # the button and its counter
        use("showcase.button", 402, 300, name="play_btn"),
        rrect(412, 412, 200, 52, 26, WHITE, 3, extra=' fill-opacity="0.85"'),
        text("点了 0 次", 512, 448, 28, OUT, 190, 40, name="count_txt", bold=False),
        # the masked ticker: stripes slide under a window
        rrect(56, 256, 248, 72, 18, WHITE, 4),
        ticker,
        # a name field
        text("名字 Name", 60, 668, 24, OUT, 136, anchor="start"),
        rrect(200, 636, 260, 64, 20, WHITE, 4),
        text("", 214, 680, 30, OUT, 232, 44, name="name_txt", anchor="start", bold=False,
             extra=' kv:input="true" kv:maxchars="10"'),
    ]


# --- main ----------------------------------------------------------------------------------------
def build():
    m = Module("showcase", 1600, 1000, comment="The runtime's showcase: a meadow scene and the symbols it uses, side by "
               "side for preview.")
    m.add_defs(DEFS)
    m.symbol("showcase.scene", scene(), frames=48)
    m.symbol("showcase.sun", sun(), frames=12, preview=(1200, 130))
    m.symbol("showcase.cloud", cloud(), preview=(1120, 300))
    m.symbol("showcase.critter", critter(), frames=8, preview=(1380, 330))
    m.symbol("showcase.critter_body", critter_body(), frames=30, preview=(1380, 330))
    m.symbol("showcase.button", button(), frames=3, preview=(1120, 480))
    return m


if __name__ == "__main__":
    build().write(sys.argv[1] if len(sys.argv) > 1 else "showcase.svg")
