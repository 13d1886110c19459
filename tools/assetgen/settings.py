#!/usr/bin/python3
"""Pictures of the settings menu (assets/Images/Settings/).

The menu tints its button, avatar and user name (white while the menu is
closed, black while it is open, grey while disabled), so those pictures are
white shapes with a dark outline: the tint colours the shape, the outline
keeps it readable on the sky and on the menu's green background. The bar,
the form panel and the buttons are drawn in their own colours.
"""
import math

from canvas import OUTLINE, Canvas, arc, circle, ellipse, rrect, shade

WHITE = (255, 255, 255)
INK = (38, 30, 52)
BUTTON = (92, 62, 170)  # deep violet: white labels stay readable on it
PANEL = (252, 252, 248)
PANEL_EDGE = (96, 160, 148)


def menu_open():
    S = 96
    c = Canvas(S, S)
    for y in (0.30, 0.5, 0.70):
        c.poly(rrect(S * 0.18, S * (y - 0.07), S * 0.82, S * (y + 0.07), S * 0.07), WHITE, OUTLINE, 3.5)
    return c.finish()


def menu_close():
    S = 96
    c = Canvas(S, S)
    half, thick = S * 0.34, S * 0.075
    for a in (45, -45):
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        pts = [(-half, -thick), (half, -thick), (half, thick), (-half, thick)]
        c.poly([(S / 2 + x * ca - y * sa, S / 2 + x * sa + y * ca) for x, y in pts], WHITE, OUTLINE, 3.5)
    c.poly(circle(S / 2, S / 2, S * 0.075), WHITE)  # smooth the crossing
    return c.finish()


def _person(c, S, filled):
    """Head and shoulders; filled white, or a white outline with a see-through inside."""
    body = ellipse(S * 0.5, S * 0.93, S * 0.34, S * 0.26)
    head = circle(S * 0.5, S * 0.4, S * 0.21)
    if filled:
        c.poly(body, WHITE, OUTLINE, 3.5)
        c.poly(head, WHITE, OUTLINE, 3.5)
    else:
        for shape in (body, head):
            c.line(shape, OUTLINE, 11, closed=True)
            c.line(shape, WHITE, 6, closed=True)


def avatar_signed():
    S = 96
    c = Canvas(S, S)
    _person(c, S, True)
    for dx in (-1, 1):
        c.poly(circle(S * 0.5 + dx * S * 0.075, S * 0.37, S * 0.028), INK)
    c.line(arc(S * 0.5, S * 0.43, S * 0.09, S * 0.065, 20, 160), INK, 3.5)
    # a tick in a badge: logged in
    c.poly(circle(S * 0.8, S * 0.78, S * 0.17), WHITE, OUTLINE, 3.5)
    c.line([(S * 0.72, S * 0.78), (S * 0.78, S * 0.85), (S * 0.89, S * 0.71)], INK, 5)
    return c.finish()


def avatar_unsigned():
    S = 96
    c = Canvas(S, S)
    _person(c, S, False)
    c.text((S * 0.5, S * 0.41), "?", S * 0.3, WHITE, stroke=2, stroke_fill=OUTLINE)
    return c.finish()


def menu_bar():
    w, h = 440, 100
    c = Canvas(w, h)
    c.poly(rrect(2, 2, w - 2, h - 2, h / 2 - 2), (20, 34, 80, 96), (255, 255, 255, 120), 2.5)
    return c.finish()


def form():
    w, h = 560, 440
    c = Canvas(w, h)
    c.poly(rrect(6, 14, w - 6, h - 2, 36), (0, 0, 0, 60))
    c.poly(rrect(6, 6, w - 6, h - 10, 36), PANEL, PANEL_EDGE, 5)
    return c.finish()


def login_button():
    w, h = 320, 78
    c = Canvas(w, h)
    c.poly(rrect(4, 10, w - 4, h - 2, 30), shade(BUTTON, 0.6), OUTLINE, 4)
    c.poly(rrect(4, 4, w - 4, h - 10, 30), BUTTON, OUTLINE, 4)
    c.poly(rrect(24, 11, w - 24, 24, 7), shade(BUTTON, 1.35))
    return c.finish()


def link_button():
    w, h = 360, 52
    c = Canvas(w, h)
    c.poly(rrect(3, 3, w - 3, h - 3, 24), (232, 244, 240), PANEL_EDGE, 3)
    return c.finish()


def save_waiting():
    """A cloud with a clock on it: the progress waits to be stored in the portal."""
    W, H = 112, 84
    c = Canvas(W, H)
    parts = [(0.27, 0.62, 0.21), (0.47, 0.42, 0.27), (0.72, 0.56, 0.22), (0.5, 0.68, 0.22)]
    for x, y, r in parts:
        c.poly(circle(W * x, H * y, H * r + 3), OUTLINE)
    for x, y, r in parts:
        c.poly(circle(W * x, H * y, H * r), WHITE)
    cx, cy, r = W * 0.5, H * 0.55, H * 0.25
    c.poly(circle(cx, cy, r), (255, 214, 92), INK, 3.5)
    c.line([(cx, cy - r * 0.7), (cx, cy), (cx + r * 0.5, cy + r * 0.3)], INK, 4.5)
    c.poly(circle(cx, cy, 3.2), INK)
    return c.finish()


def make(out):
    """Writes the settings menu's pictures through the generator's output."""
    d = "Images/Settings/"
    out.image(d + "MenuOpen", menu_open(), "settings menu button while closed: three bars (white, tinted by the menu)")
    out.image(d + "MenuClose", menu_close(), "settings menu button while open: a cross (white, tinted by the menu)")
    out.image(d + "AvatarSigned", avatar_signed(), "avatar of a logged-in player: smiling, with a tick (white, tinted)")
    out.image(d + "AvatarUnsigned", avatar_unsigned(), "avatar when nobody is logged in: an outline with a question mark")
    out.image(d + "MenuBar", menu_bar(), "translucent bar behind the menu button, avatar and user name")
    out.image(d + "Form", form(), "panel of the login and logout forms and of the adult check")
    out.image(d + "LoginButton", login_button(), "violet button of the login, logout and confirm actions (white label)")
    out.image(d + "LinkButton", link_button(), "light pill of the register link and the back button")
    out.image(d + "SaveWaiting", save_waiting(),
              "a cloud with a clock: the progress is not stored in the portal yet (top corner)")


if __name__ == "__main__":
    # Draws only these pictures: tools/assetgen/settings.py [ASSETS_DIR]
    import sys
    from pathlib import Path

    from canvas import save_png

    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets")

    class _Out:
        def image(self, res, img, desc, quantize=True):
            save_png(img, root / (res + ".png"), quantize)
            print(f"  {res}.png: {desc}")

    sys.dont_write_bytecode = True
    make(_Out())
