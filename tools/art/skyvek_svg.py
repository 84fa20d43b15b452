#!/usr/bin/env python3
"""Writes assets/art/skyvek.svg: the plane shooter's art (cover, help, battle and end scenes, the
player's plane Tibo, four enemy planes, the boss with its beam, bullets, pick-ups, clouds,
explosions, the add effects and the digit clip). Run: python3 skyvek_svg.py OUT.svg

Every craft is drawn facing its flight (the player right, the enemies left) and never rotated:
motion is position, scale and alpha only, so the compositor draws it with plain copies. A craft's
origin is its middle; its muzzle is the `bulletPoint` child; `hot` is a hidden rectangle a little
inside the drawn body, so a touch needs a real overlap.
"""
import math

import kit
from kit import OUT, f, outline, named, frame, text, use, round_rect, shine, star_path
from gamebase_svg import DIGITS

P = "sv"


def g(name):
    return f"url(#{P}_{name})"


EXTRA_DEFS = [
    kit.lin(f"{P}_sky_top", "#6cc8ff", "#c9efff"),
    kit.lin(f"{P}_tibo", "#ffb36b", "#ff7a2f"),
    kit.lin(f"{P}_wing", "#ffe27a", "#ffbf2e"),
    kit.lin(f"{P}_e1", "#a6e67f", "#58b23a"),
    kit.lin(f"{P}_e2", "#c9b6ff", "#7c5ce6"),
    kit.lin(f"{P}_e3", "#ffa287", "#e0533a"),
    kit.lin(f"{P}_e4", "#7fc3ff", "#2a6fd0"),
    kit.lin(f"{P}_boss", "#9aa6ff", "#4b4fc2"),
    kit.lin(f"{P}_boss_hurt", "#ffb0b0", "#e05656"),
    kit.lin(f"{P}_beam", "#fff7c2", "#ffcf3a", 0, 1),
    kit.lin(f"{P}_hp", "#ff8fa0", "#f0465e"),
    kit.lin(f"{P}_hill", "#a6e67f", "#6fbf4c"),
    kit.lin(f"{P}_hill2", "#c2f0a3", "#8fd36a"),
    kit.rad(f"{P}_glow", "#ffffff", "#ffd84a"),
    kit.rad(f"{P}_fire", "#fff3b0", "#ff7a2f"),
    kit.rad(f"{P}_puff", "#ffffff", "#d8d0c8"),
]


def hidden_box(name, x, y, w, h):
    """A named hit box, present for hit tests but never drawn."""
    return (f'<g kv:name="{name}" kv:visible="false"><rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" '
            f'fill="#ff00ff"/></g>')


def point(name, x, y):
    return f'<g kv:name="{name}" transform="translate({f(x)} {f(y)})"></g>'


def bar(name, x, y, w, h, frames, paint, back="#ffffff"):
    """A health bar clip: frame 1 full, the last frame empty (a clock showing the share lost)."""
    inner = []
    for k in range(1, frames + 1):
        share = (frames - k) / (frames - 1)
        fw = (w - 6) * share
        body = (f'<rect x="{f(-w / 2 + 3)}" y="{f(-h / 2 + 3)}" width="{f(fw)}" height="{f(h - 6)}" rx="{f((h - 6) / 2)}" '
                f'fill="{paint}"/>' if fw > 0.5 else "")
        inner.append(frame(k, body))
    return named(name, f'<rect x="{f(-w / 2)}" y="{f(-h / 2)}" width="{f(w)}" height="{f(h)}" rx="{f(h / 2)}" fill="{back}" '
                 f'{outline(3)}/>' + "".join(inner), x, y, play="stop", frames=frames)


# --- the player's plane ------------------------------------------------------------------------
def tibo_body():
    """Tibo: a round orange plane with a smiling pilot in goggles, nose to the right."""
    return (
        # tail fin and back wing
        f'<path d="M -62 -8 L -78 -40 C -80 -46 -70 -48 -64 -44 L -40 -14 Z" fill="{g("wing")}" {outline(4)}/>'
        f'<path d="M -10 4 L -34 40 C -38 46 -24 50 -18 46 L 18 8 Z" fill="{g("wing")}" {outline(4)}/>'
        # body
        f'<path d="M -66 -4 C -66 -28 -20 -30 20 -28 C 52 -26 66 -12 66 4 C 66 20 50 28 20 28 C -20 30 -66 22 -66 -4 Z" '
        f'fill="{g("tibo")}" {outline(4)}/>'
        f'<path d="M -44 -16 C -20 -22 20 -22 44 -14" fill="none" stroke="#ffffff" stroke-width="6" stroke-linecap="round" opacity="0.45"/>'
        # front wing
        f'<path d="M -8 6 L -30 -2 C -40 -4 -40 8 -30 12 L 22 20 C 30 20 30 10 22 8 Z" fill="{g("wing")}" {outline(3.5)}/>'
        # nose cone
        f'<path d="M 58 -14 C 70 -12 74 -4 74 4 C 74 12 70 18 58 20 Z" fill="#ffffff" {outline(3.5)}/>'
        # pilot
        f'<circle cx="6" cy="-32" r="20" fill="#ffe0c2" {outline(4)}/>'
        f'<path d="M -14 -36 C -12 -58 24 -58 26 -36 Z" fill="{g("water")}" {outline(3.5)}/>'
        f'<rect x="-6" y="-42" width="28" height="12" rx="6" fill="#bfe8ff" {outline(3)}/>'
        f'<circle cx="2" cy="-36" r="3" fill="#ffffff"/><circle cx="16" cy="-36" r="3" fill="#ffffff"/>'
        f'<path d="M 2 -24 C 6 -19 14 -19 18 -24" fill="none" stroke="{OUT}" stroke-width="3" stroke-linecap="round"/>'
        f'<ellipse cx="-4" cy="-26" rx="4" ry="2.5" fill="#ff9c9c" opacity="0.8"/>'
        f'<path d="M -14 -34 C -30 -34 -38 -28 -46 -22" fill="none" stroke="{kit.CORAL}" stroke-width="6" stroke-linecap="round"/>'
        # windows
        f'<circle cx="-34" cy="2" r="6" fill="#bfe8ff" {outline(3)}/><circle cx="-16" cy="2" r="6" fill="#bfe8ff" {outline(3)}/>'
    )


def propeller(x, y, h):
    """A propeller seen edge-on: three frames of blade positions, looping (no rotation)."""
    frames = []
    for k, (a, b) in enumerate([(-h, h), (-h * 0.55, h * 0.55), (-h * 0.2, h * 0.2)]):
        frames.append(frame(k + 1, f'<rect x="-4" y="{f(a)}" width="8" height="{f(b - a)}" rx="4" fill="#ffffff" '
                                   f'{outline(3)}/>'))
    return named(None, "".join(frames) + f'<circle r="6" fill="{kit.SUN}" {outline(3)}/>', x, y, frames=3)


def tibo():
    hurt = [frame(1)]
    for k in range(2, 13):
        if k % 2 == 0:
            hurt.append(frame(k, f'<path d="M -66 -4 C -66 -28 -20 -30 20 -28 C 52 -26 66 -12 66 4 C 66 20 50 28 20 28 '
                                 f'C -20 30 -66 22 -66 -4 Z" fill="#ff3b3b" opacity="0.45"/>'
                                 + kit.star(-10, -62, 9, kit.SUN, width=2.5) + kit.star(24, -64, 7, kit.SUN, width=2.5)))
        else:
            hurt.append(frame(k, kit.star(-4, -66, 8, kit.SUN, width=2.5) + kit.star(30, -58, 9, kit.SUN, width=2.5)))
    return (tibo_body() + propeller(78, 4, 26) +
            named("st_mc", "".join(hurt), play="stop", frames=12) +
            hidden_box("hot", -54, -26, 112, 50) + point("bulletPoint", 80, 6))


# --- enemies -----------------------------------------------------------------------------------
def enemy_body(paint, w, h, face="grump"):
    """A round enemy plane facing left: body, a wing, a tail, angry-but-cute eyes."""
    hw, hh = w / 2, h / 2
    eyes = (f'<ellipse cx="{f(-hw * 0.42)}" cy="{f(-hh * 0.18)}" rx="6" ry="7" fill="#ffffff" {outline(2.5)}/>'
            f'<ellipse cx="{f(-hw * 0.12)}" cy="{f(-hh * 0.18)}" rx="6" ry="7" fill="#ffffff" {outline(2.5)}/>'
            f'<circle cx="{f(-hw * 0.45)}" cy="{f(-hh * 0.14)}" r="3" fill="{OUT}"/>'
            f'<circle cx="{f(-hw * 0.15)}" cy="{f(-hh * 0.14)}" r="3" fill="{OUT}"/>'
            f'<path d="M {f(-hw * 0.56)} {f(-hh * 0.46)} L {f(-hw * 0.32)} {f(-hh * 0.34)} M {f(-hw * 0.0)} {f(-hh * 0.46)} '
            f'L {f(-hw * 0.22)} {f(-hh * 0.34)}" stroke="{OUT}" stroke-width="3" stroke-linecap="round"/>'
            f'<path d="M {f(-hw * 0.42)} {f(hh * 0.32)} C {f(-hw * 0.34)} {f(hh * 0.22)} {f(-hw * 0.2)} {f(hh * 0.22)} '
            f'{f(-hw * 0.12)} {f(hh * 0.32)}" fill="none" stroke="{OUT}" stroke-width="3" stroke-linecap="round"/>')
    return (f'<path d="M {f(hw * 0.55)} {f(-hh * 0.2)} L {f(hw * 0.95)} {f(-hh * 1.25)} C {f(hw)} {f(-hh * 1.4)} {f(hw * 1.18)} '
            f'{f(-hh * 1.3)} {f(hw * 1.12)} {f(-hh * 1.1)} L {f(hw * 1.02)} {f(hh * 0.1)} Z" fill="{paint}" {outline(3.5)}/>'
            f'<ellipse rx="{f(hw)}" ry="{f(hh)}" fill="{paint}" {outline(4)}/>'
            f'<path d="M {f(-hw * 0.6)} {f(-hh * 0.6)} C {f(-hw * 0.2)} {f(-hh * 0.85)} {f(hw * 0.3)} {f(-hh * 0.85)} '
            f'{f(hw * 0.65)} {f(-hh * 0.55)}" fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity="0.45"/>'
            f'<path d="M {f(-hw * 0.1)} {f(hh * 0.3)} L {f(hw * 0.45)} {f(hh * 1.15)} C {f(hw * 0.52)} {f(hh * 1.3)} '
            f'{f(hw * 0.72)} {f(hh * 1.25)} {f(hw * 0.68)} {f(hh * 1.05)} L {f(hw * 0.45)} {f(hh * 0.3)} Z" fill="{paint}" {outline(3.5)}/>'
            + eyes)


ENEMIES = {
    1: dict(paint="e1", w=96, h=56),
    2: dict(paint="e2", w=108, h=62),
    3: dict(paint="e3", w=120, h=68),
    4: dict(paint="e4", w=136, h=76),
}


def enemy(i):
    e = ENEMIES[i]
    w, h = e["w"], e["h"]
    body = enemy_body(g(e["paint"]), w, h)
    extra = ""
    if i >= 3:  # gun pods under the bigger ones
        extra = (f'<rect x="{f(-w * 0.32)}" y="{f(h * 0.34)}" width="{f(w * 0.36)}" height="12" rx="6" fill="#7a7f8a" {outline(3)}/>')
    if i == 4:
        extra += kit.star(w * 0.18, -h * 0.05, 10, kit.SUN, width=2.5)
    # st_mc: the propeller in front, three blade positions looping.
    blades = "".join(frame(k + 1, f'<rect x="-4" y="{f(-a)}" width="8" height="{f(2 * a)}" rx="4" fill="#ffffff" {outline(3)}/>')
                     for k, a in enumerate([h * 0.45, h * 0.25, h * 0.08]))
    st = named("st_mc", blades + f'<circle r="6" fill="{kit.SUN}" {outline(3)}/>', -w / 2 - 8, 2, frames=3)
    life = bar("life", 0, -h / 2 - 22, w * 0.8, 14, 11, g("hp"))
    return (body + extra + st + life + hidden_box("hot", -w / 2 + 8, -h / 2 + 8, w - 16, h - 16) +
            point("bulletPoint", -w / 2 - 14, 6))


# --- the boss ----------------------------------------------------------------------------------
def boss_body(paint, hurt=False):
    face = ('<path d="M -70 -30 L -52 -22 M -34 -30 L -52 -22" stroke="#3b2a1a" stroke-width="4" stroke-linecap="round"/>'
            if hurt else
            '<path d="M -74 -38 L -54 -28 M -30 -38 L -50 -28" stroke="#3b2a1a" stroke-width="5" stroke-linecap="round"/>')
    eyes = ('<path d="M -72 -18 L -62 -8 M -62 -18 L -72 -8 M -42 -18 L -32 -8 M -32 -18 L -42 -8" stroke="#3b2a1a" '
            'stroke-width="4" stroke-linecap="round"/>' if hurt else
            f'<ellipse cx="-66" cy="-14" rx="9" ry="11" fill="#ffffff" {outline(3)}/><ellipse cx="-38" cy="-14" rx="9" ry="11" '
            f'fill="#ffffff" {outline(3)}/><circle cx="-69" cy="-11" r="4.5" fill="{OUT}"/><circle cx="-41" cy="-11" r="4.5" fill="{OUT}"/>')
    mouth = (f'<ellipse cx="-52" cy="22" rx="12" ry="9" fill="{OUT}"/>' if hurt else
             f'<path d="M -72 22 L -32 22" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>'
             f'<path d="M -66 22 L -62 28 L -58 22 M -48 22 L -44 28 L -40 22" fill="#ffffff" {outline(2)}/>')
    return (f'<path d="M 44 -40 L 80 -110 C 84 -118 100 -118 100 -106 L 92 -30 Z" fill="{paint}" {outline(4)}/>'
            f'<path d="M 20 40 L 70 118 C 74 126 92 124 90 112 L 74 34 Z" fill="{paint}" {outline(4)}/>'
            f'<path d="M -110 0 C -110 -56 -40 -70 30 -66 C 80 -62 96 -34 96 0 C 96 36 80 62 30 66 C -40 70 -110 56 -110 0 Z" '
            f'fill="{paint}" {outline(5)}/>'
            f'<path d="M -80 -44 C -30 -60 30 -60 76 -40" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round" opacity="0.4"/>'
            f'<path d="M -30 -70 L -20 -96 L -6 -72 L 8 -100 L 20 -70 Z" fill="{kit.SUN}" {outline(3.5)}/>'
            f'<rect x="10" y="-10" width="70" height="30" rx="15" fill="#ffffff" opacity="0.25"/>'
            + face + eyes + mouth +
            f'<rect x="-100" y="34" width="64" height="22" rx="11" fill="#7a7f8a" {outline(3.5)}/>')


def boss_skill():
    """The beam: frames 1 idle (nothing), 2-23 a growing charge at the muzzle, 24-37 the beam
    across the screen (harmful), 38-40 fading out; 40 frames in all."""
    parts = [frame(1)]
    orb = (f'<circle r="30" fill="{g("glow")}" opacity="0.6"/><circle r="18" fill="{g("glow")}" {outline(3)}/>'
           f'<circle cx="-5" cy="-6" r="5" fill="#ffffff"/>')
    parts.append(f'<g kv:frame="2-23" kv:tween="s:0.2>1.3">{orb}</g>')
    sparks = "".join(f'<circle cx="{f(36 * math.cos(a))}" cy="{f(36 * math.sin(a))}" r="4" fill="{kit.SUN}" {outline(2)}/>'
                     for a in [i * math.pi / 3 for i in range(6)])
    parts.append(f'<g kv:frame="12-23" kv:tween="a:0>1">{sparks}</g>')
    beam = (f'<rect x="-1000" y="-34" width="1010" height="68" rx="34" fill="{g("beam")}" {outline(4)}/>'
            f'<rect x="-990" y="-12" width="990" height="24" rx="12" fill="#ffffff"/>'
            f'<circle r="34" fill="{g("glow")}" {outline(4)}/>')
    parts.append(frame((24, 30), beam))
    parts.append(frame((31, 37), beam + f'<rect x="-990" y="-22" width="990" height="8" rx="4" fill="#ffffff" opacity="0.7"/>'))
    parts.append(f'<g kv:frame="38-40" kv:tween="a:0.6>0">{beam}</g>')
    return named("skill", "".join(parts), -118, 44, play="stop", frames=40)


def boss():
    blades = "".join(frame(k + 1, f'<rect x="-5" y="{f(-a)}" width="10" height="{f(2 * a)}" rx="5" fill="#ffffff" {outline(3)}/>')
                     for k, a in enumerate([40, 22, 8, 22]))
    st = named("st_mc", blades + f'<circle r="8" fill="{kit.SUN}" {outline(3)}/>', 102, 0, frames=4)
    return (frame(1, boss_body(g("boss"))) + frame(2, boss_body(g("boss_hurt"), True)) + st +
            bar("life", 0, -124, 170, 18, 16, g("hp")) + hidden_box("hot", -96, -52, 200, 104) + boss_skill())


# --- bullets, pick-ups, clouds, effects ---------------------------------------------------------
def bullets(m):
    m.symbol("skyvek.bullet0", f'<rect x="-16" y="-7" width="32" height="14" rx="7" fill="{g("sun")}" {outline(3)}/>'
                               f'<rect x="-8" y="-4" width="16" height="4" rx="2" fill="#ffffff" opacity="0.7"/>',
             preview=(60, 700))
    m.symbol("skyvek.bullet1", f'<circle r="10" fill="{g("grass_r")}" {outline(3)}/><circle cx="-3" cy="-3" r="3" fill="#ffffff"/>',
             preview=(110, 700))
    m.symbol("skyvek.bullet2", f'<circle r="11" fill="{g("violet_r")}" {outline(3)}/><circle cx="-3" cy="-4" r="3" fill="#ffffff"/>',
             preview=(150, 700))
    m.symbol("skyvek.bullet3", f'<path d="{star_path(15, 8, 6)}" fill="{g("coral_r")}" {outline(3)}/>'
                               f'<circle r="4" fill="#ffffff"/>', preview=(190, 700))


def heart(x, y, s, paint):
    return (f'<path d="M 0 14 C -26 -2 -22 -22 -10 -22 C -4 -22 0 -16 0 -12 C 0 -16 4 -22 10 -22 C 22 -22 26 -2 0 14 Z" '
            f'transform="translate({f(x)} {f(y)}) scale({f(s)})" fill="{paint}" {outline(3.5 / s)}/>')


def clock_icon(x, y, s):
    return (f'<g transform="translate({f(x)} {f(y)}) scale({f(s)})"><rect x="-5" y="-24" width="10" height="8" rx="3" '
            f'fill="{g("coral")}" {outline(3)}/><circle r="17" fill="#ffffff" {outline(3.5)}/>'
            f'<path d="M 0 -10 L 0 0 L 8 5" fill="none" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/></g>')


def tool(icon):
    bub = (f'<circle r="34" fill="#ffffff" fill-opacity="0.35" stroke="#ffffff" stroke-width="4"/>'
           f'<circle r="34" fill="none" stroke="{OUT}" stroke-width="2.5" opacity="0.5"/>'
           f'<ellipse cx="-12" cy="-16" rx="9" ry="5" fill="#ffffff" opacity="0.85"/>')
    return (f'<g kv:frame="1-12" kv:tween="y:0>-6">{icon}{bub}</g><g kv:frame="13-24" kv:tween="y:-6>0">{icon}{bub}</g>'
            + hidden_box("hot", -30, -30, 60, 60))


def explosion(big):
    r = 60 if big else 44
    puffs = "".join(f'<circle cx="{f(r * 0.7 * math.cos(a))}" cy="{f(r * 0.7 * math.sin(a))}" r="{f(r * 0.38)}" '
                    f'fill="{g("puff")}" {outline(3)}/>' for a in [i * math.pi / 3 + 0.3 for i in range(6)])
    burst = f'<path d="{star_path(r, r * 0.5, 8)}" fill="{g("fire")}" {outline(4)}/><circle r="{f(r * 0.35)}" fill="#fff7c2"/>'
    stars = "".join(kit.star(r * 1.1 * math.cos(a), r * 1.1 * math.sin(a), 9, kit.SUN, width=2.5)
                    for a in [i * math.pi / 2 + 0.8 for i in range(4)])
    return (f'<g kv:frame="1-6" kv:tween="s:0.3>1.1">{burst}</g>'
            f'<g kv:frame="7-14" kv:tween="s:1.1>0.9 a:1>0">{burst}</g>'
            f'<g kv:frame="4-14" kv:tween="s:0.7>1.3 a:1>0">{puffs}</g>'
            f'<g kv:frame="5-14" kv:tween="y:0>-16 a:1>0">{stars}</g>')


def add_effect(icon):
    sign = (f'<g kv:name="sign" kv:play="stop" transform="translate(-8 0)">'
            f'<g kv:frame="1">{kit.double_stroke(DIGITS["plus"], kit.GRASS, 12, 6.5)}</g>'
            f'<g kv:frame="2">{kit.double_stroke(DIGITS["minus"], kit.CORAL, 12, 6.5)}</g></g>')
    return icon + sign + '<g kv:name="score_mc" transform="translate(22 0)"></g>'


def digits(m):
    inner = "".join(frame(k, kit.double_stroke(DIGITS[str(k % 10)], g("sun"), 12, 6.5)) for k in range(1, 11))
    m.symbol("skyvek.num", inner, frames=10, preview=(600, 700))


# --- scenes ------------------------------------------------------------------------------------
def sky(hills=True):
    s = (f'<rect x="-80" y="-80" width="1184" height="928" fill="{g("sky_top")}"/>'
         # Low enough that its rays stay below the score pill (which ends at y 90).
         + kit.sun(948, 176, 40, g("sun_r")))
    for x, y, sc in [(120, 150, 0.8), (420, 90, 0.6), (700, 220, 0.7)]:
        s += f'<g opacity="0.6">{kit.cloud(x, y, sc)}</g>'
    if hills:
        s += (f'<path d="M -80 700 C 100 640 260 650 420 690 C 600 630 820 640 1104 680 L 1104 848 L -80 848 Z" '
              f'fill="{g("hill2")}" {outline(4)}/>'
              f'<path d="M -80 740 C 160 700 320 720 520 748 C 720 710 900 720 1104 736 L 1104 848 L -80 848 Z" '
              f'fill="{g("hill")}" {outline(4)}/>')
    return s


def hud():
    hp = (f'<g transform="translate(150 22)">' + round_rect(0, 0, 300, 60, 30, g("cream"), 4) +
          heart(36, 32, 1.1, g("hp")) + '</g>' + bar("hp", 320, 52, 220, 28, 21, g("hp"), "#fbe7e7"))
    timer_frames = []
    r = 24
    for k in range(1, 21):
        share = (k - 1) / 19
        if share <= 0:
            wedge = ""
        elif share >= 1:
            wedge = f'<circle r="{r}" fill="{g("coral")}"/>'
        else:
            a = share * 2 * math.pi
            large = 1 if share > 0.5 else 0
            wedge = (f'<path d="M 0 0 L 0 {-r} A {r} {r} 0 {large} 1 {r * math.sin(a):.2f} {-r * math.cos(a):.2f} Z" '
                     f'fill="{g("coral")}"/>')
        timer_frames.append(frame(k, wedge))
    timer = named("timer", f'<rect x="-8" y="-44" width="16" height="12" rx="4" fill="{g("coral")}" {outline(3)}/>'
                  f'<circle r="{r + 8}" fill="{g("cream")}" {outline(4)}/><circle r="{r}" fill="#ffffff"/>'
                  + "".join(timer_frames) + f'<circle r="{r}" fill="none" stroke="{OUT}" stroke-width="3"/>'
                  f'<circle r="5" fill="{OUT}"/>', 520, 52, play="stop", frames=20)
    # Taller than the health pill: the score's digits stand 1.2 times their size.
    score = (f'<g transform="translate(620 14)">' + round_rect(0, 0, 270, 76, 38, g("cream"), 4) +
             kit.star(36, 38, 20, kit.SUN, width=3) + '</g>' + named("score_mc", "", 760, 52))
    return hp + timer + score


def scene_game(m):
    body = [sky(),
            named("containerCloud", ""),
            # the flight area: the clip's origin is its top-left corner
            f'<g kv:name="range" kv:visible="false" transform="translate(40 130)"><rect width="520" height="570" fill="#ff00ff"/></g>',
            named("containerPlane", ""),
            named("tibo", tibo(), 150, 420),
            named("containerBullet", ""),
            hud()]
    m.symbol("skyvek.scene_game", body)


def scene_cover(m):
    body = [sky(),
            kit.banner(512, 150, 640, 130, g("sun"), "飞机大冒险", 80),
            f'<g transform="translate(300 360) scale(1.7)">{tibo_body()}</g>',
            f'<g transform="translate(640 300) scale(1.05)">{enemy_body(g("e2"), 108, 62)}</g>',
            f'<g transform="translate(800 420) scale(0.9)">{enemy_body(g("e1"), 96, 56)}</g>',
            f'<g transform="translate(500 356)">' + "".join(
                f'<rect x="{20 + 56 * i}" y="-7" width="32" height="14" rx="7" fill="{g("sun")}" {outline(3)}/>' for i in range(2)) + '</g>',
            kit.button("start_btn", 400, 600, 280, 110, f"{P}_grass", f"{P}_grass_down", f"{P}_grey", "开始", 50),
            kit.button("help_btn", 700, 600, 220, 110, f"{P}_water", f"{P}_water_down", f"{P}_grey", "玩法", 46)]
    m.symbol("skyvek.scene_cover", body, preview=(1100, 0))


def scene_help(m):
    card = lambda x, title, art: (
        f'<g transform="translate({x} 380)">' + kit.panel(-150, -170, 300, 340, g("cream"), 36) + art +
        text(title, 0, 134, 30, OUT, 280, 44) + '</g>')
    drag = (f'<g transform="translate(0 -60) scale(0.9)">{tibo_body()}</g>'
            f'<path d="M 40 4 C 70 14 80 34 80 60" fill="none" stroke="{kit.CORAL}" stroke-width="6" stroke-dasharray="10 10" stroke-linecap="round"/>'
            f'<g transform="translate(82 62)"><path d="M -10 -30 C -10 -40 6 -40 6 -30 L 6 0 L 22 0 C 30 0 32 8 30 14 L 22 40 L -18 40 '
            f'L -28 8 C -30 0 -20 -4 -12 4 Z" fill="#ffe0c2" {outline(3.5)}/></g>')
    dodge = (f'<g transform="translate(40 -30) scale(0.9)">{enemy_body(g("e3"), 120, 68)}</g>'
             f'<g transform="translate(-60 20)"><circle r="11" fill="{g("coral_r")}" {outline(3)}/></g>'
             f'<g transform="translate(-100 20)"><circle r="11" fill="{g("coral_r")}" {outline(3)}/></g>'
             + kit.star(-90, 80, 22, kit.SUN) + kit.star(-30, 90, 16, kit.SUN) + kit.star(80, 70, 18, kit.SUN))
    pick = (heart(-55, -30, 2.2, g("hp")) + clock_icon(55, -30, 2.2) +
            text("+20", -55, 60, 34, "#e0533a", 100, 44) + text("+10", 55, 60, 34, kit.WATER, 100, 44))
    body = [sky(),
            kit.banner(512, 100, 460, 100, g("sun"), "怎么玩", 56),
            card(190, "拖动小飞机", drag),
            card(512, "打敌机，躲子弹", dodge),
            card(834, "吃道具回血加时", pick),
            kit.button("back_btn", 512, 660, 260, 100, f"{P}_coral", f"{P}_coral_down", f"{P}_grey", "返回", 46)]
    m.symbol("skyvek.scene_help", body, preview=(2200, 0))


def scene_end(m):
    win = (f'<g transform="scale(1.3)">{tibo_body()}</g>' + kit.star(-110, -60, 22, kit.SUN) + kit.star(110, -70, 26, kit.SUN)
           + kit.star(130, 30, 16, kit.SUN))
    lose = (f'<g transform="translate(0 20) scale(1.3)">{tibo_body()}</g>'
            f'<circle cx="-70" cy="-40" r="20" fill="{g("puff")}" {outline(3)}/><circle cx="-96" cy="-64" r="14" fill="{g("puff")}" {outline(3)}/>'
            + kit.star(20, -90, 12, kit.SUN, width=2.5) + kit.star(50, -96, 10, kit.SUN, width=2.5))
    result = named("result_mc", frame(1, win) + frame(2, lose), 800, 420, play="stop", frames=2)
    body = [sky(),
            f'<g transform="translate(400 330)">' + kit.panel(-250, -170, 500, 310, g("cream"), 48) +
            f'<g transform="translate(0 -172)">{round_rect(-170, -40, 340, 80, 40, g("coral"), 4)}'
            + text("本局得分", 0, 15, 42, "#ffffff", 320, 56) + '</g>' +
            kit.star(-200, -60, 30, kit.SUN) + kit.star(200, -60, 30, kit.SUN) + '</g>',
            named("score_mc", "", 400, 330),
            result,
            kit.button("cover_btn", 400, 610, 320, 110, f"{P}_water", f"{P}_water_down", f"{P}_grey", "回到首页", 46)]
    m.symbol("skyvek.scene_end", body, preview=(3300, 0))


def build():
    m = kit.Module("skyvek", comment="The plane shooter.")
    m.add_defs(kit.standard_defs(P), EXTRA_DEFS)
    scene_game(m)
    scene_cover(m)
    scene_help(m)
    scene_end(m)
    for i in range(1, 5):
        m.symbol(f"skyvek.enermy{i}", enemy(i), preview=(100 + 160 * i, 900))
    m.symbol("skyvek.boss", boss(), frames=2, preview=(900, 900))
    bullets(m)
    m.symbol("skyvek.tool1", tool(heart(0, 4, 1.3, g("hp"))), frames=24, preview=(300, 1100))
    m.symbol("skyvek.tool2", tool(clock_icon(0, 2, 1.1)), frames=24, preview=(400, 1100))
    m.symbol("skyvek.cloud", kit.cloud(0, 0, 1.4), preview=(550, 1100))
    m.symbol("skyvek.explode0", explosion(True), frames=16, preview=(700, 1100))
    m.symbol("skyvek.explode1", explosion(False), frames=16, preview=(850, 1100))
    m.symbol("skyvek.effect_add_hp", add_effect(heart(-46, 0, 1.2, g("hp"))), preview=(1000, 1100))
    m.symbol("skyvek.effect_add_time", add_effect(clock_icon(-46, 0, 1.0)), preview=(1150, 1100))
    digits(m)
    return m


if __name__ == "__main__":
    kit.main_write(build, "skyvek.svg")
