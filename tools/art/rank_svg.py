#!/usr/bin/env python3
"""Writes assets/art/rank.svg: the leaderboard client's boxes and overlays (login, register and
board boxes, a rank row with crowns and odd/even backgrounds, a board tab, the loading spinner and
the floating tip). Run it again after changing a shape: python3 tools/art/rank_svg.py assets/art/rank.svg

Boxes, the spinner and the tip are drawn for a 640 x 640 square around their origin (the overlay
scales them to the screen and puts the origin at its centre); rows and tabs have their origin at
their top-left corner, as the scrolling lists place them. Input fields are groups holding a text
field `_txt`; the list templates are children item1, item2, ... that the app removes once read.

Sections: geometry | pieces | boxes | rows | overlays | main
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import kit  # noqa: E402
from kit import OUT, f, outline, round_rect, text, named, frame, use  # noqa: E402

P = "rk"

# --- geometry ------------------------------------------------------------------------------------
ROW_W, ROW_H, ROW_GAP = 520, 56, 62      # one rank row and the spacing of the list
ROWS = 7                                 # template rows; the last one gives way to the tabs
TAB_W, TAB_H, TAB_GAP, TABS = 124, 56, 132, 4
LIST_X, LIST_Y = -260, -212
FIELD_H = 68


def g(name):
    return f"url(#{P}_{name})"


EXTRA_DEFS = [
    kit.lin(f"{P}_gold", "#fff0a0", "#f2b705"), kit.lin(f"{P}_silver", "#ffffff", "#b9c3cc"),
    kit.lin(f"{P}_bronze", "#ffd2a8", "#d9844a"), kit.lin(f"{P}_field", "#ffffff", "#f4fbff"),
    kit.lin(f"{P}_row_odd", "#fffdf5", "#fff1cc"), kit.lin(f"{P}_row_even", "#e9f7ff", "#cdeeff"),
    kit.lin(f"{P}_tab_on", "#ffe88a", "#ffcc33"), kit.lin(f"{P}_tab_off", "#ffffff", "#d8efff"),
]


# --- pieces --------------------------------------------------------------------------------------
def close_button(x, y):
    icon = (f'<path d="M -11 -11 L 11 11 M 11 -11 L -11 11" stroke="{OUT}" stroke-width="11" stroke-linecap="round"/>'
            f'<path d="M -11 -11 L 11 11 M 11 -11 L -11 11" stroke="#ffffff" stroke-width="5.5" stroke-linecap="round"/>')
    return kit.round_button("close_btn", x, y, 34, f"{P}_coral", f"{P}_coral_down", f"{P}_grey", icon)


def eye_button(x, y):
    """The show-password toggle: frame 3 (selected) is the open, sunny eye."""
    eye = (f'<path d="M -18 0 C -8 -14 8 -14 18 0 C 8 14 -8 14 -18 0 Z" fill="#ffffff" {outline(3.5)}/>'
           f'<circle r="6" fill="{OUT}"/><circle cx="2" cy="-2" r="2" fill="#ffffff"/>')
    return kit.round_button("showpass_btn", x, y, 32, f"{P}_violet", f"{P}_violet_down", f"{P}_sun", eye)


def field(name, x, y, w, password=False):
    """An input field group (top-left at x, y) holding the text field `_txt`."""
    extra = ' kv:input="true" kv:maxchars="20"' + (' kv:password="true"' if password else "")
    body = (round_rect(0, 0, w, FIELD_H, 22, g("field"), 3.5) +
            f'<rect x="10" y="8" width="{f(w - 20)}" height="10" rx="5" fill="{kit.SKY}" opacity="0.25"/>' +
            text("", 18, 45, 30, OUT, w - 36, 44, anchor="start", name="_txt", bold=False, extra=extra))
    return named(name, body, x, y)


def label(s, x, y):
    return text(s, x, y, 28, kit.SOFT_BROWN, 150, 40, anchor="end")


def box_panel(top, bottom, title, paint="cream"):
    w = 560
    return (kit.panel(-w / 2, top, w, bottom - top, g(paint), 44, 5) +
            kit.banner(0, top, 300, 64, g("sun"), title, 32) +
            kit.star(-200, top + 2, 20, g("sun"), rotate=-14) + kit.star(200, top + 2, 20, g("sun"), rotate=14))


# --- boxes ---------------------------------------------------------------------------------------
def box_login():
    return "\n    ".join([
        box_panel(-210, 230, "登录排行榜"),
        close_button(250, -180),
        label("用户名", -150, -74), field("username_txt", -130, -122, 360),
        label("密码", -150, 26), field("password_txt", -130, -22, 290, True), eye_button(206, 12),
        kit.button("login_btn", -115, 150, 200, 84, f"{P}_grass", f"{P}_grass_down", f"{P}_grey", "登录", 36),
        kit.button("register_btn", 115, 150, 200, 84, f"{P}_water", f"{P}_water_down", f"{P}_grey", "注册", 36),
    ])


def box_register():
    rows = [("用户名", "username_txt", False), ("昵称", "playername_txt", False),
            ("密码", "password_txt", True), ("确认密码", "passwordAgain_txt", True)]
    parts = [box_panel(-268, 300, "注册新玩家"), close_button(250, -238)]
    for i, (lbl, name, pw) in enumerate(rows):
        y = -196 + i * 84
        parts.append(label(lbl, -150, y + 46))
        parts.append(field(name, -130, y, 290 if pw else 360, pw))
    parts.append(eye_button(206, -196 + 2 * 84 + 34))
    parts.append(kit.button("register_btn", -115, 222, 200, 84, f"{P}_grass", f"{P}_grass_down", f"{P}_grey", "注册", 36))
    parts.append(kit.button("login_btn", 115, 222, 200, 84, f"{P}_water", f"{P}_water_down", f"{P}_grey", "去登录", 34))
    return "\n    ".join(parts)


def own_rank_button(x, y):
    """`rankItem`: the player's own rank on a pill, a button (frames 1 up, 2 pressed)."""
    w, h = 300, 66

    def body(paint, dy):
        return (round_rect(-w / 2, -h / 2 + dy, w, h, h / 2, paint, 4) +
                kit.shine(-w / 2 + 18, -h / 2 + 8 + dy, w - 36, 14))
    inner = (kit.shadow_rect(-w / 2, -h / 2, w, h, h / 2, 6) +
             frame(1, body(g("violet"), 0)) + frame(2, body(g("violet_down"), 3)) +
             text("我的排名", -50, 11, 28, "#ffffff", 150, 40) +
             text("0", 80, 12, 32, "#ffffff", 110, 44, name="rank_txt"))
    return named("rankItem", inner, x, y, play="stop")


def box_board():
    rows = "".join(use("rank_board_item", 0, i * ROW_GAP, name=f"item{i + 1}") for i in range(ROWS))
    tabs = "".join(use("rank_board_name_item", i * TAB_GAP, 0, name=f"item{i + 1}") for i in range(TABS))
    well = round_rect(LIST_X - 14, LIST_Y - 12, ROW_W + 28, (ROWS - 1) * ROW_GAP + ROW_H + 24, 26, "#ffffff", 3.5,
                      ' fill-opacity="0.7"')
    return "\n    ".join([
        kit.panel(-300, -262, 600, 562, g("cream"), 44, 5),
        kit.panel(-170, -300, 340, 70, g("sun"), 35, 4.5),
        kit.star(-200, -262, 20, g("sun"), rotate=-14), kit.star(200, -262, 20, g("sun"), rotate=14),
        text("排行榜", 0, -254, 34, OUT, 300, 46, name="name_txt"),
        well,
        named("listBoard", rows, LIST_X, LIST_Y),
        named("listBoardName", tabs, LIST_X, LIST_Y + (ROWS - 1) * ROW_GAP),
        own_rank_button(0, 252),
        # Last, so the list's translucent well never washes it out; on the corner, clear of row 1.
        close_button(272, -240),
    ])


# --- rows ----------------------------------------------------------------------------------------
def crown(paint):
    return (f'<path d="M -20 10 L -24 -12 L -11 -2 L 0 -18 L 11 -2 L 24 -12 L 20 10 Z" fill="{paint}" {outline(3.5)}/>'
            f'<rect x="-21" y="9" width="42" height="9" rx="4" fill="{paint}" {outline(3)}/>'
            f'<circle cx="0" cy="-18" r="3.5" fill="{kit.CORAL}" {outline(2)}/>')


def board_item():
    bg = named("bg", frame(1, round_rect(0, 0, ROW_W, ROW_H, 20, g("row_odd"), 3)) +
               frame(2, round_rect(0, 0, ROW_W, ROW_H, 20, g("row_even"), 3)), play="stop")
    crowns = named("crown_mc", "".join(frame(n, crown(g(p))) for n, p in ((1, "gold"), (2, "silver"), (3, "bronze"))),
                   40, 30, play="stop")
    # Round-ended and wide enough for a six-digit rank at a readable size (the number shrinks to fit).
    badge = f'<rect x="14" y="7" width="52" height="42" rx="21" fill="#ffffff" {outline(3)}/>'
    return "\n    ".join([
        bg, badge, crowns,
        text("4", 40, 35, 24, OUT, 48, 34, name="rank_txt"),
        text("玩家昵称", 76, 37, 27, OUT, 270, 38, anchor="start", name="name_txt"),
        text("0", 506, 37, 27, "#1f86d6", 170, 38, anchor="end", name="score_txt"),
    ])


def board_name_item():
    bg = named("bg", frame(1, round_rect(0, 0, TAB_W, TAB_H, 24, g("tab_off"), 3.5)) +
               frame(2, round_rect(0, 0, TAB_W, TAB_H, 24, g("tab_on"), 3.5) +
                     kit.shine(14, 7, TAB_W - 28, 10)), play="stop")
    return bg + text("游戏", TAB_W / 2, 37, 24, OUT, TAB_W - 12, 34, name="name_txt")


# --- overlays ------------------------------------------------------------------------------------
def loading():
    colours = [kit.CORAL, kit.SUN, kit.GRASS, kit.WATER, kit.VIOLET, kit.CORAL, kit.SUN, kit.GRASS]
    dots = "".join(
        f'<circle cx="0" cy="-46" r="{f(7 + i * 1.2)}" fill="{c}" {outline(3)} transform="rotate({i * 45})"/>'
        for i, c in enumerate(colours))
    spin = f'<g kv:frame="1-12" kv:tween="r:0&gt;330">{dots}</g>'
    return (f'<circle r="78" fill="#ffffff" fill-opacity="0.85" {outline(4)}/>' + spin +
            text("稍等", 0, 10, 24, OUT, 80, 34))


def tips():
    w, h = 420, 76
    bg = named("bg", kit.shadow_rect(-w / 2, -h / 2, w, h, h / 2, 5) + round_rect(-w / 2, -h / 2, w, h, h / 2, g("cream"), 4) +
               kit.shine(-w / 2 + 24, -h / 2 + 9, w - 48, 12))
    msg = named("msg_txt", text("提示", 0, 11, 28, OUT, 400, 40, name="_txt"))
    return bg + msg


# --- main ----------------------------------------------------------------------------------------
def module():
    m = kit.Module("rank", 1400, 1400, comment="The leaderboard boxes and overlays.")
    m.add_defs(kit.standard_defs(P), EXTRA_DEFS)
    m.symbol("rank_box_login", box_login(), preview=(340, 340))
    m.symbol("rank_box_register", box_register(), preview=(1040, 340))
    m.symbol("rank_box_board", box_board(), preview=(340, 1020))
    m.symbol("rank_board_item", board_item(), preview=(760, 720))
    m.symbol("rank_board_name_item", board_name_item(), preview=(760, 800))
    m.symbol("rank_loading", loading(), frames=12, preview=(1200, 1000))
    m.symbol("rank_tips", tips(), preview=(1040, 1200))
    return m


if __name__ == "__main__":
    kit.main_write(module, "rank.svg")
