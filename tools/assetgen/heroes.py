"""The five heroes: a rig per hero and the poses of the hero animation.

A figure is built in its own units with the hip at (0, 0), y pointing down
and the figure facing right. `build` returns the list of shapes for one pose;
`render_frames` fits all poses of a hero into one common scale and draws
them on the hero's canvas.
"""
import math

from canvas import (OUTLINE, Canvas, Shape, Xf, arc, bbox, capsule, circle, ellipse,
                    rounded_star, round_polygon, shade)

HERO_NAMES = ["Tumbo", "Kirra", "Oskel", "Vesna", "Lidka"]

# The hero code raises the figure of some heroes by a fixed amount (world
# units, 100 px each). Their canvases are taller by twice that offset so
# that, with the pivot in the centre, every hero's feet end up on the same
# ground line: feet stand FOOT_MARGIN px above the bottom edge and
# FEET_BELOW_ORIGIN px below the hero's own origin.
HERO_RAISE = {"Tumbo": 0.0, "Kirra": 0.0, "Oskel": 0.38, "Vesna": 0.44, "Lidka": 0.38}
FRAME_W = 200
BASE_H = 200
FOOT_MARGIN = 8
FEET_BELOW_ORIGIN = BASE_H // 2 - FOOT_MARGIN  # 92 px = 0.92 world units


def canvas_height(name):
    return BASE_H + int(round(HERO_RAISE[name] * 100 * 2))


W = 5.0  # outline stroke width in figure units

RIGS = {
    "Tumbo": dict(  # a round, chubby brown bear
        main=(168, 104, 58), light=(246, 214, 162), accent=(70, 44, 36),
        body=(0, -40, 46, 50), belly=(8, -34, 30, 36),
        head=(10, -108, 41), ears="round", muzzle="bear", tail="stub",
        leg_len=30, leg_r=12, hips=(-16, 14), foot=(18, 11), foot_col=None,
        shoulder=(4, -68), arm_len=34, arm_r=10, hand=11, arms="paw",
        eyes=[(-4, -10), (22, -12)], eye=(8, 10), mouth=(30, 22, 10),
    ),
    "Kirra": dict(  # a slim orange fox with pointed ears and a bushy tail
        main=(246, 128, 28), light=(255, 246, 232), accent=(58, 40, 44),
        body=(0, -36, 30, 42), belly=(9, -30, 18, 30),
        head=(14, -100, 34), ears="pointy", muzzle="fox", tail="bushy",
        leg_len=42, leg_r=8.5, hips=(-10, 10), foot=(14, 9), foot_col=(58, 40, 44),
        shoulder=(6, -62), arm_len=34, arm_r=7.5, hand=9, arms="paw",
        eyes=[(-2, -8), (20, -10)], eye=(7.5, 10), mouth=(36, 18, 8),
    ),
    "Oskel": dict(  # a wide green frog with eyes on top
        main=(88, 188, 70), light=(214, 242, 150), accent=(40, 100, 40),
        body=(0, -32, 44, 38), belly=(10, -26, 30, 28),
        head=(10, -80, 46), ears="frog", muzzle="frog", tail=None,
        leg_len=40, leg_r=8.5, hips=(-16, 14), foot=(22, 8), foot_col=None,
        shoulder=(8, -48), arm_len=32, arm_r=7.5, hand=10, arms="paw",
        eyes=[(-14, -34), (22, -34)], eye=(11, 12), mouth=(12, 8, 30),
    ),
    "Vesna": dict(  # a pink bunny with long ears and a white puff tail
        main=(244, 150, 204), light=(255, 232, 246), accent=(210, 70, 140),
        body=(0, -36, 32, 42), belly=(8, -30, 20, 30),
        head=(10, -98, 35), ears="long", muzzle="bunny", tail="puff",
        leg_len=34, leg_r=10, hips=(-12, 12), foot=(20, 9), foot_col=None,
        shoulder=(5, -62), arm_len=32, arm_r=8.5, hand=10, arms="paw",
        eyes=[(-2, -6), (20, -8)], eye=(8, 10.5), mouth=(28, 16, 8),
    ),
    "Lidka": dict(  # a navy penguin with a white belly, orange beak and a red scarf
        main=(46, 58, 110), light=(255, 255, 255), accent=(255, 160, 30),
        body=(0, -50, 42, 58), belly=(10, -44, 30, 46),
        head=(8, -112, 34), ears="tuft", muzzle="beak", tail="penguin",
        leg_len=14, leg_r=8, hips=(-14, 14), foot=(20, 8), foot_col=(255, 160, 30),
        shoulder=(6, -80), arm_len=40, arm_r=9, hand=0, arms="flipper",
        eyes=[(2, -8), (22, -10)], eye=(7.5, 10), mouth=(36, 14, 8),
    ),
}

POSES = {
    # run cycle: contact, passing (lifted), contact mirrored, passing mirrored
    "Run1": dict(legs=(38, -36), lens=(1.0, 1.0), arms=(-42, 44), lean=10, face="smile"),
    "Run2": dict(legs=(14, -4), lens=(0.72, 1.0), arms=(-10, 14), lean=10, face="smile"),
    "Run3": dict(legs=(-36, 38), lens=(1.0, 1.0), arms=(44, -42), lean=10, face="smile"),
    "Run4": dict(legs=(-4, 14), lens=(1.0, 0.72), arms=(14, -10), lean=10, face="smile"),
    "Hop": dict(legs=(34, -24), lens=(0.7, 0.7), arms=(84, -150), lean=0, face="happy", lift=14),
    "Stumble": dict(legs=(30, -70), lens=(0.85, 1.0), arms=(62, -150), lean=32, face="surprised",
                    tilt=10),
    "Fall": dict(legs=(40, 20), lens=(1.0, 1.0), arms=(120, 70), lean=0, face="dizzy", lying=True),
    "Idle": dict(legs=(6, -6), lens=(1.0, 1.0), arms=(-14, 12), lean=0, face="smile"),
}
FRAMES = list(POSES.keys())


def _limb(x, y, ang, length, r, col):
    ex = x + length * math.sin(math.radians(ang))
    ey = y + length * math.cos(math.radians(ang))
    return Shape(capsule(x, y, ex, ey, r), col, OUTLINE, W), (ex, ey)


def _eye(cx, cy, ew, eh, face, look=(2.0, 1.0)):
    out = []
    if face == "happy":
        out.append(Shape(arc(cx, cy + eh * 0.3, ew, eh * 0.8, 200, 340), OUTLINE, None, 3.6, closed=False))
        return out
    if face == "dizzy":
        pts = []
        for i in range(40):
            t = i / 39 * 4.2 * math.pi
            rr = ew * 1.05 * i / 39
            pts.append((cx + rr * math.cos(t), cy + rr * math.sin(t)))
        out.append(Shape(ellipse(cx, cy, ew * 1.25, eh * 1.15), (255, 255, 255), OUTLINE, 3.0))
        out.append(Shape(pts, OUTLINE, None, 2.4, closed=False))
        return out
    big = 1.25 if face == "surprised" else 1.0
    out.append(Shape(ellipse(cx, cy, ew * big, eh * big), (255, 255, 255), OUTLINE, 3.0))
    pr = ew * (0.42 if face == "surprised" else 0.62)
    px, py = cx + look[0], cy + look[1]
    out.append(Shape(circle(px, py, pr), (24, 20, 34)))
    out.append(Shape(circle(px + pr * 0.35, py - pr * 0.4, pr * 0.38), (255, 255, 255)))
    return out


def _mouth(mx, my, mw, face):
    if face in ("smile",):
        return [Shape(arc(mx, my - mw * 0.4, mw, mw * 0.7, 20, 160), OUTLINE, None, 3.4, closed=False)]
    if face == "happy":
        pts = arc(mx, my - mw * 0.2, mw * 1.1, mw * 1.0, 0, 180) + [(mx - mw * 1.1, my - mw * 0.2)]
        tongue = ellipse(mx, my + mw * 0.45, mw * 0.55, mw * 0.32)
        return [Shape(pts, (190, 40, 60), OUTLINE, 3.0), Shape(tongue, (255, 120, 140))]
    if face == "surprised":
        return [Shape(ellipse(mx, my, mw * 0.45, mw * 0.6), (150, 30, 50), OUTLINE, 3.0)]
    if face == "dizzy":
        pts = [(mx - mw + 2 * mw * i / 16, my + 2.2 * math.sin(i / 16 * 3 * math.pi)) for i in range(17)]
        return [Shape(pts, OUTLINE, None, 3.0, closed=False)]
    return []


def _ears_back(rig, hx, hy, r, main, light):
    kind = rig["ears"]
    out = []
    if kind == "round":
        a = math.radians(-38)
        ex, ey = hx + r * 0.88 * math.sin(a), hy - r * 0.88 * math.cos(a)
        out.append(Shape(circle(ex, ey, r * 0.36), shade(main, 0.85), OUTLINE, W))
        out.append(Shape(circle(ex, ey, r * 0.18), light))
    elif kind == "pointy":
        base = [(hx - r * 0.80, hy - r * 0.35), (hx - r * 0.55, hy - r * 1.55), (hx - r * 0.05, hy - r * 0.80)]
        out.append(Shape(round_polygon(base, 4), shade(main, 0.85), OUTLINE, W))
    elif kind == "long":
        out.append(Shape(ellipse(hx - r * 0.38, hy - r * 1.55, r * 0.30, r * 1.0, -14), shade(main, 0.85),
                         OUTLINE, W))
        out.append(Shape(ellipse(hx - r * 0.38, hy - r * 1.50, r * 0.14, r * 0.72, -14), shade(light, 0.93)))
    return out


def _ears_front(rig, hx, hy, r, main, light):
    kind = rig["ears"]
    out = []
    if kind == "round":
        a = 34
        ex, ey = hx + r * 0.88 * math.sin(math.radians(a)), hy - r * 0.88 * math.cos(math.radians(a))
        out.append(Shape(circle(ex, ey, r * 0.36), main, OUTLINE, W))
        out.append(Shape(circle(ex, ey, r * 0.18), light))
    elif kind == "pointy":
        base = [(hx - r * 0.05, hy - r * 0.75), (hx + r * 0.45, hy - r * 1.62), (hx + r * 0.80, hy - r * 0.42)]
        out.append(Shape(round_polygon(base, 4), main, OUTLINE, W))
        inner = [(hx + r * 0.18, hy - r * 0.80), (hx + r * 0.45, hy - r * 1.35), (hx + r * 0.62, hy - r * 0.62)]
        out.append(Shape(round_polygon(inner, 3), (58, 40, 44)))
    elif kind == "long":
        out.append(Shape(ellipse(hx + r * 0.30, hy - r * 1.62, r * 0.32, r * 1.05, 10), main, OUTLINE, W))
        out.append(Shape(ellipse(hx + r * 0.30, hy - r * 1.57, r * 0.15, r * 0.76, 10), light))
    elif kind == "tuft":
        pts = [(hx - r * 0.2, hy - r * 0.9), (hx - r * 0.05, hy - r * 1.45), (hx + r * 0.12, hy - r * 0.95),
               (hx + r * 0.35, hy - r * 1.35), (hx + r * 0.4, hy - r * 0.85)]
        out.append(Shape(round_polygon(pts, 3), main, OUTLINE, W))
    return out


def _head(rig, face):
    hx, hy, r = rig["head"]
    main, light = rig["main"], rig["light"]
    out = _ears_back(rig, hx, hy, r, main, light)
    kind = rig["muzzle"]
    if kind == "frog":
        # frog: a wide head with two eye bumps on top
        for i, (ex, ey) in enumerate(rig["eyes"]):
            col = shade(main, 0.88) if i == 0 else main
            out.append(Shape(circle(hx + ex, hy + ey + 4, 17), col, OUTLINE, W))
        out.append(Shape(ellipse(hx, hy, r, r * 0.66), main, OUTLINE, W))
        out.append(Shape(ellipse(hx + 8, hy + r * 0.30, r * 0.72, r * 0.30), rig["light"]))
        for sx, sy, sr in ((-30, -6, 6), (-20, 10, 4), (-36, 8, 3.5)):
            out.append(Shape(circle(hx + sx, hy + sy, sr), rig["accent"]))
        out.append(Shape(circle(hx + 34, hy + 2, 6.5), (255, 150, 160)))
    else:
        out.append(Shape(circle(hx, hy, r), main, OUTLINE, W))
    out += _ears_front(rig, hx, hy, r, main, light)
    if kind == "bear":
        out.append(Shape(ellipse(hx + 22, hy + 12, 19, 14), light, OUTLINE, 3.0))
        out.append(Shape(ellipse(hx + 34, hy + 5, 7.5, 5.5), rig["accent"]))
        out.append(Shape(circle(hx - 10, hy + 12, 5.5), (255, 150, 140)))
    elif kind == "fox":
        cheek = [(hx - 4, hy + 4), (hx + 52, hy + 10), (hx + 30, hy + 30), (hx - 2, hy + 28)]
        out.append(Shape(round_polygon(cheek, 8), rig["light"], OUTLINE, 3.0))
        out.append(Shape(ellipse(hx + 50, hy + 8, 6.5, 5.5), rig["accent"]))
        out.append(Shape(circle(hx - 12, hy + 14, 5), (255, 150, 140)))
    elif kind == "bunny":
        out.append(Shape(ellipse(hx + 20, hy + 12, 15, 11), light, None, 0))
        out.append(Shape(round_polygon([(hx + 28, hy + 4), (hx + 38, hy + 4), (hx + 33, hy + 10)], 2),
                         rig["accent"], OUTLINE, 2.0))
        out.append(Shape(circle(hx - 10, hy + 12, 5.5), (255, 120, 170)))
    elif kind == "beak":
        out.append(Shape(ellipse(hx + 10, hy + 4, r * 0.78, r * 0.74), rig["light"]))
        out.append(Shape(circle(hx - 4, hy + 14, 5), (255, 150, 170)))
    for i, (ex, ey) in enumerate(rig["eyes"]):
        out += _eye(hx + ex, hy + ey, rig["eye"][0], rig["eye"][1], face)
    mx, my, mw = rig["mouth"]
    if kind == "frog":
        if face == "smile":
            out.append(Shape(arc(hx + mx, hy + my - 14, mw, 14, 25, 155), OUTLINE, None, 3.4, closed=False))
        else:
            out += _mouth(hx + mx, hy + my, mw * 0.5, face)
    else:
        out += _mouth(hx + mx - 2, hy + my, mw, face)
    if kind == "bunny" and face in ("smile", "happy"):
        out.append(Shape([(hx + 24, hy + 18), (hx + 32, hy + 18), (hx + 32, hy + 26), (hx + 24, hy + 26)],
                         (255, 255, 255), OUTLINE, 2.0))
    if kind == "beak":
        beak = [(hx + 28, hy - 2), (hx + 54, hy + 8), (hx + 28, hy + 16)]
        out.append(Shape(round_polygon(beak, 4), rig["accent"], OUTLINE, 3.5))
    if face == "surprised":
        for ex, ey in rig["eyes"]:
            yb = hy + ey - rig["eye"][1] * 1.25 - 7
            out.append(Shape([(hx + ex - 6, yb + 1), (hx + ex + 6, yb - 2)], OUTLINE, None, 3.0, closed=False))
    return out


def _tail(rig):
    main, light = rig["main"], rig["light"]
    kind = rig["tail"]
    bx, by, brx, bry = rig["body"]
    if kind == "stub":
        return [Shape(circle(bx - brx * 0.95, by + bry * 0.35, 11), shade(main, 0.9), OUTLINE, W)]
    if kind == "bushy":
        cx, cy, rx, ry, rot = bx - brx - 20, by - 10, 40, 17, 38
        ax, ay = math.cos(math.radians(rot)), math.sin(math.radians(rot))
        d = rx - 13
        return [Shape(ellipse(cx, cy, rx, ry, rot), main, OUTLINE, W),
                Shape(ellipse(cx - ax * d, cy - ay * d, 12, ry - 2.6, rot), light, None, 0)]
    if kind == "puff":
        return [Shape(circle(bx - brx * 0.98, by + bry * 0.30, 14), (255, 255, 255), OUTLINE, W)]
    if kind == "penguin":
        pts = [(bx - brx * 0.7, by + bry * 0.6), (bx - brx - 14, by + bry * 0.95), (bx - brx * 0.2, by + bry * 0.9)]
        return [Shape(round_polygon(pts, 4), shade(main, 0.85), OUTLINE, W)]
    return []


def _arm(rig, ang, front):
    sx, sy = rig["shoulder"]
    col = rig["main"] if front else shade(rig["main"], 0.8)
    if rig["arms"] == "flipper":
        L = rig["arm_len"]
        ex = sx + L * 0.5 * math.sin(math.radians(ang))
        ey = sy + L * 0.5 * math.cos(math.radians(ang))
        return [Shape(ellipse(ex, ey, rig["arm_r"], L * 0.55, -ang), col, OUTLINE, W)]
    s, (hx, hy) = _limb(sx, sy, ang, rig["arm_len"], rig["arm_r"], col)
    out = [s]
    if rig["hand"]:
        out.append(Shape(circle(hx, hy, rig["hand"]), col, OUTLINE, W))
    return out


def _leg(rig, ang, lenf, front):
    hxs = rig["hips"]
    hx = hxs[1] if front else hxs[0]
    col = rig["main"] if front else shade(rig["main"], 0.8)
    fcol = rig["foot_col"] or rig["main"]
    if not front:
        fcol = shade(fcol, 0.8)
    s, (ex, ey) = _limb(hx, 0, ang, rig["leg_len"] * lenf, rig["leg_r"], col)
    frx, fry = rig["foot"]
    rot = -ang * 0.6
    fx = ex + frx * 0.45 * math.cos(math.radians(rot))
    fy = ey + frx * 0.45 * math.sin(math.radians(rot))
    return [s, Shape(ellipse(fx, fy, frx, fry, rot), fcol, OUTLINE, W)]


def _scarf(rig):
    if rig["muzzle"] != "beak":
        return [], []
    hx, hy, r = rig["head"]
    band = ellipse(hx - 2, hy + r * 0.98, r * 0.92, 9)
    tail = [(hx - r * 0.6, hy + r * 0.95), (hx - r * 1.35, hy + r * 1.05 + 10),
            (hx - r * 1.30, hy + r * 1.45 + 10), (hx - r * 0.4, hy + r * 1.2)]
    red = (232, 52, 64)
    return ([Shape(round_polygon(tail, 3), shade(red, 0.85), OUTLINE, 4.0)],
            [Shape(band, red, OUTLINE, 4.0)])


def build(name, frame):
    """Shapes of one pose in figure units, plus the head centre (for effects)."""
    rig = RIGS[name]
    pose = POSES[frame]
    upper = Xf.rotate(pose["lean"], 0, 0)
    face = pose["face"]
    shapes = []

    def add(lst, xf=None):
        shapes.extend(s.transformed(xf) if xf is not None else s for s in lst)

    scarf_tail, scarf_band = _scarf(rig)
    add(_arm(rig, pose["arms"][1], False), upper)
    add(_leg(rig, pose["legs"][1], pose["lens"][1], False))
    add(_tail(rig), upper)
    add(scarf_tail, upper)
    bx, by, brx, bry = rig["body"]
    add([Shape(ellipse(bx, by, brx, bry), rig["main"], OUTLINE, W)], upper)
    ex, ey, erx, ery = rig["belly"]
    add([Shape(ellipse(ex, ey, erx, ery), rig["light"])], upper)
    add(_leg(rig, pose["legs"][0], pose["lens"][0], True))
    add(_head(rig, face), upper)
    add(scarf_band, upper)
    add(_arm(rig, pose["arms"][0], True), upper)
    hx, hy, r = rig["head"]
    head = upper.pt((hx, hy))

    figure = Xf()
    if pose.get("lying"):
        # on its back, head to the left, face up
        figure = Xf.rotate(-90)
    elif pose.get("tilt"):
        figure = Xf.rotate(pose["tilt"])
    shapes = [s.transformed(figure) for s in shapes]
    head = figure.pt(head)
    return shapes, head, r


def _effects(frame, head, r, s):
    """Decorations drawn in canvas units around the posed figure."""
    out = []
    hx, hy = head
    if frame == "Fall":
        for i, (dx, dy) in enumerate(((-30, -40), (0, -56), (30, -40))):
            col = [(255, 214, 0), (255, 150, 40), (90, 200, 255)][i]
            out.append(Shape(rounded_star(hx + dx * s, hy - r * s * 0.3 + dy * s, 11 * s, 5 * s, rot=-90 + 15 * i),
                             col, OUTLINE, 2.5 * s))
    elif frame == "Stumble":
        for i in range(3):
            a = math.radians(-70 + 28 * i)
            x0, y0 = hx + math.cos(a) * r * s * 1.3, hy + math.sin(a) * r * s * 1.3
            x1, y1 = hx + math.cos(a) * r * s * 1.75, hy + math.sin(a) * r * s * 1.75
            out.append(Shape([(x0, y0), (x1, y1)], OUTLINE, None, 3.2, closed=False))
    elif frame == "Hop":
        for i, dx in enumerate((-1, 1)):
            out.append(Shape(rounded_star(hx + dx * r * s * 1.5, hy - r * s * 0.9, 8 * s, 3.6 * s),
                             (255, 214, 0), OUTLINE, 2.0 * s))
    return out


UPRIGHT = [f for f in FRAMES if f not in ("Stumble", "Fall")]


def upright_span(name):
    """Horizontal extent of the upright poses, which share one hip column."""
    xs = [bbox(build(name, f)[0]) for f in UPRIGHT]
    return min(b[0] for b in xs), max(b[2] for b in xs)


def fit_scale(name):
    """One scale per hero so that every pose fits its canvas."""
    H = canvas_height(name)
    avail_h = BASE_H - 2 * FOOT_MARGIN + (H - BASE_H) * 0.5
    ux0, ux1 = upright_span(name)
    best = (FRAME_W - 2 * FOOT_MARGIN) / (ux1 - ux0)
    for frame in FRAMES:
        shapes, head, r = build(name, frame)
        x0, y0, x1, y1 = bbox(shapes)
        extra = 1.35 if frame in ("Fall",) else 1.0
        best = min(best, (FRAME_W - 2 * FOOT_MARGIN) / (x1 - x0), avail_h / ((y1 - y0) * extra))
    return best


def render_pose(name, frame, w, h, scale, ground_y, centre_x=None):
    shapes, head, r = build(name, frame)
    x0, y0, x1, y1 = bbox(shapes)
    lift = POSES[frame].get("lift", 0) * scale
    if centre_x is None:
        centre_x = w / 2
    if frame in UPRIGHT:
        dx = centre_x  # the hip stays on one column in every upright frame
    else:
        dx = w / 2 - (x0 + x1) / 2 * scale
    xf = Xf.translate(dx, ground_y - y1 * scale - lift) @ Xf.scale(scale)
    c = Canvas(w, h)
    c.shapes(shapes, xf)
    c.shapes(_effects(frame, xf.pt(head), r, scale))
    return c.finish()


def render_frames(name):
    H = canvas_height(name)
    s = fit_scale(name)
    ux0, ux1 = upright_span(name)
    hip_x = FRAME_W / 2 - (ux0 + ux1) / 2 * s
    return {frame: render_pose(name, frame, FRAME_W, H, s, H - FOOT_MARGIN, centre_x=hip_x)
            for frame in FRAMES}
