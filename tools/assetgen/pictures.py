"""All pictures apart from the hero frames: notes, level pieces, menus, UI."""
import math

import numpy as np
from PIL import Image

from canvas import (OUTLINE, Canvas, Shape, Xf, arc, capsule, circle, ellipse, heart, rgba, round_polygon,
                    rounded_star, rrect, shade, triangle_rounded)
import heroes

HIGH = (40, 160, 255)
LOW = (240, 72, 60)
YELLOW = (255, 210, 40)
WHITE = (255, 255, 255)
SKY_TOP = (98, 182, 255)
SKY_BOTTOM = (206, 238, 255)


def with_alpha(img, factor):
    a = np.asarray(img).copy()
    a[..., 3] = np.round(a[..., 3].astype(np.float64) * factor).astype(np.uint8)
    return Image.fromarray(a, "RGBA")


def vertical_gradient(w, h, top, bottom, y0=0, y1=None):
    y1 = h if y1 is None else y1
    ys = np.clip((np.arange(h) - y0) / max(1, (y1 - y0)), 0, 1)[:, None]
    top, bottom = np.array(top, float), np.array(bottom, float)
    rgb = top[None, None, :] * (1 - ys[..., None]) + bottom[None, None, :] * ys[..., None]
    rgb = np.broadcast_to(rgb, (h, w, 3))
    a = np.full((h, w, 1), 255.0)
    return Image.fromarray(np.round(np.concatenate([rgb, a], axis=2)).astype(np.uint8), "RGBA")


def gradient_canvas(w, h, top, bottom, ss=2, y0=0, y1=None):
    c = Canvas(w, h, ss=ss)
    c.img = vertical_gradient(w * ss, h * ss, top, bottom, y0 * ss, (y1 if y1 is not None else h) * ss)
    return c


# ----------------------------------------------------------------- symbols
# The two note symbols, reused by the notes, the input areas and the hints:
# high = an upward-pointing bird (a triangle with wings), low = a round drum.

def high_symbol(cx, cy, size, col=HIGH, ow=None):
    ow = size * 0.05 if ow is None else ow
    s = size
    out = []
    for side in (-1, 1):  # wings, raised
        wing = [(cx + side * s * 0.18, cy + s * 0.05), (cx + side * s * 0.52, cy - s * 0.22),
                (cx + side * s * 0.44, cy + s * 0.18)]
        out.append(Shape(round_polygon(wing, s * 0.05), shade(col, 0.8), OUTLINE, ow))
    out.append(Shape(triangle_rounded(cx, cy, s * 0.72, s * 0.86, s * 0.1), col, OUTLINE, ow))
    out.append(Shape(ellipse(cx, cy + s * 0.22, s * 0.2, s * 0.13), shade(col, 1.55)))
    for side in (-1, 1):
        ex, ey = cx + side * s * 0.095, cy - s * 0.02
        out.append(Shape(circle(ex, ey, s * 0.075), WHITE, OUTLINE, ow * 0.6))
        out.append(Shape(circle(ex, ey + s * 0.01, s * 0.04), OUTLINE))
    beak = [(cx - s * 0.055, cy + s * 0.065), (cx + s * 0.055, cy + s * 0.065), (cx, cy + s * 0.14)]
    out.append(Shape(round_polygon(beak, s * 0.015), (255, 160, 30), OUTLINE, ow * 0.5))
    return out


def low_symbol(cx, cy, size, col=LOW, ow=None):
    ow = size * 0.05 if ow is None else ow
    s = size
    w2 = s * 0.44
    top, bot = cy - s * 0.2, cy + s * 0.24
    ry = s * 0.13
    body = ellipse(cx, bot, w2, ry, n=72)
    body = [p for p in body if p[1] >= bot] + [(cx - w2, top), (cx + w2, top)]
    body = sorted_hull(body, cx, (top + bot) / 2)
    out = [Shape(body, col, OUTLINE, ow)]
    # cords between the rims
    zig = []
    for i in range(7):
        x = cx - w2 * 0.85 + i * (2 * w2 * 0.85) / 6
        y = top + s * 0.1 if i % 2 == 0 else bot - s * 0.02
        zig.append((x, y))
    out.append(Shape(zig, WHITE, None, ow * 0.8, closed=False))
    out.append(Shape(arc(cx, bot, w2, ry, 0, 180), shade(col, 0.7), None, ow * 1.6, closed=False))
    out.append(Shape(ellipse(cx, top, w2, ry), (255, 240, 214), OUTLINE, ow))
    # drum sticks crossing above
    for side in (-1, 1):
        x0, y0 = cx + side * s * 0.05, top - s * 0.02
        x1, y1 = cx - side * s * 0.36, top - s * 0.36
        out.append(Shape(capsule(x0, y0, x1, y1, s * 0.03), (190, 130, 70), OUTLINE, ow * 0.6))
        out.append(Shape(circle(x1, y1, s * 0.06), (255, 236, 200), OUTLINE, ow * 0.6))
    return out


def crescent(cx, cy, r, ox, oy, r2, n=180):
    """Outline of a disc of radius r with a disc of radius r2 at offset (ox, oy) cut away."""
    outer = [p for p in circle(cx, cy, r, n) if math.hypot(p[0] - cx - ox, p[1] - cy - oy) >= r2]
    inner = [p for p in circle(cx + ox, cy + oy, r2, n) if math.hypot(p[0] - cx, p[1] - cy) <= r]
    # order the points along the outline: the outer arc forwards, the inner arc backwards
    ang = lambda p, x, y: math.atan2(p[1] - y, p[0] - x)  # noqa: E731
    a0 = math.atan2(oy, ox)
    key_o = lambda p: (ang(p, cx, cy) - a0) % (2 * math.pi)  # noqa: E731
    key_i = lambda p: (ang(p, cx + ox, cy + oy) - a0) % (2 * math.pi)  # noqa: E731
    return sorted(outer, key=key_o) + sorted(inner, key=key_i, reverse=True)


def sorted_hull(pts, cx, cy):
    return sorted(pts, key=lambda p: math.atan2(p[1] - cy, p[0] - cx))


def arrow(cx, cy, length, width, direction, col=WHITE, ow=6.0):
    """A fat arrow pointing 'up', 'down', 'left' or 'right'."""
    L, Wd = length, width
    pts = [(0, -L / 2), (Wd / 2, -L / 2 + Wd * 0.55), (Wd * 0.22, -L / 2 + Wd * 0.55), (Wd * 0.22, L / 2),
           (-Wd * 0.22, L / 2), (-Wd * 0.22, -L / 2 + Wd * 0.55), (-Wd / 2, -L / 2 + Wd * 0.55)]
    rot = {"up": 0, "right": 90, "down": 180, "left": -90}[direction]
    xf = Xf.translate(cx, cy) @ Xf.rotate(rot)
    return [Shape(round_polygon(xf.pts(pts), Wd * 0.06), col, OUTLINE, ow)]


def draw(c, shapes):
    for s in shapes:
        c.shape(s)


# ------------------------------------------------------------------ demo

def friendly_star(size=128):
    c = Canvas(size, size)
    s = size
    c.glow(circle(s / 2, s / 2, s * 0.36), (255, 240, 120, 160), s * 0.06)
    c.poly(rounded_star(s / 2, s * 0.53, s * 0.46, s * 0.22), YELLOW, OUTLINE, s * 0.05)
    c.poly(ellipse(s * 0.42, s * 0.38, s * 0.06, s * 0.04, -30), (255, 250, 210))
    for dx in (-1, 1):
        c.poly(ellipse(s / 2 + dx * s * 0.085, s * 0.5, s * 0.035, s * 0.05), OUTLINE)
        c.poly(circle(s / 2 + dx * s * 0.085 + s * 0.012, s * 0.485, s * 0.012), WHITE)
        c.poly(circle(s / 2 + dx * s * 0.17, s * 0.6, s * 0.035), (255, 150, 120))
    c.line(arc(s / 2, s * 0.56, s * 0.08, s * 0.06, 20, 160), OUTLINE, s * 0.03)
    return c.finish()


# ------------------------------------------------------------------ notes

NOTE_SIZE = 120


def note(high, machine):
    S = NOTE_SIZE
    c = Canvas(S, S)
    if machine:
        # the machine's notes sit on a dark square metal plate with rivets
        c.poly(rrect(6, 6, S - 6, S - 6, 18), (70, 82, 112), OUTLINE, 5)
        c.poly(rrect(14, 14, S - 14, S - 14, 12), None, (128, 144, 184), 3)
        for x, y in ((18, 18), (S - 18, 18), (18, S - 18), (S - 18, S - 18)):
            c.poly(circle(x, y, 3.5), (170, 182, 210), OUTLINE, 1.2)
    else:
        # the player's own notes shine: a white disc with a thick golden ring
        c.glow(circle(S / 2, S / 2, S * 0.44), (255, 240, 150, 200), 5)
        c.poly(circle(S / 2, S / 2, S * 0.45), (255, 200, 30), OUTLINE, 5)
        c.poly(circle(S / 2, S / 2, S * 0.36), WHITE, OUTLINE, 3)
    if high:
        draw(c, high_symbol(S / 2, S / 2 - 2, S * 0.62, ow=3.4))
    else:
        draw(c, low_symbol(S / 2, S / 2 + 6, S * 0.6, ow=3.4))
    return c.finish()


def note_contrast(high, machine):
    """The high-contrast look of a note: the two kinds differ in brightness as
    well as in symbol, so they stay apart without colour vision. A high note is
    a bright white plate with its bird drawn dark; a low note a black plate with
    a bright drum. Both have a thick black edge inside a white one, so either
    kind stands out on any background. The machine's plate is square, the
    player's round, as in the normal look."""
    S = NOTE_SIZE
    c = Canvas(S, S)
    plate = WHITE if high else (14, 14, 18)
    if machine:
        c.poly(rrect(2, 2, S - 2, S - 2, 20), WHITE)
        c.poly(rrect(8, 8, S - 8, S - 8, 16), (0, 0, 0))
        c.poly(rrect(15, 15, S - 15, S - 15, 11), plate)
    else:
        c.poly(circle(S / 2, S / 2, S * 0.49), WHITE)
        c.poly(circle(S / 2, S / 2, S * 0.44), (0, 0, 0))
        c.poly(circle(S / 2, S / 2, S * 0.38), plate)
    if high:
        draw(c, high_symbol(S / 2, S / 2 - 2, S * 0.6, col=(20, 70, 170), ow=4.5))
    else:
        draw(c, low_symbol(S / 2, S / 2 + 6, S * 0.58, col=(255, 196, 60), ow=3.0))
    return c.finish()


def hit_line():
    w, h = 48, 480
    c = Canvas(w, h)
    c.glow(rrect(10, 8, w - 10, h - 8, 14), (255, 255, 200, 200), 6)
    c.poly(rrect(14, 10, w - 14, h - 10, 10), (255, 210, 40), OUTLINE, 4)
    c.poly(rrect(20, 16, w - 20, h - 16, 5), (255, 250, 220))
    for y in range(40, h - 30, 40):
        c.poly(circle(w / 2, y, 3), (255, 190, 0))
    return c.finish()


# ------------------------------------------------------------ backgrounds

def periodic(xs, width, terms, phase_seed):
    r = np.random.default_rng(phase_seed)
    y = np.zeros_like(xs, dtype=float)
    for k, amp in terms:
        y += amp * np.sin(2 * np.pi * k * xs / width + r.uniform(0, 2 * np.pi))
    return y


def cloud(cx, cy, s):
    parts = [(-0.5, 0.15, 0.38), (-0.15, -0.12, 0.5), (0.3, -0.02, 0.42), (0.62, 0.2, 0.3), (0.05, 0.22, 0.4)]
    return [(cx + dx * s, cy + dy * s, r * s) for dx, dy, r in parts]


def draw_cloud(c, cx, cy, s):
    """A white cloud of overlapping circles over its pale blue shadow 6 px lower."""
    circles = cloud(cx, cy, s)
    for x, y, r in circles:
        c.poly(circle(x, y + 6, r), (180, 215, 245))
    for x, y, r in circles:
        c.poly(circle(x, y, r), WHITE)


def background_far():
    w, h = 1280, 720
    c = gradient_canvas(w, h, SKY_TOP, SKY_BOTTOM, ss=2, y1=540)
    xs = np.arange(0, w + 1, 4, dtype=float)
    clouds = [(120, 120, 90), (470, 80, 70), (760, 150, 100), (1080, 95, 75)]
    for cx, cy, s in clouds:
        for off in (-w, 0, w):
            draw_cloud(c, cx + off, cy, s)
    layers = [(430, [(1, 26), (3, 14), (5, 6)], 3, (150, 212, 186)),
              (500, [(2, 22), (3, 10), (7, 5)], 4, (112, 196, 120))]
    for base, terms, seed, col in layers:
        ys = base + periodic(xs, w, terms, seed)
        pts = list(zip(xs, ys)) + [(w, h), (0, h)]
        c.poly(pts, col)
        # a row of round trees on the nearer hills
        if seed == 4:
            for i in range(16):
                x = i * w / 16 + 30
                yy = base + periodic(np.array([x]), w, terms, seed)[0]
                for off in (-w, 0, w):
                    c.poly(capsule(x + off, yy + 10, x + off, yy - 26, 4), (130, 90, 60))
                    c.poly(circle(x + off, yy - 34, 16 + (i % 3) * 3), (70, 160, 80))
    c.poly([(0, 560), (w, 560), (w, h), (0, h)], (96, 180, 80))
    return c.finish()


GROUND_Y = 560


def background_near():
    w, h = 1280, 720
    c = Canvas(w, h, ss=2)
    xs = np.arange(0, w + 1, 4, dtype=float)
    # bushes behind the ground line
    for i, x in enumerate((90, 420, 700, 1010)):
        for off in (-w, 0, w):
            for dx, dy, r in ((-36, 0, 30), (0, -18, 40), (38, -2, 32)):
                c.poly(circle(x + off + dx, GROUND_Y - 14 + dy, r), (52, 150, 62), OUTLINE, 4)
            for dx, dy, r in ((-36, 0, 30), (0, -18, 40), (38, -2, 32)):
                c.poly(circle(x + off + dx, GROUND_Y - 14 + dy, r - 3), (60, 166, 70))
            c.poly(circle(x + off - 8, GROUND_Y - 42, 9), (110, 200, 110))
            for k, (bx, by) in enumerate(((-30, -10), (10, -36), (34, -8))):
                c.poly(circle(x + off + bx, GROUND_Y - 14 + by, 5), (235, 60, 80) if i % 2 else (255, 220, 60))
    top = GROUND_Y + periodic(xs, w, [(4, 3), (9, 2)], 5)
    c.poly(list(zip(xs, top)) + [(w, h), (0, h)], (176, 118, 66))
    c.poly(list(zip(xs, top + 26)) + [(w, h), (0, h)], (150, 98, 54))
    grass = list(zip(xs, top - 4))
    grass += [(x, t + 22 + 5 * math.sin(2 * math.pi * 13 * x / w)) for x, t in zip(xs[::-1], top[::-1])]
    c.poly(grass, (110, 200, 60))
    c.line(list(zip(xs, top - 4)), OUTLINE, 5)
    r = np.random.default_rng(7)
    for i in range(26):
        x, y, rr = r.uniform(0, w), r.uniform(GROUND_Y + 60, h - 20), r.uniform(6, 14)
        for off in (-w, 0, w):
            c.poly(ellipse(x + off, y, rr * 1.4, rr), (196, 150, 100), OUTLINE, 3)
    # flowers standing on the grass
    for i in range(12):
        x = 50 + i * w / 12 + (i % 3) * 17
        col = [(255, 90, 120), (255, 210, 40), (170, 110, 255), (255, 255, 255)][i % 4]
        for off in (-w, 0, w):
            xx = x + off
            c.line([(xx, GROUND_Y + 4), (xx, GROUND_Y - 26)], (60, 140, 50), 4)
            for k in range(5):
                a = 2 * math.pi * k / 5
                c.poly(circle(xx + 8 * math.cos(a), GROUND_Y - 30 + 8 * math.sin(a), 6.5), col, OUTLINE, 2)
            c.poly(circle(xx, GROUND_Y - 30, 5), (255, 170, 30), OUTLINE, 2)
    return c.finish()


def nightmare_overlay():
    w, h = 1280, 720
    c = gradient_canvas(w, h, (8, 10, 34), (26, 18, 58), ss=1)
    r = np.random.default_rng(13)
    for i in range(70):
        x, y, s = r.uniform(0, w), r.uniform(0, h), r.uniform(1.5, 4.0)
        c.glow(circle(x, y, s * 1.6), (200, 210, 255, 90), s * 1.5)
        c.poly(circle(x, y, s * 0.6), (230, 235, 255, 220))
    for x, y, s in ((180, 140, 14), (980, 520, 12), (620, 90, 10), (360, 600, 11)):
        c.glow(circle(x, y, s * 1.5), (255, 240, 180, 120), s)
        c.poly(rounded_star(x, y, s, s * 0.45), (250, 240, 190, 235))
    moon = crescent(1110, 120, 56, 26, -20, 50)
    c.glow(moon, (255, 250, 210, 110), 26)
    c.poly(moon, (250, 244, 210))
    return c.finish()


# ------------------------------------------------------------ level HUD

def life(full):
    S = 96
    c = Canvas(S, S)
    pts = heart(S / 2, S / 2 + 2, S * 0.84)
    if full:
        c.poly(pts, (236, 40, 72), OUTLINE, 5)
        c.poly(ellipse(S * 0.33, S * 0.34, S * 0.1, S * 0.06, -40), (255, 190, 200))
    else:
        # an empty, cracked heart: pale and broken in two
        c.poly(pts, (214, 214, 226, 150), (110, 110, 130), 5)
        crack = [(S * 0.5, S * 0.26), (S * 0.42, S * 0.42), (S * 0.56, S * 0.54), (S * 0.46, S * 0.7),
                 (S * 0.5, S * 0.86)]
        c.line(crack, (110, 110, 130), 5)
    return c.finish()


def judgement_panel():
    # near-white so that the code can tint it green or red
    w, h = 480, 120
    c = Canvas(w, h)
    c.poly(rrect(6, 10, w - 6, h - 4, 40), (0, 0, 0, 60))
    c.poly(rrect(6, 6, w - 6, h - 10, 40), WHITE, (200, 200, 200), 4)
    c.poly(rrect(20, 14, w - 20, h * 0.42, 24), (255, 255, 255, 255))
    return c.finish()


def input_area(high):
    w, h = 600, 680
    col = HIGH if high else LOW
    c = Canvas(w, h, ss=2)
    c.poly(rrect(8, 8, w - 8, h - 8, 60), rgba(col, 56), (255, 255, 255, 170), 8)
    icon = Canvas(w, h, ss=2)
    if high:
        draw(icon, arrow(w / 2, h * 0.25, 150, 150, "up", WHITE, 8))
        draw(icon, high_symbol(w / 2, h * 0.62, 300, ow=10))
    else:
        draw(icon, low_symbol(w / 2, h * 0.40, 300, ow=10))
        draw(icon, arrow(w / 2, h * 0.78, 150, 150, "down", WHITE, 8))
    img = c.finish()
    return Image.alpha_composite(img, with_alpha(icon.finish(), 0.78))


def keycap(c, cx, cy, s, direction):
    c.poly(rrect(cx - s / 2, cy - s / 2 + 8, cx + s / 2, cy + s / 2 + 8, s * 0.18), (150, 154, 170), OUTLINE, 5)
    c.poly(rrect(cx - s / 2, cy - s / 2, cx + s / 2, cy + s / 2, s * 0.18), (246, 246, 250), OUTLINE, 5)
    draw(c, arrow(cx, cy, s * 0.62, s * 0.5, direction, (60, 70, 90), 0.1))


def finger(c, tipx, tipy, s, side):
    """A hand whose index finger presses on (tipx, tipy), reaching down from the
    upper left (side -1) or upper right (side 1)."""
    skin, nail, sleeve = (255, 214, 176), (255, 240, 230), (90, 150, 255)
    # built pointing straight down with the tip at the origin, then turned
    parts = [
        Shape(rrect(-0.04 * s, -1.0 * s, 0.4 * s, -0.8 * s, 0.06 * s), sleeve, OUTLINE, 4),
        Shape(rrect(-0.06 * s, -0.84 * s, 0.38 * s, -0.44 * s, 0.14 * s), skin, OUTLINE, 4),
    ]
    for k in range(3):
        parts.append(Shape(circle(0.13 * s + k * 0.095 * s, -0.45 * s, 0.065 * s), skin, OUTLINE, 4))
    parts.append(Shape(capsule(-0.06 * s, -0.66 * s, -0.13 * s, -0.5 * s, 0.055 * s), skin, OUTLINE, 4))
    parts.append(Shape(capsule(0, -0.06 * s, 0, -0.6 * s, 0.075 * s), skin, OUTLINE, 4))
    parts.append(Shape(ellipse(0.02 * s, -0.09 * s, 0.035 * s, 0.05 * s), nail))
    xf = Xf.translate(tipx, tipy) @ Xf.rotate(side * 24) @ Xf.scale(-side, 1)
    c.shapes(parts, xf)
    for i in range(3):
        a = math.radians(-90 - side * (70 + 40 * i))
        c.line([(tipx + math.cos(a) * s * 0.16, tipy + math.sin(a) * s * 0.16),
                (tipx + math.cos(a) * s * 0.28, tipy + math.sin(a) * s * 0.28)], OUTLINE, 4)


def contrast_note(c, high, cx, cy, size):
    """The player's high-contrast note (white plate with a dark bird, black
    plate with a bright drum), `size` wide, centred on (cx, cy): what a
    picture shows of a note kind in the high-contrast look."""
    img = note_contrast(high, False).resize((int(size), int(size)), Image.LANCZOS)
    c.paste(img, cx - size / 2, cy - size / 2)


def tutorial(left, contrast=False):
    w, h = 400, 240
    c = Canvas(w, h)
    c.poly(rrect(6, 6, w - 6, h - 6, 40), (255, 255, 255, 215), OUTLINE, 4)
    key_x, sym_x = (110, 300) if left else (290, 100)
    keycap(c, key_x, 132, 120, "left" if left else "right")
    finger(c, key_x + (-34 if left else 34), 100, 92, -1 if left else 1)
    draw(c, arrow(w / 2, 130, 60, 50, "right" if left else "left", YELLOW, 4))
    if contrast:
        contrast_note(c, left, sym_x, 128, 150)
    elif left:
        draw(c, high_symbol(sym_x, 124, 140, ow=5))
    else:
        draw(c, low_symbol(sym_x, 132, 140, ow=5))
    return c.finish()


# -------------------------------------------------------------------- UI

def white():
    return Image.new("RGBA", (4, 4), (255, 255, 255, 255))


def panel():
    # near-white so that it can be tinted
    S = 256
    c = Canvas(S, S)
    c.poly(rrect(4, 10, S - 4, S - 2, 40), (0, 0, 0, 50))
    c.poly(rrect(4, 4, S - 4, S - 8, 40), (252, 252, 252), (190, 190, 200), 5)
    return c.finish()


def button():
    w, h = 320, 112
    c = Canvas(w, h)
    c.poly(rrect(6, 14, w - 6, h - 4, 44), (214, 130, 20), OUTLINE, 5)
    c.poly(rrect(6, 6, w - 6, h - 14, 44), (255, 200, 40), OUTLINE, 5)
    c.poly(rrect(26, 14, w - 26, 40, 14), (255, 232, 150))
    return c.finish()


def round_button(S, col, icon_fn):
    c = Canvas(S, S)
    c.poly(circle(S / 2, S / 2 + S * 0.03, S * 0.46), shade(col, 0.6), OUTLINE, S * 0.035)
    c.poly(circle(S / 2, S / 2, S * 0.46), col, OUTLINE, S * 0.035)
    c.poly(ellipse(S * 0.5, S * 0.2, S * 0.26, S * 0.09), rgba(shade(col, 1.5), 200))
    icon_fn(c, S)
    return c.finish()


def home_icon():
    def house(c, S):
        body = [(S * 0.3, S * 0.48), (S * 0.7, S * 0.48), (S * 0.7, S * 0.76), (S * 0.3, S * 0.76)]
        c.poly(round_polygon(body, 4), WHITE, OUTLINE, S * 0.03)
        roof = [(S * 0.2, S * 0.52), (S * 0.5, S * 0.24), (S * 0.8, S * 0.52)]
        c.poly(round_polygon(roof, 6), (255, 90, 80), OUTLINE, S * 0.03)
        c.poly(rrect(S * 0.44, S * 0.58, S * 0.56, S * 0.76, 4), (255, 190, 60), OUTLINE, S * 0.025)
    return round_button(128, (60, 150, 255), house)


def play_button():
    def tri(c, S):
        p = [(S * 0.38, S * 0.28), (S * 0.74, S * 0.5), (S * 0.38, S * 0.72)]
        c.poly(round_polygon(p, S * 0.05), WHITE, OUTLINE, S * 0.03)
    S = 256
    c = Canvas(S, S)
    c.glow(circle(S / 2, S / 2, S * 0.46), (255, 255, 200, 180), S * 0.03)
    img = c.finish()
    return Image.alpha_composite(img, round_button(S, (70, 200, 80), tri))


def strip():
    """Safe-frame band: 100 px (one world unit) of pattern in the upper half.

    The lower half is transparent, so with the pivot in the picture's centre
    the pattern starts at the pivot and extends upwards by one unit."""
    w = 100
    c = Canvas(w, 2 * w)
    c.poly([(0, 0), (w, 0), (w, w), (0, w)], (44, 52, 112))
    for i in range(-2, 4):
        x = i * 50
        c.poly([(x, 0), (x + 25, 0), (x + 25 + w, w), (x + w, w)], (54, 64, 132))
    for x, y in ((25, 25), (75, 75)):
        c.poly(rounded_star(x, y, 9, 4), (255, 214, 80))
    return c.finish()


# ----------------------------------------------------------- menu screens

def logo_letter_images(size, ss=4):
    """The five letters of the logo, each its own colour with a thick outline."""
    from PIL import ImageDraw, ImageFont
    from canvas import FONT_BOLD
    cols = [(255, 80, 80), (255, 170, 30), (255, 220, 40), (80, 200, 90), (60, 150, 255)]
    f = ImageFont.truetype(FONT_BOLD, int(size * ss))
    out = []
    for ch, col in zip("Hopsa", cols):
        stroke = int(size * ss * 0.09)
        box = f.getbbox(ch, stroke_width=stroke, anchor="ls")
        wpx, hpx = box[2] - box[0] + 4 * ss, box[3] - box[1] + 4 * ss
        img = Image.new("RGBA", (wpx, hpx), (0, 0, 0, 0))
        d = ImageDraw.Draw(img)
        org = (-box[0] + 2 * ss, -box[1] + 2 * ss)
        d.text((org[0], org[1] + int(size * ss * 0.05)), ch, font=f, fill=OUTLINE, anchor="ls",
               stroke_width=stroke, stroke_fill=OUTLINE)
        d.text(org, ch, font=f, fill=rgba(col), anchor="ls", stroke_width=stroke, stroke_fill=OUTLINE)
        hl = Image.new("RGBA", img.size, (0, 0, 0, 0))
        ImageDraw.Draw(hl).text(org, ch, font=f, fill=(255, 255, 255, 90), anchor="ls")
        mask = Image.new("L", img.size, 0)
        ImageDraw.Draw(mask).rectangle((0, 0, img.width, org[1] - size * ss * 0.42), fill=255)
        img = Image.composite(Image.alpha_composite(img, hl), img, mask)
        out.append((img, org[1]))
    return out


def compose_logo(w, h, letters, base_y, states, ss=4, sparkle=0.0, pop=1.0):
    """states: per letter (visible, dy, sx, sy) in final pixels and scales."""
    img = Image.new("RGBA", (w * ss, h * ss), (0, 0, 0, 0))
    gap = 6
    widths = [li.width / ss for li, _ in letters]
    total = sum(widths) + gap * (len(widths) - 1)
    x = (w - total * pop) / 2
    for (li, base), (vis, dy, sx, sy), wd in zip(letters, states, widths):
        if vis:
            nw, nh = max(1, int(li.width * sx * pop)), max(1, int(li.height * sy * pop))
            im = li.resize((nw, nh), Image.LANCZOS)
            cx = x + wd * pop / 2
            px = int(round(cx * ss - nw / 2))
            py = int(round((base_y + dy) * ss - base * sy * pop))
            layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
            layer.paste(im, (px, py))
            img = Image.alpha_composite(img, layer)
        x += (wd + gap) * pop
    c = Canvas(w, h, ss=ss)
    c.img = img
    if sparkle > 0:
        for i, (sx_, sy_, r) in enumerate(((0.1, 0.25, 22), (0.9, 0.2, 26), (0.16, 0.85, 16), (0.86, 0.82, 18),
                                           (0.5, 0.08, 14))):
            rr = r * sparkle
            c.poly(rounded_star(w * sx_, h * sy_, rr, rr * 0.45, rot=-90 + 12 * i), YELLOW, OUTLINE, 3)
    return c.finish()


JINGLE_W, JINGLE_H = 640, 320


def jingle_frames(fps_frames_land, pop_frame, count=16):
    letters = logo_letter_images(118)
    frames = []
    drop = [-330, -200, -80, 0, -18, 0]
    squash = [(1, 1), (0.95, 1.08), (0.92, 1.1), (1.2, 0.78), (0.94, 1.06), (1, 1)]
    base_y = 214
    for fr in range(count):
        states = []
        for i, land in enumerate(fps_frames_land):
            k = fr - (land - 3)
            if k < 0:
                states.append((False, 0, 1, 1))
            else:
                k = min(k, 5)
                states.append((True, drop[k], squash[k][0], squash[k][1]))
        pop = 1.0
        sparkle = 0.0
        if fr >= pop_frame:
            pop = {0: 1.08, 1: 1.03}.get(fr - pop_frame, 1.0)
            sparkle = min(1.0, 0.6 + 0.4 * (fr - pop_frame))
        frames.append(compose_logo(JINGLE_W, JINGLE_H, letters, base_y, states, sparkle=sparkle,
                                   pop=pop))
    return frames


def home_background():
    w, h = 1280, 720
    c = gradient_canvas(w, h, SKY_TOP, SKY_BOTTOM, ss=2, y1=560)
    # rainbow
    cols = [(255, 90, 90), (255, 170, 50), (255, 230, 60), (90, 210, 90), (70, 160, 255), (150, 100, 230)]
    for i, col in enumerate(cols):
        c.line(arc(640, 640, 560 - i * 24, 440 - i * 24, 180, 360, 90), rgba(col, 170), 25)
    # sun with a face
    c.poly(circle(150, 130, 70), (255, 220, 60), OUTLINE, 5)
    for k in range(12):
        a = 2 * math.pi * k / 12
        c.line([(150 + 84 * math.cos(a), 130 + 84 * math.sin(a)), (150 + 104 * math.cos(a), 130 + 104 * math.sin(a))],
               (255, 200, 40), 8)
    for dx in (-22, 22):
        c.poly(ellipse(150 + dx, 120, 7, 10), OUTLINE)
    c.line(arc(150, 138, 26, 18, 20, 160), OUTLINE, 5)
    for cx, cy, s in ((1030, 110, 80), (420, 70, 60)):
        draw_cloud(c, cx, cy, s)
    xs = np.arange(0, w + 1, 4, dtype=float)
    ys = 520 + periodic(xs, w, [(1, 20), (3, 10)], 8)
    c.poly(list(zip(xs, ys)) + [(w, h), (0, h)], (112, 196, 120))
    c.poly([(0, 600), (w, 600), (w, h), (0, h)], (96, 182, 76))
    c.line([(0, 600), (w, 600)], (80, 160, 60), 6)
    img = c.finish()
    # the five heroes in a row on the meadow, the first one in the middle
    spots = {"Tumbo": 640, "Kirra": 150, "Oskel": 340, "Vesna": 940, "Lidka": 1130}
    for name in heroes.HERO_NAMES:
        fig = heroes.render_pose(name, "Idle", 240, 300, heroes.fit_scale(name), 290)
        img.alpha_composite(fig, (int(spots[name] - 120), 700 - 300 + 4))
    logo = logo_letter_images(130)
    states = [(True, 0, 1, 1)] * 5
    title = compose_logo(640, 240, logo, 190, states, sparkle=0.7)
    img.alpha_composite(title, (320, 0))
    return img


CARD_W, CARD_H = 220, 280


def hero_card(name):
    rig = heroes.RIGS[name]
    main = rig["main"]
    c = Canvas(CARD_W, CARD_H)
    c.poly(rrect(6, 12, CARD_W - 6, CARD_H - 4, 30), (0, 0, 0, 60))
    c.poly(rrect(6, 6, CARD_W - 6, CARD_H - 10, 30), shade(main, 1.72), shade(main, 0.7), 6)
    c.poly(rrect(18, 18, CARD_W - 18, 196, 22), shade(main, 1.5))
    c.poly(ellipse(CARD_W / 2, 192, 70, 12), shade(main, 1.25))
    img = c.finish()
    fig = heroes.render_pose(name, "Idle", 200, 200, heroes.fit_scale(name) * 0.95, 196)
    img.alpha_composite(fig, (10, 0))
    c2 = Canvas(CARD_W, CARD_H)
    c2.text((CARD_W / 2, 236), name, 36, WHITE, stroke=4, stroke_fill=shade(main, 0.55))
    return Image.alpha_composite(img, c2.finish())


DIFF_S = 112
DIFFICULTY_COLOURS = {"Easy": (80, 200, 90), "Medium": (255, 190, 30), "Hard": (240, 90, 50),
                      "Nightmare": (70, 44, 130), "Freestyle": (40, 170, 240)}


def difficulty(kind):
    S = DIFF_S
    col = DIFFICULTY_COLOURS[kind]
    c = Canvas(S, S)
    c.poly(rrect(6, 12, S - 6, S - 2, 26), shade(col, 0.6), OUTLINE, 4)
    c.poly(rrect(6, 6, S - 6, S - 10, 26), col, OUTLINE, 4)
    c.poly(rrect(18, 12, S - 18, 28, 8), rgba(shade(col, 1.5), 180))
    cy = S / 2 - 2
    if kind in ("Easy", "Medium", "Hard"):
        n = {"Easy": 1, "Medium": 2, "Hard": 3}[kind]
        if n == 1:
            spots = [(S / 2, cy, 36)]
        elif n == 2:
            spots = [(S * 0.3, cy, 24), (S * 0.7, cy, 24)]
        else:
            spots = [(S * 0.22, cy + 8, 19), (S * 0.5, cy - 10, 21), (S * 0.78, cy + 8, 19)]
        for x, y, r in spots:
            c.poly(rounded_star(x, y, r, r * 0.48), YELLOW if kind != "Medium" else WHITE, OUTLINE, 3.5)
    elif kind == "Nightmare":
        moon = circle(S * 0.46, cy, 30)
        c.poly(moon, (255, 236, 140), OUTLINE, 3.5)
        c.poly(circle(S * 0.58, cy - 10, 26), col)
        c.poly(rounded_star(S * 0.72, cy + 16, 12, 5.5), YELLOW, OUTLINE, 3)
    else:
        # an endless loop: Freestyle never ends
        pts = []
        for i in range(120):
            t = 2 * math.pi * i / 120
            d = 1 + math.sin(t) ** 2
            pts.append((S / 2 + 38 * math.cos(t) / d, cy + 38 * math.sin(t) * math.cos(t) / d))
        c.line(pts + pts[:2], OUTLINE, 16)
        c.line(pts + pts[:2], WHITE, 9)
    return c.finish()


def locked():
    S = DIFF_S
    c = Canvas(S, S)
    c.poly(rrect(6, 6, S - 6, S - 2, 26), (30, 30, 44, 170))
    cx, cy = S / 2, S / 2 + 8
    shackle = arc(cx, cy - 16, 20, 22, 180, 360)
    c.line(shackle, OUTLINE, 15)
    c.line(shackle, (200, 200, 214), 8)
    c.poly(rrect(cx - 30, cy - 16, cx + 30, cy + 28, 10), (255, 196, 40), OUTLINE, 4)
    c.poly(circle(cx, cy + 2, 7), OUTLINE)
    c.poly([(cx - 4, cy + 4), (cx + 4, cy + 4), (cx + 3, cy + 18), (cx - 3, cy + 18)], OUTLINE)
    return c.finish()


# --------------------------------------------------------- settings menu

def menu_icon(close):
    def lines(c, S):
        if close:
            for a in (45, -45):
                xf = Xf.rotate(a, S / 2, S / 2)
                c.poly(xf.pts(rrect(S * 0.26, S * 0.45, S * 0.74, S * 0.55, 5)), WHITE, OUTLINE, 3)
        else:
            for y in (0.33, 0.5, 0.67):
                c.poly(rrect(S * 0.27, S * (y - 0.05), S * 0.73, S * (y + 0.05), 5), WHITE, OUTLINE, 3)
    return round_button(96, (120, 100, 230), lines)


def avatar(signed):
    def face(c, S):
        skin = (255, 214, 176) if signed else (200, 200, 210)
        c.poly(ellipse(S / 2, S * 0.86, S * 0.3, S * 0.2), (255, 120, 80) if signed else (160, 160, 176),
               OUTLINE, 3)
        c.poly(circle(S / 2, S * 0.44, S * 0.2), skin, OUTLINE, 3)
        if signed:
            for dx in (-1, 1):
                c.poly(circle(S / 2 + dx * S * 0.07, S * 0.42, S * 0.025), OUTLINE)
            c.line(arc(S / 2, S * 0.47, S * 0.08, S * 0.06, 20, 160), OUTLINE, 3)
    return round_button(96, (60, 190, 120) if signed else (150, 150, 166), face)


# ------------------------------------------------- feedback without reading
# Pictures beside the judgement texts and the refused-press alert, a trophy
# beside the best score, and the light behind the lane whose turn it is. Each
# reads on its own, in colour and in greyscale (thick dark outlines).

FEEDBACK_SIZE = 128


def judgement_hit():
    """A hit: a big smiling gold star with a glow."""
    S = FEEDBACK_SIZE
    c = Canvas(S, S)
    c.glow(circle(S / 2, S / 2, S * 0.38), (255, 246, 150, 170), S * 0.07)
    c.poly(rounded_star(S / 2, S * 0.54, S * 0.47, S * 0.23), YELLOW, OUTLINE, S * 0.05)
    for dx in (-1, 1):
        c.poly(ellipse(S / 2 + dx * S * 0.085, S * 0.5, S * 0.035, S * 0.05), OUTLINE)
    c.line(arc(S / 2, S * 0.57, S * 0.09, S * 0.07, 20, 160), OUTLINE, S * 0.035)
    return c.finish()


def judgement_time():
    """The wrong moment: an alarm clock with its hands and two bells."""
    S = FEEDBACK_SIZE
    c = Canvas(S, S)
    cx, cy, r = S / 2, S * 0.56, S * 0.36
    for side in (-1, 1):
        c.poly(circle(cx + side * S * 0.27, S * 0.2, S * 0.11), (255, 150, 40), OUTLINE, S * 0.04)
        c.line([(cx + side * S * 0.2, S * 0.86), (cx + side * S * 0.3, S * 0.96)], OUTLINE, S * 0.05)
    c.poly(circle(cx, cy, r), (255, 150, 40), OUTLINE, S * 0.05)
    c.poly(circle(cx, cy, r * 0.78), WHITE, OUTLINE, S * 0.03)
    for k in range(12):
        a = math.radians(k * 30)
        c.poly(circle(cx + math.cos(a) * r * 0.64, cy + math.sin(a) * r * 0.64, S * 0.018), OUTLINE)
    c.line([(cx, cy), (cx, cy - r * 0.55)], OUTLINE, S * 0.05)
    c.line([(cx, cy), (cx + r * 0.42, cy + r * 0.12)], OUTLINE, S * 0.045)
    c.poly(circle(cx, cy, S * 0.035), (240, 72, 60), OUTLINE, S * 0.015)
    return c.finish()


def ear(c, cx, cy, s, waves=True):
    """A listening ear (pink) with sound waves coming to it from the right."""
    skin = (255, 196, 170)
    outer = ellipse(cx, cy, s * 0.3, s * 0.42, n=96)
    c.poly(outer, skin, OUTLINE, s * 0.05)
    c.line(arc(cx + s * 0.02, cy - s * 0.05, s * 0.17, s * 0.24, 150, 390), (200, 110, 100), s * 0.06)
    c.poly(ellipse(cx + s * 0.02, cy + s * 0.08, s * 0.07, s * 0.1), (230, 140, 130))
    if waves:
        for i in range(3):
            r = s * (0.46 + 0.14 * i)
            c.line(arc(cx + s * 0.05, cy, r, r, -35, 35), (40, 160, 255), s * 0.05)


def judgement_missed():
    """No press: a finger tapping a key, with tap marks (do press)."""
    S = FEEDBACK_SIZE
    c = Canvas(S, S)
    c.poly(rrect(S * 0.16, S * 0.56, S * 0.84, S * 0.9, S * 0.1), (150, 154, 170), OUTLINE, S * 0.04)
    c.poly(rrect(S * 0.16, S * 0.5, S * 0.84, S * 0.84, S * 0.1), (246, 246, 250), OUTLINE, S * 0.04)
    finger(c, S * 0.5, S * 0.55, S * 0.52, 1)
    return c.finish()


def judgement_wrong_key(contrast=False):
    """The wrong key: the bird and the drum swapped, with two arrows between
    (in the high-contrast look as the two high-contrast notes)."""
    S = FEEDBACK_SIZE
    c = Canvas(S, S)
    if contrast:
        contrast_note(c, True, S * 0.2, S * 0.56, S * 0.4)
        contrast_note(c, False, S * 0.8, S * 0.56, S * 0.4)
    else:
        draw(c, high_symbol(S * 0.22, S * 0.56, S * 0.42, ow=S * 0.03))
        draw(c, low_symbol(S * 0.78, S * 0.6, S * 0.42, ow=S * 0.03))
    draw(c, arrow(S * 0.5, S * 0.36, S * 0.3, S * 0.2, "right", YELLOW, S * 0.03))
    draw(c, arrow(S * 0.5, S * 0.76, S * 0.3, S * 0.2, "left", YELLOW, S * 0.03))
    return c.finish()


def listen():
    """The refused press (the machine is playing): a big ear listening."""
    S = FEEDBACK_SIZE
    c = Canvas(S, S)
    ear(c, S * 0.36, S * 0.5, S * 0.8)
    return c.finish()


def trophy():
    """Beside the best score: a golden cup on a stand."""
    S = 64
    c = Canvas(S, S)
    gold, dark = (255, 200, 40), (200, 140, 20)
    for side in (-1, 1):
        c.line(arc(S / 2 + side * S * 0.26, S * 0.3, S * 0.12, S * 0.13, 90 - side * 90 - 90, 90 - side * 90 + 90),
               OUTLINE, S * 0.07)
        c.line(arc(S / 2 + side * S * 0.26, S * 0.3, S * 0.12, S * 0.13, 90 - side * 90 - 90, 90 - side * 90 + 90),
               gold, S * 0.035)
    cup = [(S * 0.24, S * 0.12), (S * 0.76, S * 0.12)] + arc(S / 2, S * 0.3, S * 0.26, S * 0.3, 0, 180)[::-1][::-1]
    c.poly(sorted_hull(cup, S / 2, S * 0.28), gold, OUTLINE, S * 0.05)
    c.poly(rrect(S * 0.44, S * 0.56, S * 0.56, S * 0.74, S * 0.02), dark, OUTLINE, S * 0.04)
    c.poly(rrect(S * 0.28, S * 0.74, S * 0.72, S * 0.9, S * 0.05), dark, OUTLINE, S * 0.05)
    c.poly(ellipse(S * 0.38, S * 0.24, S * 0.05, S * 0.08, -20), (255, 246, 190))
    return c.finish()


def lane_light():
    """A soft white band as wide as the screen (1280x100, drawn unscaled):
    tinted and shown behind the lane whose turn it is."""
    w, h = 1280, 100
    ys = np.abs(np.arange(h) - (h - 1) / 2) / (h / 2)
    a = np.clip(1.0 - ys ** 3, 0, 1) * 120
    xs = np.arange(w)
    fade = np.clip(np.minimum(xs, w - 1 - xs) / 40.0, 0, 1)
    alpha = np.round(a[:, None] * fade[None, :]).astype(np.uint8)
    rgb = np.full((h, w, 3), 255, np.uint8)
    return Image.fromarray(np.concatenate([rgb, alpha[..., None]], axis=2), "RGBA")


def label_plate(w, h, rad):
    """A near-white rounded plate behind a label the level shows for a moment
    (the count-in numbers, the refused-press alert), made at the size it is
    drawn, so it is never scaled: the code tints it light or, on Nightmare,
    dark, and fades it with its label."""
    c = Canvas(w, h)
    c.poly(rrect(3, 3, w - 3, h - 3, rad), WHITE, (210, 210, 220), 3)
    return c.finish()


def completed_badge():
    """On a Level Select difficulty button whose level is completed: a green
    disc with a white tick."""
    S = 56
    c = Canvas(S, S)
    c.poly(circle(S / 2, S / 2, S * 0.44), (40, 170, 70), OUTLINE, S * 0.06)
    c.line([(S * 0.27, S * 0.52), (S * 0.44, S * 0.68), (S * 0.74, S * 0.34)], WHITE, S * 0.11)
    return c.finish()


def tutorial_touch(left, contrast=False):
    """The hint on touch screens: a finger tapping the left (high) or right
    (low) half of a phone, with the note it plays."""
    w, h = 400, 240
    c = Canvas(w, h)
    c.poly(rrect(6, 6, w - 6, h - 6, 40), (255, 255, 255, 215), OUTLINE, 4)
    px, pw, py, ph = (40, 200, 50, 150) if left else (160, 200, 50, 150)
    c.poly(rrect(px, py, px + pw, py + ph, 18), (60, 70, 90), OUTLINE, 4)
    half = (HIGH if left else LOW)
    hx0 = px + 12 if left else px + pw / 2
    c.poly(rrect(hx0, py + 12, hx0 + pw / 2 - 12, py + ph - 12, 10), shade(half, 1.35), None)
    tipx, tipy = hx0 + (pw / 2 - 12) / 2, py + ph / 2 + 10
    finger(c, tipx, tipy, 92, -1 if left else 1)
    if contrast:
        contrast_note(c, left, 320 if left else 80, 128, 130)
    elif left:
        draw(c, high_symbol(320, 124, 120, ow=5))
    else:
        draw(c, low_symbol(80, 132, 120, ow=5))
    return c.finish()


# ----------------------------------------------------------- the web app's icons

def web_icon(S, maskable):
    """The installed web app's icon: the play button on the game's sky.

    A maskable icon fills its whole square (the launcher cuts its own shape)
    and keeps the button inside the middle 80 % circle, the safe zone; the
    plain one is a rounded square with clear corners."""
    c = Canvas(S, S)
    sky = vertical_gradient(S, S, SKY_TOP, SKY_BOTTOM)
    if maskable:
        c.poly([(0, 0), (S, 0), (S, S), (0, S)], SKY_TOP)
    else:
        c.poly(rrect(0, 0, S, S, S * 0.2), SKY_TOP)
    img = sky.copy()
    img.putalpha(c.finish().split()[3])
    c = Canvas(S, S)
    c.poly(ellipse(S * 0.5, S * 0.83, S * 0.4, S * 0.09), (110, 200, 90))
    for x, y, r in ((0.24, 0.2, 0.05), (0.78, 0.26, 0.04)):
        c.poly(rounded_star(S * x, S * y, S * r, S * r * 0.45), YELLOW, OUTLINE, S * 0.008)
    img = Image.alpha_composite(img, c.finish())
    button_size = int(S * (0.56 if maskable else 0.66))
    button = play_button().resize((button_size, button_size), Image.LANCZOS)
    at = ((S - button_size) // 2, int(S * 0.5 - button_size * 0.5))
    img.alpha_composite(button, at)
    return img
