#!/usr/bin/env python3
"""Writes assets/art/shell.svg: the shell's own art. The start movie, the settings box with its two
menu buttons, its close button and the player's music and effects switches, and the floating tip.
Origins are centres. Run it again after changing a shape: python3 shell_svg.py OUT.svg
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import OUT, SUN, GRASS, f  # noqa: E402


def user_lin(id_, y1, y2, top, bottom):
    return (f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" x1="0" y1="{y1}" x2="0" y2="{y2}">\n'
            f'      <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>\n'
            f'    </linearGradient>')


def user_rad(id_, cx, cy, r, inner, outer):
    return (f'<radialGradient id="{id_}" gradientUnits="userSpaceOnUse" cx="{cx}" cy="{cy}" r="{r}">\n'
            f'      <stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"/>\n'
            f'    </radialGradient>')


DEFS = [
    user_lin("sh_sky", -300, 300, "#8fd3ff", "#dff3ff"),
    user_lin("sh_grass", 90, 296, "#a6e67c", "#7ccf5a"),
    user_rad("sh_sun", 310, -212, 84, "#fff1a8", "#ffcc33"),
    user_lin("sh_panel", -210, 210, "#fffaf0", "#ffe9c2"),
    user_lin("sh_banner", -70, 60, "#ffe27a", "#ffcc33"),
    user_lin("sh_banner_box", -236, -152, "#ffe27a", "#ffcc33"),
    user_lin("sh_violet", -100, 100, "#b9a3ff", "#9b7bff"),
    user_lin("sh_violet_down", -94, 100, "#8a69f0", "#7d5ce6"),
    user_lin("sh_water", -100, 100, "#6cc4ff", "#2a9df4"),
    user_lin("sh_water_down", -94, 100, "#2a8fe0", "#1f82d1"),
    user_lin("sh_grey", -100, 100, "#e2ddd8", "#c4bdb5"),
    user_lin("sh_grey_round", -40, 40, "#e2ddd8", "#c4bdb5"),
    user_lin("sh_coral", -40, 40, "#ffa287", "#ff7a59"),
    user_lin("sh_coral_down", -37, 37, "#f2694a", "#e85c3d"),
    user_lin("sh_tip", -56, 56, "#5a4330", "#3b2a1a"),
]

START_MOVIE = f'''  <!-- Start movie: three frames that build up the title card; the app shows the last one while it
       loads. Kept within 920 x 600 so it fits every device kind unscaled. -->
  <g kv:symbol="app_start_movie" id="app_start_movie" kv:frames="3">
    <rect x="-460" y="-300" width="920" height="600" rx="48" fill="url(#sh_sky)" stroke="{OUT}" stroke-width="4"/>
    <path d="M-456 150 Q-300 80 -120 130 T220 120 T456 140 L456 252 Q456 296 412 296 L-412 296 Q-456 296 -456 252 Z"
          fill="url(#sh_grass)" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>
    <g kv:frame="2-3">
      <circle cx="330" cy="-190" r="62" fill="url(#sh_sun)" stroke="{OUT}" stroke-width="4"/>
      <path d="M330 -272 v-18 M330 -108 v18 M248 -190 h-18 M412 -190 h18 M272 -248 l-12 -12 M388 -132 l12 12 M388 -248 l12 -12 M272 -132 l-12 12"
            stroke="{OUT}" stroke-width="6" stroke-linecap="round"/>
      <path d="M-380 -170 q20 -40 60 -30 q20 -36 66 -20 q40 -4 44 36 q30 10 14 40 h-172 q-34 -6 -12 -26 z"
            fill="#ffffff" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>
      <path d="M-300 40 a210 210 0 0 1 420 0" fill="none" stroke="#ff7a59" stroke-width="22" stroke-linecap="round"/>
      <path d="M-278 40 a188 188 0 0 1 376 0" fill="none" stroke="#ffcc33" stroke-width="22" stroke-linecap="round"/>
      <path d="M-256 40 a166 166 0 0 1 332 0" fill="none" stroke="#7ccf5a" stroke-width="22" stroke-linecap="round"/>
      <path d="M-234 40 a144 144 0 0 1 288 0" fill="none" stroke="#2a9df4" stroke-width="22" stroke-linecap="round"/>
      <path d="M-212 40 a122 122 0 0 1 244 0" fill="none" stroke="#9b7bff" stroke-width="22" stroke-linecap="round"/>
    </g>
    <g kv:frame="3">
      <rect x="-300" y="-70" width="600" height="130" rx="40" fill="url(#sh_banner)" stroke="{OUT}" stroke-width="4"/>
      <circle cx="-330" cy="190" r="34" fill="#ff7a59" stroke="{OUT}" stroke-width="4"/>
      <circle cx="-342" cy="182" r="6" fill="{OUT}"/><circle cx="-318" cy="182" r="6" fill="{OUT}"/>
      <path d="M-344 200 q14 12 28 0" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>
      <circle cx="330" cy="200" r="30" fill="#9b7bff" stroke="{OUT}" stroke-width="4"/>
      <circle cx="320" cy="194" r="5" fill="{OUT}"/><circle cx="340" cy="194" r="5" fill="{OUT}"/>
      <path d="M318 208 q12 10 24 0" fill="none" stroke="{OUT}" stroke-width="4" stroke-linecap="round"/>
      <path d="M-200 -140 l10 -22 l10 22 l22 4 l-16 14 l4 22 l-20 -10 l-20 10 l4 -22 l-16 -14 z" fill="#ffcc33" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>
      <path d="M180 -130 l8 -16 l8 16 l16 3 l-12 10 l3 16 l-15 -8 l-15 8 l3 -16 l-12 -10 z" fill="#ffffff" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>
      <text kv:name="title_txt" x="0" y="14" font-size="64" font-weight="bold" fill="{OUT}" text-anchor="middle"
            kv:width="580" kv:height="90">开心学习乐园</text>
      <text kv:name="sub_txt" x="0" y="250" font-size="30" fill="#ffffff" font-weight="bold" text-anchor="middle"
            kv:width="600" kv:height="44">Kelvanto · 玩中学，学中乐</text>
    </g>
  </g>'''


def menu_button(name, x, up, down, icon, label):
    """One of the box's two big menu buttons: frames up, pressed, disabled; icon and label on top."""
    lines = [
        f'<g kv:name="{name}" transform="translate({x} 40)">',
        '  <g kv:frame="1">',
        f'    <rect x="-110" y="-100" width="220" height="200" rx="36" fill="url(#{up})" stroke="{OUT}" stroke-width="4"/>',
        '    <rect x="-100" y="-92" width="200" height="40" rx="20" fill="#ffffff" opacity="0.25"/>',
        '  </g>',
        '  <g kv:frame="2">',
        f'    <rect x="-106" y="-94" width="212" height="194" rx="34" fill="url(#{down})" stroke="{OUT}" stroke-width="4"/>',
        '  </g>',
        '  <g kv:frame="3">',
        f'    <rect x="-110" y="-100" width="220" height="200" rx="36" fill="url(#sh_grey)" stroke="{OUT}" stroke-width="4"/>',
        '  </g>',
    ] + ["  " + i for i in icon] + [
        f'  <text x="0" y="80" font-size="32" font-weight="bold" fill="#ffffff" text-anchor="middle" kv:width="200" kv:height="44">{label}</text>',
        '</g>',
    ]
    return lines


CUP = [
    f'<path d="M-34 -58 h68 v30 a34 34 0 0 1 -68 0 z" fill="#ffcc33" stroke="{OUT}" stroke-width="4" stroke-linejoin="round"/>',
    f'<path d="M-34 -48 h-16 a16 16 0 0 0 16 24 M34 -48 h16 a16 16 0 0 1 -16 24" fill="none" stroke="{OUT}" stroke-width="4"/>',
    f'<rect x="-8" y="4" width="16" height="16" fill="#ffcc33" stroke="{OUT}" stroke-width="3"/>',
    f'<rect x="-28" y="20" width="56" height="14" rx="5" fill="#ffcc33" stroke="{OUT}" stroke-width="3"/>',
]
GIFT = [
    f'<rect x="-36" y="-44" width="72" height="60" rx="8" fill="#ff7a59" stroke="{OUT}" stroke-width="4"/>',
    f'<rect x="-42" y="-58" width="84" height="20" rx="6" fill="#ffa287" stroke="{OUT}" stroke-width="4"/>',
    f'<rect x="-7" y="-58" width="14" height="74" fill="#ffcc33" stroke="{OUT}" stroke-width="3"/>',
    f'<path d="M0 -58 q-30 -30 -30 -6 q0 8 30 6 q30 2 30 -6 q0 -24 -30 6 z" fill="#ffcc33" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>',
]

# The sound switches: a pill (frames up, pressed, disabled) with the kind's icon in a badge and a
# slide switch; `state_mc` frame 1 is on (green track, knob right), frame 2 off (grey, knob left,
# the icon struck through).
TOGGLE_W, TOGGLE_H, TOGGLE_Y = 220, 84, 204


def note_icon():
    return [f'<path d="M-6 12 V-16 L14 -20 V6" fill="none" stroke="{OUT}" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"/>',
            f'<ellipse cx="-11" cy="13" rx="8" ry="6" fill="{OUT}"/>',
            f'<ellipse cx="9" cy="7" rx="8" ry="6" fill="{OUT}"/>']


def speaker_icon():
    return [f'<path d="M-16 -7 h8 l12 -10 v34 l-12 -10 h-8 z" fill="{OUT}" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>',
            f'<path d="M9 -8 q6 8 0 16 M14 -14 q11 14 0 28" fill="none" stroke="{OUT}" stroke-width="3.5" stroke-linecap="round"/>']


def toggle(name, x, icon, label):
    w, h = TOGGLE_W, TOGGLE_H
    r = h / 2

    def pill(paint, dy=0, inset=0):
        return (f'<rect x="{f(-w / 2 + inset)}" y="{f(-h / 2 + dy + inset)}" width="{f(w - 2 * inset)}" '
                f'height="{f(h - 2 * inset)}" rx="{f(r - inset)}" fill="url(#{paint})" stroke="{OUT}" stroke-width="4"/>')

    badge_x, track_x = -64, 44

    def state(on):
        track = GRASS if on else "#c4bdb5"
        knob_x = track_x + (18 if on else -18)
        s = [f'<circle cx="{badge_x}" r="30" fill="#ffffff" stroke="{OUT}" stroke-width="4"/>',
             f'<g transform="translate({badge_x} 0)">'] + ["  " + i for i in icon()] + ['</g>']
        if not on:
            s.append(f'<path d="M{badge_x - 20} -20 L{badge_x + 20} 20" stroke="#ff7a59" stroke-width="7" stroke-linecap="round"/>')
        s += [f'<rect x="{track_x - 40}" y="-20" width="80" height="40" rx="20" fill="{track}" stroke="{OUT}" stroke-width="4"/>',
              f'<circle cx="{knob_x}" r="15" fill="#ffffff" stroke="{OUT}" stroke-width="4"/>']
        if on:
            s.append(f'<path d="M{track_x - 30} 0 l6 6 l10 -12" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>')
        return s

    lines = [
        f'<g kv:name="{name}" transform="translate({x} {TOGGLE_Y})">',
        '  <g kv:frame="1">',
        '    ' + pill("sh_toggle"),
        f'    <rect x="{f(-w / 2 + 18)}" y="{f(-h / 2 + 7)}" width="{f(w - 36)}" height="18" rx="9" fill="#ffffff" opacity="0.35"/>',
        '  </g>',
        '  <g kv:frame="2">',
        '    ' + pill("sh_toggle_down", 0, 3),
        '  </g>',
        '  <g kv:frame="3">',
        '    ' + pill("sh_grey_toggle"),
        '  </g>',
        '  <g kv:name="state_mc" kv:play="stop">',
        '    <g kv:frame="1">',
    ] + ["      " + i for i in state(True)] + [
        '    </g>',
        '    <g kv:frame="2">',
    ] + ["      " + i for i in state(False)] + [
        '    </g>',
        '  </g>',
        f'  <text x="0" y="{f(h / 2 + 30)}" font-size="26" font-weight="bold" fill="{OUT}" text-anchor="middle" kv:width="200" kv:height="36">{label}</text>',
        '</g>',
    ]
    return lines


def box_setting():
    # The panel reaches down far enough for the switches under the two menu buttons; it still fits
    # the 640-high design areas.
    top, bottom = -210, 300
    body = [
        f'<rect x="-300" y="{top}" width="600" height="{bottom - top}" rx="44" fill="{OUT}" opacity="0.25" transform="translate(6 10)"/>',
        f'<rect x="-300" y="{top}" width="600" height="{bottom - top}" rx="44" fill="url(#sh_panel)" stroke="{OUT}" stroke-width="4"/>',
        f'<rect x="-170" y="-236" width="340" height="84" rx="34" fill="url(#sh_banner_box)" stroke="{OUT}" stroke-width="4"/>',
        f'<text kv:name="title_txt" x="0" y="-178" font-size="42" font-weight="bold" fill="{OUT}" text-anchor="middle"',
        '      kv:width="300" kv:height="60">设置</text>',
    ]
    body += menu_button("board_btn", -130, "sh_violet", "sh_violet_down", CUP, "排行榜")
    body += menu_button("more_btn", 130, "sh_water", "sh_water_down", GIFT, "更多游戏")
    body += toggle("music_btn", -130, note_icon, "音乐")
    body += toggle("effects_btn", 130, speaker_icon, "音效")
    body += [
        '<g kv:name="close_btn" transform="translate(282 -196)">',
        '  <g kv:frame="1">',
        f'    <circle r="40" fill="url(#sh_coral)" stroke="{OUT}" stroke-width="4"/>',
        '  </g>',
        '  <g kv:frame="2">',
        f'    <circle r="37" fill="url(#sh_coral_down)" stroke="{OUT}" stroke-width="4"/>',
        '  </g>',
        '  <g kv:frame="3">',
        f'    <circle r="40" fill="url(#sh_grey_round)" stroke="{OUT}" stroke-width="4"/>',
        '  </g>',
        '  <path d="M-14 -14 L14 14 M14 -14 L-14 14" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>',
        '</g>',
    ]
    return ('  <!-- Settings box: two menu buttons and a close button (frames: up, pressed, disabled), and the\n'
            '       music and effects switches (state_mc: 1 on, 2 off). -->\n'
            '  <g kv:symbol="box_setting" id="box_setting" transform="translate(1000 0)">\n    ' +
            "\n    ".join(body) + '\n  </g>')


TIPS = f'''  <!-- Floating tip: a rounded dark pill; word_txt holds the wrapping text field _txt. -->
  <g kv:symbol="effect_tips" id="effect_tips" transform="translate(1000 400)">
    <rect x="-280" y="-56" width="560" height="112" rx="40" fill="url(#sh_tip)" stroke="#ffffff" stroke-width="4" opacity="0.92"/>
    <circle cx="-236" cy="0" r="22" fill="#ffcc33" stroke="{OUT}" stroke-width="3"/>
    <path d="M-236 -10 v10 M-236 9 v2" stroke="{OUT}" stroke-width="5" stroke-linecap="round"/>
    <g kv:name="word_txt">
      <text kv:name="_txt" x="16" y="12" font-size="30" font-weight="bold" fill="#ffffff" text-anchor="middle"
            kv:width="460" kv:height="44" kv:wrap="true">再按一次将退出应用</text>
    </g>
  </g>'''


def main(path):
    defs = DEFS + [
        user_lin("sh_toggle", -42, 42, "#ffe27a", SUN),
        user_lin("sh_toggle_down", -39, 39, "#f5c52a", "#e8b21c"),
        user_lin("sh_grey_toggle", -42, 42, "#e2ddd8", "#c4bdb5"),
    ]
    s = f'''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     xmlns:kv="https://kelvanto.app/art" width="2200" height="1000" viewBox="-480 -340 2200 1000">
  <!-- The shell's own art: the start movie, the settings box with its buttons and sound switches,
       the floating tip. Written by tools/art/shell_svg.py.
       Origins are centres: the start movie and the boxes are placed at the centre of the screen.
       Symbols sit side by side for the browser preview (their own transforms are ignored). -->
  <defs>
    <!-- Gradients in user space: every symbol here is centred on its origin. -->
    {chr(10).join("    " + d if i else d for i, d in enumerate(defs))}
  </defs>

{START_MOVIE}

{box_setting()}

{TIPS}
</svg>
'''
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(s)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "shell.svg")
