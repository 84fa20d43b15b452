#!/usr/bin/env python3
"""Writes assets/art/host.svg: game hosting's art. The host screen's background (seen beside a game
kept in proportion), the share panel's button (drawn up and left of its origin, which is placed
30 px in from the corner) and the share sheet of the native share layer (a card centred on its
origin). Run it again after changing a shape: python3 host_svg.py OUT.svg
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kit import OUT  # noqa: E402


def user_lin(id_, y1, y2, top, bottom):
    return (f'<linearGradient id="{id_}" gradientUnits="userSpaceOnUse" x1="0" y1="{y1}" x2="0" y2="{y2}">\n'
            f'      <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>\n'
            f'    </linearGradient>')


def cloud(d):
    return (f'<path d="{d}"\n            fill="#ffffff" stroke="{OUT}" stroke-width="3" stroke-linejoin="round"/>')


def flower(x, y, c):
    return f'<circle cx="{x}" cy="{y}" r="9" fill="{c}" stroke="{OUT}" stroke-width="3"/>'


def main(path):
    defs = "\n    ".join([
        user_lin("ho_bg", 0, 768, "#8fd3ff", "#d9f1ff"),
        user_lin("ho_hill", 560, 768, "#a6e67c", "#7ccf5a"),
        user_lin("ho_btn", -92, 0, "#ffa184", "#ff7a59"),
        user_lin("ho_btn_down", -88, 0, "#f0694a", "#e25e40"),
        user_lin("ho_rank", -92, 0, "#b9a3ff", "#9b7bff"),
        user_lin("ho_rank_down", -88, 0, "#8a6af0", "#7d5ce0"),
        user_lin("ho_card", -300, 300, "#fffaf0", "#ffe9c2"),
        user_lin("ho_banner", -300, -226, "#b9a3ff", "#9b7bff"),
        user_lin("ho_close", -40, 40, "#ffa184", "#ff7a59"),
        user_lin("ho_close_down", -37, 37, "#f0694a", "#e25e40"),
    ])
    bg = "\n      ".join([
        '<rect x="0" y="0" width="1024" height="768" fill="url(#ho_bg)"/>',
        # No sun: the games draw their own, and a second one beside the game would clash with it.
        cloud("M90 170 q30 -44 76 -22 q30 -40 78 -6 q44 -4 44 34 q0 30 -40 30 h-150 q-36 0 -36 -18 q0 -22 28 -18 z"),
        cloud("M560 110 q24 -34 60 -16 q26 -30 62 -4 q34 -2 34 26 q0 24 -32 24 h-118 q-28 0 -28 -14 q0 -18 22 -16 z"),
        # The hills' outline only along their top: the background is cut at the screen's edges,
        # where a closing stroke would draw a dark line.
        '<path d="M0 620 q180 -90 360 -20 q170 60 330 -10 q170 -70 334 10 v168 h-1024 z" fill="url(#ho_hill)"/>',
        f'<path d="M0 620 q180 -90 360 -20 q170 60 330 -10 q170 -70 334 10" fill="none" stroke="{OUT}" '
        'stroke-width="4" stroke-linejoin="round"/>',
        flower(150, 690, "#ffcc33"), flower(420, 700, "#ff7a59"), flower(700, 688, "#9b7bff"), flower(930, 702, "#ffcc33"),
    ])
    # The sheet's title band: rounded on top, straight below, inside the card; the card's outline is
    # drawn over it so the band never hides it.
    band = "M -328 -264 L -328 -264 L -328 -266 A 34 34 0 0 1 -294 -298 L 294 -298 A 34 34 0 0 1 328 -266 L 328 -226 L -328 -226 Z"
    s = f'''<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"
     xmlns:kv="https://kelvanto.app/art" width="2400" height="900" viewBox="-40 -40 2400 900">
  <!-- Game hosting: the host screen's background (seen beside a game kept in proportion), the share
       panel's button and the native share layer's sheet. Written by tools/art/host_svg.py.
       Symbols sit side by side for the browser preview (their own transforms are ignored). -->
  <defs>
    {defs}
  </defs>

  <!-- Host screen: gameBg is sized to the design area when the screen is built. -->
  <g kv:symbol="ui_game" id="ui_game">
    <g kv:name="gameBg">
      {bg}
    </g>
  </g>

  <!-- Share panel: share_btn with frames up and pressed; its origin is the corner point. rank_btn
       ("put me on the board", shown only to a player who is not logged in) has the same origin
       and is drawn to the left of share_btn. -->
  <g kv:symbol="ui_share" id="ui_share" transform="translate(1300 200)">
    <g kv:name="share_btn">
      <g kv:frame="1">
        <rect x="-184" y="-92" width="184" height="92" rx="40" fill="url(#ho_btn)" stroke="{OUT}" stroke-width="4"/>
        <rect x="-168" y="-84" width="152" height="22" rx="11" fill="#ffffff" opacity="0.28"/>
      </g>
      <g kv:frame="2">
        <rect x="-180" y="-88" width="176" height="86" rx="38" fill="url(#ho_btn_down)" stroke="{OUT}" stroke-width="4"/>
      </g>
      <g kv:frame="3">
        <rect x="-184" y="-92" width="184" height="92" rx="40" fill="#c4bdb5" stroke="{OUT}" stroke-width="4"/>
      </g>
      <!-- The share sign: three dots joined by two strokes. -->
      <path d="M-146 -46 L-118 -62 M-146 -46 L-118 -30" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>
      <circle cx="-148" cy="-46" r="10" fill="#ffffff" stroke="{OUT}" stroke-width="3"/>
      <circle cx="-116" cy="-63" r="10" fill="#ffffff" stroke="{OUT}" stroke-width="3"/>
      <circle cx="-116" cy="-29" r="10" fill="#ffffff" stroke="{OUT}" stroke-width="3"/>
      <text x="-54" y="-33" font-size="34" font-weight="bold" fill="#ffffff" text-anchor="middle"
            kv:width="90" kv:height="46">分享</text>
    </g>
    <g kv:name="rank_btn">
      <g kv:frame="1">
        <rect x="-392" y="-92" width="184" height="92" rx="40" fill="url(#ho_rank)" stroke="{OUT}" stroke-width="4"/>
        <rect x="-376" y="-84" width="152" height="22" rx="11" fill="#ffffff" opacity="0.28"/>
      </g>
      <g kv:frame="2">
        <rect x="-388" y="-88" width="176" height="86" rx="38" fill="url(#ho_rank_down)" stroke="{OUT}" stroke-width="4"/>
      </g>
      <g kv:frame="3">
        <rect x="-392" y="-92" width="184" height="92" rx="40" fill="#c4bdb5" stroke="{OUT}" stroke-width="4"/>
      </g>
      <!-- A trophy: cup, handles and foot. -->
      <path d="M-372 -70 h36 v14 q0 20 -18 22 q-18 -2 -18 -22 z" fill="#ffcc33" stroke="{OUT}" stroke-width="3"
            stroke-linejoin="round"/>
      <path d="M-372 -64 q-10 0 -10 8 q0 10 12 10 M-336 -64 q10 0 10 8 q0 10 -12 10" fill="none" stroke="{OUT}"
            stroke-width="3" stroke-linecap="round"/>
      <path d="M-360 -34 h12 v8 h8 v6 h-28 v-6 h8 z" fill="#ffcc33" stroke="{OUT}" stroke-width="3"
            stroke-linejoin="round"/>
      <text x="-262" y="-33" font-size="34" font-weight="bold" fill="#ffffff" text-anchor="middle"
            kv:width="90" kv:height="46">上榜</text>
    </g>
  </g>

  <!-- Share sheet: the card, its title band, the picture frame (pic_mc holds the picture at its
       centre), the text and the close button. -->
  <g kv:symbol="share_sheet" id="share_sheet" transform="translate(1900 400)">
    <rect x="-330" y="-300" width="660" height="600" rx="36" fill="url(#ho_card)"/>
    <path d="{band}" fill="url(#ho_banner)"/>
    <path d="M -328 -226 L 328 -226" stroke="{OUT}" stroke-width="4"/>
    <rect x="-330" y="-300" width="660" height="600" rx="36" fill="none" stroke="{OUT}" stroke-width="4"/>
    <text kv:name="title_txt" x="0" y="-249" font-size="34" font-weight="bold" fill="#ffffff" text-anchor="middle"
          kv:width="460" kv:height="48">Kelvanto</text>
    <rect x="-214" y="-204" width="428" height="328" rx="18" fill="#ffffff" stroke="{OUT}" stroke-width="4"/>
    <g kv:name="pic_mc" transform="translate(0 -40)"/>
    <text kv:name="text_txt" x="0" y="172" font-size="26" fill="{OUT}" text-anchor="middle"
          kv:width="580" kv:height="110" kv:wrap="true">嘿嘿</text>
    <g kv:name="close_btn" transform="translate(300 -270)">
      <g kv:frame="1">
        <circle r="38" fill="url(#ho_close)" stroke="{OUT}" stroke-width="4"/>
      </g>
      <g kv:frame="2">
        <circle r="35" fill="url(#ho_close_down)" stroke="{OUT}" stroke-width="4"/>
      </g>
      <path d="M-13 -13 L13 13 M13 -13 L-13 13" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>
    </g>
  </g>
</svg>
'''
    with open(path, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(s)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "host.svg")
