#!/usr/bin/env python3
"""Writes assets/art/clawbee.svg: the fishing claw game's art (cover, the sea with the bee mascot
Tibo and its claw, four fish and three pieces of rubbish, the level banner, the end and lose
scenes). Run it again after changing a shape: python3 tools/art/clawbee_svg.py OUT.svg

Tibo's origin is the middle of its body; its `claw` turns about its own origin, the top of the
rope (`body`, drawn 40 px long without outline so that its height is exactly its length), and
`head` sits at the rope's end with the catching area `hot` between the prongs. Swimmers face
right with their origin in their middle; `st_mc` holds the swimming animation.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
from kit import OUT, f, outline, text, named, frame  # noqa: E402

P = "cb"
ROPE_LEN = 40
WATER_TOP = 246
RANGE = (-100, 300, 1224, 360)  # the swimmers' box: x, y, w, h (wider than the screen)
TIBO_AT = (512, 112)


def use(symbol, x=0, y=0, name=None, play=None, scale=None):
    """An instance by href (the loader warns about kv:symbol on anything but a top-level group)."""
    attrs = [f'href="#{symbol}"']
    if name:
        attrs.append(f'kv:name="{name}"')
    if play:
        attrs.append(f'kv:play="{play}"')
    tr = f"translate({f(x)} {f(y)})" + (f" scale({f(scale)})" if scale is not None else "")
    if tr != "translate(0 0)":
        attrs.append(f'transform="{tr}"')
    return f'<use {" ".join(attrs)}/>'


def g(name):
    return f"url(#{P}_{name})"


EXTRA_DEFS = [
    kit.lin(f"{P}_gold", "#fff0a0", "#ffb300"), kit.lin(f"{P}_rope", "#f4dfb5", "#d9b77d"),
    kit.lin(f"{P}_steel", "#f2f6fa", "#9fb0c0"), kit.lin(f"{P}_wing", "#ffffff", "#cfeeff"),
    kit.lin(f"{P}_clown", "#ffb08a", "#ff6a3d"), kit.lin(f"{P}_puff", "#c9f59e", "#62b83f"),
    kit.lin(f"{P}_angel", "#d2c2ff", "#8a66f0"), kit.lin(f"{P}_can", "#eef2f5", "#aeb8c2"),
    kit.lin(f"{P}_boot", "#b9865a", "#7a5030"), kit.lin(f"{P}_bottle", "#d9fbff", "#8fd9e8"),
    kit.lin(f"{P}_seaweed", "#8fe06a", "#3f9a3a"), kit.lin(f"{P}_ray", "#ffffff", "#ffffff", 0, 1),
    kit.lin(f"{P}_island", "#a6e67f", "#5fae3f"), kit.rad(f"{P}_bee", "#fff3a8", "#ffc21a"),
]


# --- scenery -------------------------------------------------------------------------------------
def wave_path(y, amp, period, x0=-20, x1=1044, trough_first=False):
    """Half waves from x0 to past x1; trough_first starts half a period on, so a wave can begin at the
    backdrop's edge in any phase without art reaching further out (an opaque backdrop to its edges)."""
    d = [f"M {f(x0)} {f(y)}"]
    x = x0
    sign = 1 if trough_first else -1
    while x < x1:
        d.append(f"Q {f(x + period / 4)} {f(y + sign * amp)} {f(x + period / 2)} {f(y)}")
        sign = -sign
        x += period / 2
    return " ".join(d)


def seaweed(x, y, h, lean):
    d = f"M {f(x)} {f(y)} C {f(x + lean)} {f(y - h * 0.3)} {f(x - lean)} {f(y - h * 0.6)} {f(x + lean * 0.5)} {f(y - h)}"
    return (f'<path d="{d}" fill="none" stroke="{OUT}" stroke-width="14" stroke-linecap="round"/>'
            f'<path d="{d}" fill="none" stroke="{g("seaweed")}" stroke-width="8" stroke-linecap="round"/>')


def starfish(x, y, r, rot):
    return kit.star(x, y, r, g("coral"), r_in=r * 0.5, rotate=rot, width=3)


def shell(x, y, s):
    ribs = "".join(f'<path d="M 0 8 L {f(10 * math.cos(a))} {f(8 - 16 * math.sin(a))}" stroke="{OUT}" stroke-width="2"/>'
                   for a in (math.radians(v) for v in (40, 70, 110, 140)))
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
            f'<path d="M -16 8 C -16 -14 16 -14 16 8 Z" fill="{g("cream")}" {outline(3)}/>{ribs}</g>')


def island(x, y, palm=1.0):
    """A sand island with a palm; `palm` scales the tree about its foot."""
    return (f'<g transform="translate({f(x)} {f(y)})">'
            f'<path d="M -90 8 C -60 -30 60 -30 90 8 Z" fill="{g("sand")}" {outline(3.5)}/>'
            f'<g transform="translate(4 -14) scale({f(palm)}) translate(-4 14)">'
            f'<path d="M 4 -14 C 0 -40 6 -60 14 -78" fill="none" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M 4 -14 C 0 -40 6 -60 14 -78" fill="none" stroke="#b8773d" stroke-width="6" stroke-linecap="round"/>'
            + "".join(f'<path d="M 14 -78 C {f(14 + dx * 0.5)} {f(-98 + dy)} {f(14 + dx)} {f(-90 + dy)} {f(14 + dx * 1.1)} {f(-70 + dy)} '
                      f'C {f(14 + dx * 0.7)} {f(-80 + dy)} {f(14 + dx * 0.4)} {f(-80 + dy)} 14 -78 Z" fill="{g("island")}" {outline(3)}/>'
                      for dx, dy in ((-46, 0), (46, 0), (-30, -12), (34, -14)))
            + '</g></g>')


def sea(top=WATER_TOP, sun=(880, 236, 22), island_x=190, bubbles=True):
    """Sky with clouds and sun, the sea with waves, light rays, bubbles and the sea floor. In the
    game the sun sets on the sea to the right, below the target's pill and out of the claw's swing,
    and the island's palm is small enough to stay below the score's pill."""
    s = [f'<rect width="1024" height="{top + 10}" fill="{g("sky")}"/>',
         kit.cloud(380, 70, 0.7), kit.cloud(690, 150, 0.55), kit.cloud(130, 190, 0.5),
         kit.sun(sun[0], sun[1], sun[2], g("sun_r")) if sun else "",
         island(island_x, top - 4, 0.5) if island_x is not None else "",
         f'<path d="{wave_path(top, 9, 128)} L 1044 790 L -20 790 Z" fill="{g("sea")}" {outline(4)}/>']
    for i, x in enumerate((90, 330, 600, 860)):
        s.append(f'<path d="M {x} {top + 6} L {x + 70} {top + 6} L {x + 170 + i * 10} 740 L {x + 40 + i * 10} 740 Z" '
                 f'fill="#ffffff" opacity="0.12"/>')
    s.append(f'<path d="{wave_path(top + 16, 5, 128, -20, trough_first=True)}" fill="none" stroke="#ffffff" stroke-width="4" '
             f'stroke-linecap="round" opacity="0.55"/>')
    floor = True
    if floor:
        s.append('<path d="M -20 732 C 140 712 300 738 480 724 C 660 710 840 736 1044 720 L 1044 790 L -20 790 Z" '
                 f'fill="{g("sand")}" {outline(4)}/>')
        for (x, h, lean) in ((40, 120, 14), (70, 80, -10), (300, 96, 12), (720, 110, -14), (756, 70, 10), (990, 130, 12)):
            s.append(seaweed(x, 736, h, lean))
        s += [starfish(180, 744, 16, 12), starfish(880, 748, 13, -20), shell(520, 742, 1.1), shell(620, 748, 0.8)]
        s.append(f'<ellipse cx="420" cy="742" rx="34" ry="16" fill="{g("grey")}" {outline(3)}/>')
    for (x, y, r) in ((150, 420, 10), (168, 392, 6), (930, 360, 12), (910, 330, 7), (470, 640, 8), (820, 600, 9),
                      (60, 600, 7), (640, 470, 6)):
        if bubbles and y > top + 20:
            s.append(kit.bubble(x, y, r))
    return "\n    ".join(x for x in s if x)


# --- Tibo, the bee ---------------------------------------------------------------------------------
def ellipse_band(rx, ry, y1, y2, steps=10):
    """The part of an ellipse between heights y1 < y2, as a polygon."""
    def half(y):
        return rx * math.sqrt(max(0.0, 1 - (y / ry) ** 2))
    ys = [y1 + (y2 - y1) * i / steps for i in range(steps + 1)]
    pts = [(half(y), y) for y in ys] + [(-half(y), y) for y in reversed(ys)]
    return "M " + " L ".join(f"{f(x)} {f(y)}" for x, y in pts) + " Z"


def bee_body(face):
    rx, ry = 56, 50
    eyes = {
        "normal": kit.eyes(18, -10, 7),
        "happy": (f'<path d="M -26 -8 C -22 -18 -14 -18 -10 -8 M 10 -8 C 14 -18 22 -18 26 -8" fill="none" '
                  f'stroke="{OUT}" stroke-width="4.5" stroke-linecap="round"/>'),
        "sad": (kit.eyes(18, -6, 6, (0, 2)) +
                f'<path d="M -28 -17 L -12 -23 M 28 -17 L 12 -23" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/>'),
    }[face]
    mouth = {
        "normal": kit.smile(20, 10, 8, 3.5),
        "happy": (f'<path d="M -14 6 C -12 24 12 24 14 6 Z" fill="#c0392b" {outline(3)}/>'
                  f'<path d="M -7 16 C -3 20 3 20 7 16" fill="none" stroke="#ff9a9a" stroke-width="3" stroke-linecap="round"/>'),
        "sad": (f'<path d="M -11 15 C -6 7 6 7 11 15" fill="none" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/>'),
    }[face]
    antenna = "".join(
        f'<path d="M {s * 14} -44 C {s * 16} -62 {s * 26} -70 {s * 32} -76" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>'
        f'<circle cx="{s * 32}" cy="-78" r="7" fill="{g("coral")}" {outline(3)}/>' for s in (-1, 1))
    arms = "".join(f'<ellipse cx="{s * 50}" cy="26" rx="12" ry="9" fill="{g("bee")}" {outline(3.5)} '
                   f'transform="rotate({s * 20} {s * 50} 26)"/>' for s in (-1, 1))
    return (antenna +
            f'<path d="M -10 44 L 0 60 L 10 44 Z" fill="{OUT}"/>'
            f'<ellipse rx="{rx}" ry="{ry}" fill="{g("bee")}" {outline(4)}/>'
            f'<path d="{ellipse_band(rx, ry, 26, 34)}" fill="{OUT}"/>'
            f'<path d="{ellipse_band(rx, ry, 40, 46)}" fill="{OUT}"/>'
            f'<ellipse cx="-20" cy="-34" rx="16" ry="7" fill="#ffffff" opacity="0.5"/>'
            f'<ellipse cx="-34" cy="4" rx="9" ry="6" fill="{g("coral_r")}" opacity="0.8"/>'
            f'<ellipse cx="34" cy="4" rx="9" ry="6" fill="{g("coral_r")}" opacity="0.8"/>'
            + eyes + mouth + arms)


def wings():
    one = (f'<ellipse cx="0" cy="-22" rx="24" ry="36" fill="{g("wing")}" fill-opacity="0.9" {outline(3.5)}/>'
           f'<path d="M 0 -48 L 0 -4" stroke="#9fd6f5" stroke-width="3" stroke-linecap="round"/>')
    pair = "".join(f'<g transform="translate({s * 34} -30) rotate({s * 38})">{one}</g>' for s in (-1, 1))
    return (f'<g kv:frames="6">' + frame((1, 3), pair, tween="sy:1>0.8") +
            frame((4, 6), pair, tween="sy:0.8>1") + '</g>')


def claw_head(with_hot=True):
    prong = ("M 0 6 C 16 8 28 22 26 40 C 25 48 20 54 12 56 C 16 48 16 40 12 32 C 8 24 4 20 0 18 Z")
    prongs = "".join(f'<path d="{prong}" transform="scale({s} 1)" fill="{g("steel")}" {outline(3.5)}/>' for s in (-1, 1))
    return (prongs +
            f'<rect x="-16" y="-2" width="32" height="20" rx="9" fill="{g("coral")}" {outline(3.5)}/>'
            f'<circle cx="0" cy="8" r="5" fill="{g("sun")}" stroke="{OUT}" stroke-width="2.5"/>'
            f'<rect x="-10" y="1" width="12" height="4" rx="2" fill="#ffffff" opacity="0.5"/>'
            + (named("hot", f'<circle r="20" fill="#ffffff" fill-opacity="0"/>', 0, 40) if with_hot else ""))


def claw():
    rope = (f'<rect x="-5" y="0" width="10" height="{ROPE_LEN}" fill="{OUT}"/>'
            f'<rect x="-2.5" y="0" width="5" height="{ROPE_LEN}" fill="{g("rope")}"/>')
    return named("claw", named("body", rope) + named("head", claw_head(), 0, ROPE_LEN), 0, 44)


def sparkle_ring(n, r, size):
    return "".join(kit.star(r * math.cos(2 * math.pi * i / n - math.pi / 2), r * math.sin(2 * math.pi * i / n - math.pi / 2),
                            size, g("sun"), width=3) for i in range(n))


def tibo_symbol():
    happy_st = ('<g kv:name="st_mc" kv:frames="20">' +
                frame((1, 10), bee_body("happy"), tween="y:0>-14") + frame((11, 20), bee_body("happy"), tween="y:-14>0") +
                frame((1, 20), f'<g transform="translate(0 -20)">{sparkle_ring(5, 86, 12)}</g>', tween="r:0>72 s:0.7>1.15 a:1>0.2") +
                '</g>')
    drop = (f'<path d="M 0 -10 C 6 0 8 6 0 10 C -8 6 -6 0 0 -10 Z" fill="#bfe8ff" {outline(2.5)}/>')
    sad_st = ('<g kv:name="st_mc" kv:frames="20">' +
              frame((1, 5), bee_body("sad"), tween="x:0>-6") + frame((6, 10), bee_body("sad"), tween="x:-6>6") +
              frame((11, 15), bee_body("sad"), tween="x:6>-4") + frame((16, 20), bee_body("sad"), tween="x:-4>0") +
              frame((1, 20), f'<g transform="translate(44 -40)">{drop}</g>', tween="y:0>30 a:1>0.3") +
              '</g>')
    return [wings(), claw(),
            frame(1, bee_body("normal")),
            frame(2, happy_st),
            frame(3, sad_st)]


# --- swimmers --------------------------------------------------------------------------------------
def tail(w, h, paint):
    return f'<path d="M 0 0 L {f(-w)} {f(-h)} C {f(-w * 0.7)} 0 {f(-w * 0.7)} 0 {f(-w)} {f(h)} Z" fill="{paint}" {outline(3.5)}/>'


def swim_anim(tail_at, tail_shape, body, wobble=2):
    """st_mc: the body bobbing and the tail wagging about its joint."""
    wag = lambda a, b: f'<g transform="translate({f(tail_at)} 0)"><g kv:tween="r:{a}>{b}">{tail_shape}</g></g>'
    return ('<g kv:name="st_mc" kv:frames="8">' +
            frame((1, 4), wag(-16, 16)) + frame((5, 8), wag(16, -16)) +
            frame((1, 4), body, tween=f"y:0>{-wobble}") + frame((5, 8), body, tween=f"y:{-wobble}>0") + '</g>')


def fish_eye(x, y, r=7):
    return (f'<circle cx="{f(x)}" cy="{f(y)}" r="{f(r + 3)}" fill="#ffffff" {outline(2.5)}/>'
            f'<circle cx="{f(x + 1.5)}" cy="{f(y)}" r="{f(r * 0.6)}" fill="{OUT}"/>'
            f'<circle cx="{f(x + 3)}" cy="{f(y - 2)}" r="{f(r * 0.25)}" fill="#ffffff"/>')


def mouth(x, y):
    return (f'<path d="M {f(x - 5)} {f(y)} C {f(x - 2)} {f(y + 4)} {f(x + 2)} {f(y + 4)} {f(x + 5)} {f(y - 1)}" fill="none" '
            f'stroke="{OUT}" stroke-width="2.5" stroke-linecap="round"/>')


def fish1():
    body = (f'<ellipse rx="34" ry="21" fill="{g("clown")}" {outline(3.5)}/>'
            f'<path d="M -6 -20 C 0 -8 0 8 -6 20 L 4 20 C 10 8 10 -8 4 -20 Z" fill="#ffffff" stroke="{OUT}" stroke-width="2.5"/>'
            f'<path d="M 20 -15 C 24 -6 24 6 20 15 L 25 12 C 28 5 28 -5 25 -12 Z" fill="#ffffff" stroke="{OUT}" stroke-width="2"/>'
            f'<path d="M -10 -20 C -4 -32 10 -32 14 -19 Z" fill="{g("clown")}" {outline(3)}/>'
            + fish_eye(20, -4, 5) + mouth(26, 8) +
            f'<ellipse cx="-4" cy="-10" rx="12" ry="4" fill="#ffffff" opacity="0.45"/>')
    return swim_anim(-30, tail(22, 16, g("clown")), body)


def fish2():
    spikes = "".join(f'<path d="M {f(36 * math.cos(a))} {f(30 * math.sin(a))} L {f(46 * math.cos(a))} {f(40 * math.sin(a))}" '
                     f'stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>' for a in (math.radians(v) for v in range(200, 340, 28)))
    body = (spikes + f'<ellipse rx="38" ry="31" fill="{g("puff")}" {outline(3.5)}/>'
            f'<path d="{ellipse_band(38, 31, 8, 30)}" fill="#e9fbd6"/>'
            f'<ellipse rx="38" ry="31" fill="none" {outline(3.5)}/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="3.5" fill="#3f8a2c"/>' for x, y in ((-14, -16), (2, -20), (-22, -2), (-4, -6)))
            + fish_eye(18, -6, 7) +
            f'<ellipse cx="33" cy="10" rx="6" ry="5" fill="#ff8f9a" {outline(2.5)}/>'
            f'<ellipse cx="-10" cy="-20" rx="12" ry="5" fill="#ffffff" opacity="0.45"/>')
    return swim_anim(-34, tail(20, 16, g("puff")), body)


def fish3():
    body = (f'<path d="M 44 0 C 40 -22 16 -34 -6 -32 L -18 -58 C -22 -40 -28 -30 -30 -22 C -40 -12 -40 12 -30 22 '
            f'C -28 30 -22 40 -18 58 L -6 32 C 16 34 40 22 44 0 Z" fill="{g("angel")}" {outline(3.5)}/>'
            f'<path d="M 4 -31 C 10 -12 10 12 4 31" fill="none" stroke="#ffe66b" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M -14 -30 C -8 -12 -8 12 -14 30" fill="none" stroke="#ffe66b" stroke-width="6" stroke-linecap="round"/>'
            + fish_eye(24, -6, 7) + mouth(34, 10) +
            f'<ellipse cx="10" cy="-18" rx="12" ry="5" fill="#ffffff" opacity="0.45"/>')
    return swim_anim(-36, tail(24, 20, g("angel")), body, 3)


def fish4():
    body = (f'<path d="M 58 4 C 52 -30 10 -44 -28 -34 C -48 -28 -56 -14 -56 0 C -56 16 -46 30 -26 36 C 14 46 52 36 58 4 Z" '
            f'fill="{g("gold")}" {outline(4)}/>'
            f'<path d="M -20 -34 C -10 -56 20 -58 34 -36 Z" fill="{g("coral")}" {outline(3.5)}/>'
            f'<path d="M -8 36 C 0 50 16 50 22 38 Z" fill="{g("coral")}" {outline(3)}/>'
            + "".join(f'<path d="M {x} -12 C {x + 8} -4 {x + 8} 8 {x} 16" fill="none" stroke="#e39a00" stroke-width="3" stroke-linecap="round"/>'
                      for x in (-34, -20, -6, 8))
            + fish_eye(34, -8, 8) +
            f'<path d="M 44 16 C 48 20 54 18 56 12" fill="none" stroke="{OUT}" stroke-width="3" stroke-linecap="round"/>'
            + kit.star(-2, -58, 11, g("sun"), width=2.5) +
            f'<ellipse cx="4" cy="-24" rx="18" ry="6" fill="#ffffff" opacity="0.55"/>')
    return swim_anim(-52, tail(30, 26, g("coral")), body, 3)


def wobble_anim(body):
    return ('<g kv:name="st_mc" kv:frames="12">' +
            frame((1, 6), body, tween="r:-8>8 y:0>-3") + frame((7, 12), body, tween="r:8>-8 y:-3>0") + '</g>')


def rubbish1():
    """A dented tin can lying on its side."""
    body = (f'<rect x="-30" y="-20" width="60" height="40" rx="6" fill="{g("can")}" {outline(3.5)}/>'
            f'<rect x="-20" y="-20" width="36" height="40" fill="{g("coral")}" stroke="{OUT}" stroke-width="2.5"/>'
            f'<ellipse cx="30" cy="0" rx="7" ry="20" fill="{g("grey")}" {outline(3.5)}/>'
            f'<path d="M -10 -6 L 6 6 M 6 -6 L -10 6" stroke="#ffffff" stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M -28 -12 L -24 -6 L -28 0" fill="none" stroke="{OUT}" stroke-width="2.5" stroke-linecap="round"/>')
    return wobble_anim(body)


def rubbish2():
    """An old boot with a hole and a lace."""
    body = (f'<path d="M -26 -34 L 4 -34 L 6 4 C 22 4 38 8 38 20 L 38 28 L -30 28 C -30 10 -28 -10 -26 -34 Z" '
            f'fill="{g("boot")}" {outline(3.5)}/>'
            f'<rect x="-32" y="24" width="72" height="10" rx="4" fill="#4a3322" {outline(3)}/>'
            f'<rect x="-30" y="-42" width="38" height="12" rx="5" fill="#8a5c36" {outline(3)}/>'
            f'<path d="M -18 -24 L -4 -20 M -18 -14 L -4 -10 M -18 -4 L -4 0" stroke="#f2e2c2" stroke-width="3" stroke-linecap="round"/>'
            f'<ellipse cx="20" cy="16" rx="5" ry="4" fill="#4a3322"/>')
    return wobble_anim(body)


def rubbish3():
    """A plastic bottle, lying down, its cap to the right."""
    body = (f'<path d="M -36 -14 C -36 -20 -30 -20 -20 -20 L 10 -20 C 18 -20 22 -8 30 -8 L 30 8 C 22 8 18 20 10 20 '
            f'L -20 20 C -30 20 -36 20 -36 14 Z" fill="{g("bottle")}" fill-opacity="0.95" {outline(3.5)}/>'
            f'<rect x="30" y="-10" width="12" height="20" rx="3" fill="{g("coral")}" {outline(3)}/>'
            f'<rect x="-22" y="-20" width="22" height="40" fill="#ffffff" opacity="0.6" stroke="{OUT}" stroke-width="2"/>'
            f'<path d="M -30 -10 L 6 -10" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.8"/>')
    return wobble_anim(body)


SWIMMERS = [("clawbee.fish1", fish1), ("clawbee.fish2", fish2), ("clawbee.fish3", fish3), ("clawbee.fish4", fish4),
            ("clawbee.rubbish1", rubbish1), ("clawbee.rubbish2", rubbish2), ("clawbee.rubbish3", rubbish3)]


# --- HUD -------------------------------------------------------------------------------------------
def pill(x, y, w, h, paint, label, font=28):
    return (f'<rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(h / 2)}" fill="{paint}" {outline(3)}/>'
            + text(label, x + w / 2, y + h / 2 + font * 0.36, font, "#ffffff", w - 8, font * 1.3))


def hud_panel(x, y, w, h=64):
    return kit.panel(x, y, w, h, g("cream"), r=h / 2, width=4)


def clock_icon(x, y):
    return (f'<g transform="translate({f(x)} {f(y)})"><rect x="-7" y="-30" width="14" height="10" rx="4" fill="{g("coral")}" {outline(3)}/>'
            f'<circle r="22" fill="{g("white")}" {outline(3.5)}/>'
            f'<path d="M 0 -13 L 0 0 L 10 6" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/></g>')


def hud():
    return "\n    ".join([
        hud_panel(120, 16, 200),
        text("第", 162, 60, 32, OUT, 44, 44), named("level_mc", "", 220, 48), text("关", 278, 60, 32, OUT, 44, 44),
        hud_panel(24, 104, 300),
        pill(32, 112, 100, 48, g("violet"), "得分"),
        named("score_mc", "", 290, 136),
        hud_panel(800, 16, 200),
        clock_icon(846, 50),
        named("timer", named("sec", ""), 930, 48),
        hud_panel(700, 104, 300),
        pill(708, 112, 100, 48, g("coral"), "目标"),
        named("targetScore_mc", "", 842, 136),
    ])


# --- scenes ----------------------------------------------------------------------------------------
def scene_game():
    rx, ry, rw, rh = RANGE
    return "\n    ".join([
        sea(),
        named("range", f'<rect width="{rw}" height="{rh}" fill="#ffffff" fill-opacity="0"/>', rx, ry),
        named("containerFish", ""),
        use("clawbee.tibo", *TIBO_AT, name="tibo", play="stop"),
        hud(),
    ])


def title_banner(label, y=104, w=560):
    return (f'<g transform="translate(512 {y})">' + kit.panel(-w / 2, -64, w, 128, g("sun"), r=64, width=5) +
            text(label, 0, 28, 80, OUT, w - 40, 104) + '</g>')


def scene_cover():
    rope = 150
    tibo_big = (f'<g transform="translate(250 300) scale(1.4)">{wings()}'
                f'<g transform="translate(0 44)"><rect x="-5" y="0" width="10" height="{rope}" fill="{OUT}"/>'
                f'<rect x="-2.5" y="0" width="5" height="{rope}" fill="{g("rope")}"/>'
                f'<g transform="translate(0 {rope})">{use("clawbee.fish4", 0, 66, scale=0.9)}{claw_head(False)}</g></g>'
                f'{bee_body("happy")}</g>')
    return "\n    ".join([
        sea(top=420, sun=(900, 90, 30), island_x=None),
        use("clawbee.fish2", 640, 560), use("clawbee.fish1", 880, 640),
        f'<g transform="translate(560 690) scale(-1 1)">{use("clawbee.fish3")}</g>',
        use("clawbee.rubbish2", 980, 520),
        tibo_big,
        title_banner("海底抓抓乐", 100, 540),
        f'<rect x="560" y="212" width="400" height="60" rx="30" fill="#ffffff" opacity="0.85" {outline(3)}/>',
        text("按住屏幕，放下抓钩！", 760, 254, 32, OUT, 380, 48),
        kit.button("start_btn", 760, 356, 300, 104, f"{P}_grass", f"{P}_grass_down", f"{P}_grey", "开始", 48),
    ])


def end_row(i, y):
    sym = f"clawbee.fish{i}"
    return "\n    ".join([
        f'<rect x="262" y="{y - 36}" width="500" height="72" rx="36" fill="#ffffff" opacity="0.7"/>',
        use(sym, 340, y, scale=(0.9, 0.85, 0.6, 0.62)[i - 1]),
        text("×", 420, y + 14, 40, SOFT, 40, 50),
        named(f"n{i}", "", 480, y),
        text("=", 560, y + 14, 40, SOFT, 40, 50),
        named(f"m{i}", "", 660, y),
    ])


SOFT = kit.SOFT_BROWN
TOTAL_Y = 536


def scene_end():
    rows = "\n    ".join(end_row(i, 236 + (i - 1) * 74) for i in range(1, 5))
    # Below the rows: what the catch adds up to, the play's score.
    total = "\n    ".join([
        f'<rect x="262" y="{TOTAL_Y - 38}" width="500" height="76" rx="38" fill="url(#{P}_sun)" {outline(3)}/>',
        text("合计", 380, TOTAL_Y + 14, 40, OUT, 120, 52),
        named("total", "", 600, TOTAL_Y),
    ])
    # Bottom left: the host puts its share button at the bottom right.
    trophy_bee = (f'<g transform="translate(130 560) scale(0.95)">{wings()}{bee_body("happy")}</g>'
                  + kit.star(60, 470, 14, g("sun"), rotate=-12) + kit.star(206, 462, 18, g("sun"), rotate=14))
    return "\n    ".join([
        sea(sun=(910, 96, 30), island_x=None),
        kit.panel(232, 150, 560, 434, g("cream")),
        f'<g transform="translate(512 150)">' + kit.panel(-210, -44, 420, 88, g("coral"), r=44, width=4) +
        text("全部过关！", 0, 16, 46, "#ffffff", 390, 60) + '</g>',
        rows,
        total,
        trophy_bee,
        kit.button("cover_btn", 512, 640, 320, 104, f"{P}_water", f"{P}_water_down", f"{P}_grey", "回到首页", 44),
    ])


def scene_lose():
    return "\n    ".join([
        sea(sun=None, island_x=None),
        kit.panel(262, 150, 500, 380, g("cream")),
        f'<g transform="translate(512 150)">' + kit.panel(-190, -44, 380, 88, g("violet"), r=44, width=4) +
        text("时间到啦！", 0, 16, 46, "#ffffff", 360, 60) + '</g>',
        f'<g transform="translate(512 330) scale(1.2)">{wings()}{bee_body("sad")}</g>',
        clock_icon(640, 270),
        text("差一点点，再试一次吧！", 512, 488, 32, SOFT, 460, 46),
        kit.button("cover_btn", 512, 640, 320, 104, f"{P}_water", f"{P}_water_down", f"{P}_grey", "回到首页", 44),
    ])


def effect_pass_level():
    return "\n    ".join([
        kit.star(-250, -40, 34, g("sun"), rotate=-14), kit.star(250, -40, 34, g("sun"), rotate=14),
        kit.panel(-230, -80, 460, 160, g("grass"), r=80, width=5),
        text("过关啦！", 0, 26, 76, "#ffffff", 420, 100),
        kit.star(-150, 80, 18, g("sun"), rotate=8), kit.star(0, 92, 22, g("sun")), kit.star(150, 80, 18, g("sun"), rotate=-8),
    ])


def build():
    m = kit.Module("clawbee", comment="The fishing claw game.")
    m.add_defs(kit.standard_defs(P), EXTRA_DEFS)
    for i, (name, fn) in enumerate(SWIMMERS):
        m.symbol(name, fn(), preview=(80 + i * 130, 900))
    m.symbol("clawbee.tibo", tibo_symbol(), frames=3, preview=(200, 1100))
    m.symbol("clawbee.effect_pass_level", effect_pass_level(), preview=(700, 1100))
    m.symbol("clawbee.scene_cover", scene_cover())
    m.symbol("clawbee.scene_game", scene_game(), preview=(1100, 0))
    m.symbol("clawbee.scene_end", scene_end(), preview=(0, 1300))
    m.symbol("clawbee.scene_lose", scene_lose(), preview=(1100, 1300))
    return m


if __name__ == "__main__":
    kit.main_write(build, "clawbee.svg")
