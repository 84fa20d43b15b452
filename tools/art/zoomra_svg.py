#!/usr/bin/env python3
"""Writes assets/art/zoomra.svg: the traffic cars game's art (cover, help, the crossing of four
lanes, four cars with their driving, speeding and wrecked frames, the two effects, end scene).
Run it again after changing a shape: python3 tools/art/zoomra_svg.py assets/art/zoomra.svg

The crossing: a road across (lanes 1 east and 2 west) and a road down (lanes 3 south and 4 north),
cars keeping to the right. Lane k runs from marker c(2k-1) to c(2k), both just off the stage so a
car drives in and out of sight. A car is drawn from above facing right around its middle: 124 x 60,
hit areas hot1 (front half) and hot2 (rear half), a larger see-through click_mc for small fingers.

Sections: geometry | scenery | cars | effects | scenes | main
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
from kit import OUT, f, outline, round_rect, text, named, frame  # noqa: E402

P = "zm"

# --- geometry ------------------------------------------------------------------------------------
ROAD_H = (300, 468)   # the road across: top and bottom edge
ROAD_V = (428, 596)   # the road down: left and right edge
LANE_Y = {1: 426, 2: 342}
LANE_X = {3: 470, 4: 554}
OFF = 90              # markers lie this far outside the stage
MARKERS = [(-OFF, 426), (1024 + OFF, 426), (1024 + OFF, 342), (-OFF, 342),
           (470, -OFF), (470, 768 + OFF), (554, 768 + OFF), (554, -OFF)]

CAR_L, CAR_W = 124, 60
KINDS = {  # look -> (body gradient, roof gradient, wreck gradient, style)
    1: ("coral", "coral_r", "wreck_coral", "sedan"),
    2: ("sun", "sun_r", "wreck_sun", "taxi"),
    3: ("water", "water_r", "wreck_water", "racer"),
    4: ("violet", "violet_r", "wreck_violet", "van"),
}

EXTRA_DEFS = [
    kit.lin(f"{P}_road", "#6f7789", "#5a6274"), kit.lin(f"{P}_road_v", "#6f7789", "#5a6274", x2=1, y2=0),
    kit.lin(f"{P}_walk", "#f4ead8", "#dccbb0"), kit.lin(f"{P}_glass", "#e6f7ff", "#8fd3ff"),
    kit.lin(f"{P}_wreck_coral", "#c98d7d", "#9c6a5c"), kit.lin(f"{P}_wreck_sun", "#cdb46e", "#a08a4e"),
    kit.lin(f"{P}_wreck_water", "#7ea3c0", "#5d7f9b"), kit.lin(f"{P}_wreck_violet", "#a597c8", "#7d70a3"),
    kit.lin(f"{P}_roof", "#ffffff", "#dfe9f5"), kit.lin(f"{P}_pond", "#9edcff", "#4fb3f0"),
    kit.rad(f"{P}_boom", "#fff6b0", "#ff9a3c", 0.5, 0.5, 0.6), kit.rad(f"{P}_smoke", "#ffffff", "#c9c3bd", 0.4, 0.35, 0.7),
    kit.lin(f"{P}_roofred", "#ff8a8a", "#e84d4d"), kit.lin(f"{P}_trunk", "#b07a4a", "#7e5230"),
]


def g(name):
    return f"url(#{P}_{name})"


# --- scenery -------------------------------------------------------------------------------------
def tree(x, y, s=1.0):
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
            f'<ellipse cx="4" cy="34" rx="34" ry="9" fill="{OUT}" opacity="0.2"/>'
            f'<rect x="-8" y="4" width="16" height="32" rx="6" fill="{g("trunk")}" {outline(3.5)}/>'
            f'<circle cx="-16" cy="-8" r="22" fill="{g("grass_r")}" {outline(3.5)}/>'
            f'<circle cx="16" cy="-10" r="22" fill="{g("grass_r")}" {outline(3.5)}/>'
            f'<circle cx="0" cy="-28" r="26" fill="{g("grass_r")}" {outline(3.5)}/>'
            f'<ellipse cx="-8" cy="-38" rx="10" ry="6" fill="#ffffff" opacity="0.35"/></g>')


def house(x, y, body, roof, s=1.0):
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})">'
            f'<rect x="-50" y="-6" width="100" height="70" rx="10" fill="{OUT}" opacity="0.2" transform="translate(4 6)"/>'
            f'<rect x="-46" y="-6" width="92" height="70" rx="10" fill="{body}" {outline(4)}/>'
            f'<path d="M -60 -2 L 0 -58 L 60 -2 Z" fill="{roof}" {outline(4)}/>'
            f'<rect x="-30" y="12" width="24" height="22" rx="5" fill="{g("glass")}" {outline(3)}/>'
            f'<rect x="8" y="22" width="22" height="42" rx="6" fill="{g("wood")}" {outline(3)}/>'
            f'<circle cx="25" cy="44" r="2.5" fill="{OUT}"/></g>')


def flowers(points):
    colours = [kit.CORAL, kit.VIOLET, "#ffffff", kit.SUN]
    return "".join(kit.flower(x, y, colours[i % 4]) for i, (x, y) in enumerate(points))


def zebra_h(x, y0, y1):
    """Stripes across the road down (a crossing walked left to right) at x."""
    out = []
    y = y0 + 10
    while y + 16 <= y1 - 6:
        out.append(f'<rect x="{f(x - 18)}" y="{f(y)}" width="36" height="13" rx="4" fill="#ffffff" opacity="0.9"/>')
        y += 24
    return "".join(out)


def zebra_v(y, x0, x1):
    out = []
    x = x0 + 10
    while x + 16 <= x1 - 6:
        out.append(f'<rect x="{f(x)}" y="{f(y - 18)}" width="13" height="36" rx="4" fill="#ffffff" opacity="0.9"/>')
        x += 24
    return "".join(out)


def arrow(x, y, angle):
    """A painted lane arrow pointing along `angle` degrees."""
    return (f'<path d="M -26 -6 L 6 -6 L 6 -16 L 26 0 L 6 16 L 6 6 L -26 6 Z" fill="#ffffff" opacity="0.75" '
            f'transform="translate({f(x)} {f(y)}) rotate({f(angle)})"/>')


def dashes_h(y, x0, x1):
    out, x = [], x0
    while x + 30 <= x1:
        out.append(f'<rect x="{f(x)}" y="{f(y - 4)}" width="30" height="8" rx="4" fill="{kit.SUN}"/>')
        x += 56
    return "".join(out)


def dashes_v(x, y0, y1):
    out, y = [], y0
    while y + 30 <= y1:
        out.append(f'<rect x="{f(x - 4)}" y="{f(y)}" width="8" height="30" rx="4" fill="{kit.SUN}"/>')
        y += 56
    return "".join(out)


def crossing():
    """Grass, pavements, the two roads and their paint; the town around them."""
    (t, b), (l, r) = ROAD_H, ROAD_V
    s = [f'<rect width="1024" height="768" fill="{g("grass")}"/>']
    # A soft pattern of lighter grass patches.
    for (x, y, rx, ry) in [(150, 130, 90, 40), (850, 200, 80, 34), (180, 640, 100, 38), (860, 650, 90, 36),
                           (300, 230, 60, 24), (700, 560, 70, 26)]:
        s.append(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#a6e67f" opacity="0.55"/>')
    # Pavements under the roads, then the roads.
    s.append(f'<rect x="-10" y="{t - 18}" width="1044" height="{b - t + 36}" fill="{g("walk")}" {outline(4)}/>')
    s.append(f'<rect x="{l - 18}" y="-10" width="{r - l + 36}" height="788" fill="{g("walk")}" {outline(4)}/>')
    s.append(f'<rect x="-10" y="{t}" width="1044" height="{b - t}" fill="{g("road")}" {outline(4)}/>')
    s.append(f'<rect x="{l}" y="-10" width="{r - l}" height="788" fill="{g("road_v")}" {outline(4)}/>')
    # The crossing square drawn over both outlines, so the roads meet without seams.
    s.append(f'<rect x="{l + 2}" y="{t + 2}" width="{r - l - 4}" height="{b - t - 4}" fill="#646c7e"/>')
    mid_y, mid_x = (t + b) / 2, (l + r) / 2
    s.append(dashes_h(mid_y, 0, l - 70) + dashes_h(mid_y, r + 70, 1024))
    s.append(dashes_v(mid_x, 0, t - 70) + dashes_v(mid_x, b + 70, 768))
    s.append(zebra_h(l - 38, t, b) + zebra_h(r + 38, t, b) + zebra_v(t - 38, l, r) + zebra_v(b + 38, l, r))
    # Lane arrows show which way each lane drives.
    s.append(arrow(180, LANE_Y[1], 0) + arrow(820, LANE_Y[1], 0) + arrow(200, LANE_Y[2], 180) + arrow(840, LANE_Y[2], 180))
    s.append(arrow(LANE_X[3], 150, 90) + arrow(LANE_X[3], 640, 90) + arrow(LANE_X[4], 170, -90) + arrow(LANE_X[4], 660, -90))
    # The town in the four corners.
    s.append(house(250, 140, g("cream"), g("roofred"), 0.95) + house(110, 200, g("sky"), g("violet"), 0.8))
    s.append(tree(340, 225, 0.8) + tree(40, 260, 0.7))
    s.append(house(880, 210, g("sun"), g("coral"), 0.85) + tree(700, 225, 0.8) + tree(985, 255, 0.6))
    s.append(f'<ellipse cx="200" cy="630" rx="130" ry="58" fill="{g("pond")}" {outline(4)}/>'
             f'<ellipse cx="160" cy="612" rx="40" ry="10" fill="#ffffff" opacity="0.5"/>')
    s.append(tree(360, 570, 0.9) + tree(60, 720, 0.7) + flowers([(320, 690), (380, 720), (110, 540)]))
    s.append(house(820, 600, g("white"), g("water"), 0.95) + tree(690, 560, 0.85) + tree(960, 700, 0.75))
    s.append(flowers([(670, 700), (730, 735), (990, 560), (900, 735)]))
    return "\n    ".join(s)


def sky_town(horizon=470):
    """Sky, sun, clouds, hills and a road along the bottom (cover and end)."""
    s = [f'<rect width="1024" height="768" fill="{g("sky")}"/>',
         kit.sun(920, 110, 46, g("sun_r")), kit.cloud(130, 250, 0.6), kit.cloud(780, 280, 0.55),
         f'<path d="M 0 {horizon - 90} C 180 {horizon - 160} 360 {horizon - 140} 520 {horizon - 100} '
         f'C 700 {horizon - 150} 860 {horizon - 160} 1024 {horizon - 110} L 1024 768 L 0 768 Z" fill="#b8ec95" {outline(4)}/>',
         f'<rect x="-10" y="{horizon}" width="1044" height="320" fill="{g("grass")}" {outline(4)}/>',
         f'<rect x="-10" y="{horizon + 150}" width="1044" height="20" fill="{g("walk")}" {outline(4)}/>',
         f'<rect x="-10" y="{horizon + 170}" width="1044" height="140" fill="{g("road")}" {outline(4)}/>',
         dashes_h(horizon + 240, 20, 1024)]
    s.append(tree(70, horizon + 100, 0.9) + tree(960, horizon + 110, 0.8))
    s.append(house(180, horizon + 70, g("cream"), g("roofred"), 0.8) + house(860, horizon + 80, g("sky"), g("violet"), 0.75))
    return "\n    ".join(s)


# --- cars ----------------------------------------------------------------------------------------
def wheels():
    return "".join(f'<rect x="{f(x - 13)}" y="{f(y - 6)}" width="26" height="12" rx="5" fill="{OUT}"/>'
                   for x in (-36, 36) for y in (-30, 30))


def car_body(kind, wrecked=False):
    """A car from above, facing right, centred on its middle."""
    body, roof, wreck, style = KINDS[kind]
    paint = g(wreck if wrecked else body)
    hl, hw = CAR_L / 2, CAR_W / 2
    s = [f'<rect x="{f(-hl + 4)}" y="{f(-hw + 6)}" width="{CAR_L}" height="{CAR_W}" rx="22" fill="{OUT}" opacity="0.25"/>',
         wheels()]
    if wrecked:
        # Crumpled bonnet: the front edge bent into a zigzag.
        s.append(f'<path d="M {f(-hl + 20)} {f(-hw)} L 34 {f(-hw)} L 42 -20 L 50 -24 L 46 -8 L 56 -2 L 46 8 L 52 22 L 40 22 '
                 f'L 34 {f(hw)} L {f(-hl + 20)} {f(hw)} C {f(-hl - 2)} {f(hw)} {f(-hl - 2)} {f(-hw)} {f(-hl + 20)} {f(-hw)} Z" '
                 f'fill="{paint}" {outline(4)}/>')
    else:
        s.append(round_rect(-hl, -hw, CAR_L, CAR_W, 22, paint, 4))
        s.append(kit.shine(-hl + 14, -hw + 6, CAR_L - 40, 8, 0.4))
    # Lights: yellow at the front, red at the back.
    if not wrecked:
        s.append(f'<ellipse cx="{f(hl - 6)}" cy="-17" rx="5" ry="7" fill="#fff3b0" {outline(2.5)}/>'
                 f'<ellipse cx="{f(hl - 6)}" cy="17" rx="5" ry="7" fill="#fff3b0" {outline(2.5)}/>')
    s.append(f'<rect x="{f(-hl - 1)}" y="-22" width="7" height="10" rx="3" fill="#e84d4d" {outline(2)}/>'
             f'<rect x="{f(-hl - 1)}" y="12" width="7" height="10" rx="3" fill="#e84d4d" {outline(2)}/>')
    # Windscreen, roof and rear window.
    front = 28 if style != "van" else 34
    s.append(f'<path d="M {f(front - 14)} -22 L {front} -18 C {front + 6} -8 {front + 6} 8 {front} 18 L {f(front - 14)} 22 Z" '
             f'fill="{g("glass")}" {outline(3)}/>')
    if style == "van":
        s.append(round_rect(-54, -23, 66, 46, 12, g(roof), 3))
        s.append(f'<path d="M -44 -12 L 2 -12 M -44 0 L 2 0 M -44 12 L 2 12" stroke="{OUT}" stroke-width="2" opacity="0.35"/>')
    else:
        s.append(round_rect(-26, -22, 40, 44, 12, g(roof), 3))
        s.append(f'<path d="M -30 -20 L -40 -17 C -45 -8 -45 8 -40 17 L -30 20 Z" fill="{g("glass")}" {outline(3)}/>')
    if style == "taxi":
        s.append(f'<rect x="-16" y="-9" width="20" height="18" rx="4" fill="#ffffff" {outline(2.5)}/>'
                 f'<rect x="-12" y="-5" width="5" height="5" fill="{OUT}"/><rect x="-7" y="0" width="5" height="5" fill="{OUT}"/>'
                 f'<rect x="-2" y="-5" width="5" height="5" fill="{OUT}"/>')
    if style == "racer":
        s.append(f'<path d="M {f(-hl + 8)} -6 L {f(hl - 10)} -6 M {f(-hl + 8)} 6 L {f(hl - 10)} 6" stroke="#ffffff" '
                 f'stroke-width="5" stroke-linecap="round" opacity="0.9"/>')
        s.append(f'<rect x="{f(-hl - 8)}" y="-26" width="12" height="52" rx="4" fill="{g(body)}" {outline(3)}/>')
    if wrecked:
        s.append(f'<path d="M {front - 8} -14 L {front - 2} -4 L {front - 9} 4 L {front - 3} 14" fill="none" stroke="{OUT}" '
                 f'stroke-width="2.5" stroke-linecap="round"/>')
    # Mirrors.
    s.append(f'<ellipse cx="{front - 12}" cy="{f(-hw - 3)}" rx="6" ry="4" fill="{paint}" {outline(2.5)}/>'
             f'<ellipse cx="{front - 12}" cy="{f(hw + 3)}" rx="6" ry="4" fill="{paint}" {outline(2.5)}/>')
    return "".join(s)


def speed_lines():
    """The speeding animation behind the car: streaks and a flame, looping over 6 frames."""
    streaks = "".join(
        f'<path d="M {x0} {y} L {x0 - ln} {y}" stroke="{OUT}" stroke-width="9" stroke-linecap="round"/>'
        f'<path d="M {x0} {y} L {x0 - ln} {y}" stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>'
        for (x0, y, ln) in [(-72, -20, 40), (-80, 0, 52), (-72, 20, 40)])
    flame = (f'<path d="M -64 -8 C -80 -12 -96 -4 -104 0 C -96 4 -80 12 -64 8 Z" fill="{kit.CORAL}" {outline(3)}/>'
             f'<path d="M -64 -4 C -74 -5 -84 -2 -88 0 C -84 2 -74 5 -64 4 Z" fill="{kit.SUN}"/>')
    return named("st_mc", frame((1, 6), streaks, tween="x:0>-18 a:1>0.35") +
                 frame((1, 3), flame, tween="sx:0.8>1.15") + frame((4, 6), flame, tween="sx:1.15>0.8"), frames=6)


def exhaust():
    """sound_mc: still on frame 1; puffs drift back from the exhaust while the engine runs."""
    puff = f'<circle r="7" fill="{g("smoke")}" stroke="{OUT}" stroke-width="2" opacity="0.9"/>'
    return named("sound_mc", frame(1) + frame((2, 9), puff, tween="x:0>-26 y:0>-6 s:0.6>1.4 a:1>0.1"),
                 x=-CAR_L / 2 - 6, y=18, play="stop", frames=9)


def wreck_smoke():
    puffs = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{g("smoke")}" {outline(2.5)}/>' for (x, y, r) in
                    [(-10, -4, 16), (10, -12, 13), (6, 10, 12)])
    stars = "".join(kit.star(x, y, 9, kit.SUN, width=2.5) for (x, y) in [(-30, -26), (28, 24), (34, -26)])
    return (named(None, frame((1, 12), puffs, tween="s:0.8>1.2 a:1>0.6") + frame((1, 12), stars, tween="r:0>40"),
                  frames=12))


def car(kind):
    hl, hw = CAR_L / 2, CAR_W / 2
    hots = (named("hot1", f'<rect x="0" y="{f(-hw + 3)}" width="{f(hl - 4)}" height="{f(CAR_W - 6)}" fill="#ff0000"/>',
                  visible=False) +
            named("hot2", f'<rect x="{f(-hl + 4)}" y="{f(-hw + 3)}" width="{f(hl - 4)}" height="{f(CAR_W - 6)}" fill="#ff0000"/>',
                  visible=False))
    click = named("click_mc", '<rect x="-78" y="-46" width="156" height="92" rx="30" fill="#ffffff"/>',
                  extra=' opacity="0"')
    return (exhaust() + frame(1, car_body(kind)) + frame(2, car_body(kind) + speed_lines()) +
            frame(3, car_body(kind, True) + wreck_smoke()) + hots + click)


# --- effects -------------------------------------------------------------------------------------
def effect_accelerate():
    rays = "".join(
        f'<path d="M {f(50 * math.cos(a))} {f(50 * math.sin(a))} L {f(78 * math.cos(a))} {f(78 * math.sin(a))}" '
        f'stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>'
        f'<path d="M {f(50 * math.cos(a))} {f(50 * math.sin(a))} L {f(78 * math.cos(a))} {f(78 * math.sin(a))}" '
        f'stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>'
        for a in [i * math.pi / 4 + math.pi / 8 for i in range(8)])
    stars = "".join(kit.star(70 * math.cos(a), 70 * math.sin(a), 12, kit.SUN, width=3)
                    for a in [i * math.pi / 2 for i in range(4)])
    ring = f'<circle r="56" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.8"/>'
    return (frame((1, 14), ring, tween="s:0.5>1.5 a:1>0") + frame((1, 14), rays, tween="s:0.6>1.3 a:1>0") +
            frame((1, 14), stars, tween="r:0>60 s:0.7>1.2 a:1>0"))


def effect_explode():
    burst = kit.star_path(92, 48, 9)
    boom = (f'<path d="{burst}" fill="{g("boom")}" {outline(5)}/>'
            f'<path d="{kit.star_path(52, 28, 9)}" fill="#fff6b0" opacity="0.9"/>')
    puffs = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{g("smoke")}" {outline(3)}/>' for (x, y, r) in
                    [(-70, -30, 26), (66, -40, 22), (-56, 48, 22), (70, 40, 26), (0, -78, 20), (4, 82, 20)])
    stars = "".join(kit.star(x, y, 14, kit.SUN, width=3) for (x, y) in [(-100, -70), (104, -64), (-96, 76), (100, 80)])
    return (frame((1, 8), boom, tween="s:0.3>1.2 r:0>10") + frame((9, 20), boom, tween="s:1.2>1.3 a:1>0 r:10>14") +
            frame((4, 20), puffs, tween="s:0.6>1.3 a:1>0") + frame((1, 20), stars, tween="r:0>90 s:0.5>1.2 a:1>0"))


# --- scenes --------------------------------------------------------------------------------------
def cover():
    cars = (f'<g transform="translate(250 705) scale(1.1)">{car_body(1)}</g>'
            f'<g transform="translate(760 675) scale(1.1) rotate(180)">{car_body(3)}</g>')
    return "\n    ".join([
        sky_town(),
        kit.banner(512, 150, 640, 136, g("sun"), "路口小交警", 88),
        f'<rect x="252" y="236" width="520" height="56" rx="28" fill="#ffffff" opacity="0.8" {outline(3)}/>',
        text("点一点小车，别让它们撞上！", 512, 276, 32, OUT, 500, 48),
        cars,
        kit.button("start_btn", 512, 400, 300, 104, f"{P}_grass", f"{P}_grass_down", f"{P}_grey", "开始", 48),
        kit.button("help_btn", 512, 530, 240, 88, f"{P}_violet", f"{P}_violet_down", f"{P}_grey", "玩法", 40),
    ])


def help_step(x, y, kind, look, label):
    """One picture of the tap cycle: a car in a look, and what it does."""
    inner = car_body(kind)
    if look == "fast":
        inner = (f'<path d="M -70 -18 L -110 -18 M -78 0 L -124 0 M -70 18 L -110 18" stroke="{OUT}" stroke-width="9" '
                 f'stroke-linecap="round"/><path d="M -70 -18 L -110 -18 M -78 0 L -124 0 M -70 18 L -110 18" '
                 f'stroke="#ffffff" stroke-width="5" stroke-linecap="round"/>') + inner
    sign = ""
    if look == "stop":
        sign = (f'<g transform="translate(0 -70)"><path d="M -16 -38 L 16 -38 L 38 -16 L 38 16 L 16 38 L -16 38 L -38 16 L -38 -16 Z" '
                f'fill="#e84d4d" {outline(4)}/>{text("停", 0, 12, 34, "#ffffff", 60, 44)}</g>')
    if look == "go":
        sign = (f'<g transform="translate(0 -70)"><circle r="36" fill="{g("grass_r")}" {outline(4)}/>'
                f'{text("走", 0, 12, 34, "#ffffff", 60, 44)}</g>')
    if look == "drive":
        sign = (f'<g transform="translate(0 -70)"><circle r="36" fill="{g("water_r")}" {outline(4)}/>'
                f'{text("开", 0, 12, 34, "#ffffff", 60, 44)}</g>')
    if look == "fast":
        sign = (f'<g transform="translate(0 -70)"><circle r="36" fill="{g("sun_r")}" {outline(4)}/>'
                f'{text("快", 0, 12, 34, OUT, 60, 44)}</g>')
    return (f'<g transform="translate({x} {y})"><g transform="scale(0.8)">{inner}</g>{sign}'
            f'{text(label, 0, 74, 26, kit.SOFT_BROWN, 150, 36)}</g>')


def finger(x, y):
    """A tapping finger with its little ripple, between two steps."""
    return (f'<g transform="translate({x} {y})">'
            f'<path d="M -30 -4 L 22 -4 M 10 -16 L 26 -4 L 10 8" fill="none" stroke="{OUT}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="M -30 -4 L 22 -4 M 10 -16 L 26 -4 L 10 8" fill="none" stroke="{kit.CORAL}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<g transform="translate(-2 -58)"><circle r="16" fill="none" stroke="#ffffff" stroke-width="4" opacity="0.9"/>'
            f'<path d="M -6 -10 C -6 -18 6 -18 6 -10 L 6 14 L 14 10 C 22 8 24 16 18 22 L 4 38 L -14 38 L -16 8 C -16 2 -8 2 -6 8 Z" '
            f'fill="#ffe0c2" {outline(3)}/></g>'
            f'{text("点", 0, 30, 24, OUT, 50, 34)}</g>')


def help_scene():
    steps = [(170, 370, 1, "drive", "小车开着"), (400, 370, 1, "fast", "变快"), (630, 370, 1, "stop", "停下"),
             (860, 370, 1, "go", "继续走")]
    row = "".join(help_step(*st) for st in steps)
    taps = finger(285, 370) + finger(515, 370) + finger(745, 370)
    arrive = (f'<g transform="translate(300 540)">{kit.panel(-190, -66, 380, 132, g("cream"), 36, 4)}'
              f'<g transform="translate(-100 26) scale(0.55)">{car_body(2)}</g>'
              f'<path d="M -44 26 L 6 26 M -8 12 L 8 26 L -8 40" fill="none" stroke="{OUT}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>'
              f'{kit.star(50, 24, 26, kit.SUN)}{text("+100", 120, 36, 28, OUT, 90, 36)}'
              f'{text("开到路口另一边就得分", 0, -12, 24, kit.SOFT_BROWN, 360, 32)}</g>')
    crash = (f'<g transform="translate(724 540)">{kit.panel(-190, -66, 380, 132, g("cream"), 36, 4)}'
             f'<g transform="translate(-50 30) scale(0.5)">{car_body(3, True)}</g>'
             f'<g transform="translate(30 30) scale(0.5) rotate(90)">{car_body(4, True)}</g>'
             f'<g transform="translate(-8 28) scale(0.36)"><path d="{kit.star_path(92, 48, 9)}" fill="{g("boom")}" {outline(6)}/></g>'
             f'{text("两车相撞，游戏结束", 0, -12, 24, kit.SOFT_BROWN, 360, 32)}</g>')
    return "\n    ".join([
        crossing(),
        f'<rect width="1024" height="768" fill="#ffffff" opacity="0.35"/>',
        kit.panel(60, 130, 904, 500, g("white")),
        kit.banner(512, 128, 360, 96, g("sun"), "怎么玩", 54),
        text("点小车：变快 → 停下 → 继续走，别让小车撞在一起！", 512, 222, 26, OUT, 840, 36),
        row, taps, arrive, crash,
        kit.button("back_btn", 512, 690, 240, 88, f"{P}_coral", f"{P}_coral_down", f"{P}_grey", "返回", 40),
    ])


def game_scene():
    markers = "".join(named(f"c{i + 1}", "", x, y) for i, (x, y) in enumerate(MARKERS))
    plaque = (f'<g transform="translate(840 62)">{kit.panel(-150, -36, 300, 72, g("cream"), 36, 4)}'
              f'<rect x="-144" y="-30" width="96" height="60" rx="30" fill="{g("violet")}" {outline(3)}/>'
              f'{text("得分", -96, 10, 28, "#ffffff", 88, 40)}</g>')
    return "\n    ".join([
        crossing(),
        named("containerCar", ""),
        plaque,
        named("score_mc", "", 895, 60),
        markers,
    ])


def end_scene():
    board = (f'<g transform="translate(512 290)">{kit.panel(-260, -160, 520, 300, g("cream"), 48, 5)}'
             f'<rect x="-170" y="-196" width="340" height="80" rx="40" fill="{g("coral")}" {outline(4)}/>'
             f'{text("本局得分", 0, -142, 42, "#ffffff", 320, 56)}'
             f'{kit.star(-200, -40, 30, g("sun"), rotate=-12)}{kit.star(200, -40, 30, g("sun"), rotate=12)}'
             f'{text("真棒！再来一局吧", 0, 100, 30, kit.SOFT_BROWN, 440, 42)}</g>')
    cars = (f'<g transform="translate(170 705) scale(1.05)">{car_body(2)}</g>'
            f'<g transform="translate(860 675) scale(1.05) rotate(180)">{car_body(4)}</g>')
    return "\n    ".join([
        sky_town(),
        board,
        named("score_mc", "", 512, 290),
        cars,
        kit.button("cover_btn", 512, 540, 320, 104, f"{P}_water", f"{P}_water_down", f"{P}_grey", "回到首页", 44),
    ])


# --- main ----------------------------------------------------------------------------------------
def module():
    m = kit.Module("zoomra", comment="The traffic cars game.")
    m.add_defs(kit.standard_defs(P), EXTRA_DEFS)
    m.symbol("zoomra.scene_cover", cover())
    m.symbol("zoomra.scene_help", help_scene())
    m.symbol("zoomra.scene_game", game_scene())
    m.symbol("zoomra.scene_end", end_scene())
    for k in KINDS:
        m.symbol(f"zoomra.car{k}", car(k), frames=3, preview=(120 + 170 * (k - 1), 860))
    m.symbol("zoomra.effect_accelerate", effect_accelerate(), frames=14, preview=(820, 860))
    m.symbol("zoomra.effect_explode", effect_explode(), frames=20, preview=(960, 860))
    return m


if __name__ == "__main__":
    kit.main_write(module, "zoomra.svg")
