"""Pictures of the calibration and controls screens: the entry on Home (a
metronome), the sound and sight rounds (a speaker, an eye), the controls
(a gamepad) and the tap dot (near-white, tinted by the code)."""
import math

from canvas import OUTLINE, Canvas, arc, circle, ellipse, rrect, round_polygon

WHITE = (255, 255, 255)
WOOD = (214, 120, 60)
BLUE = (40, 160, 255)


def entry():
    """A wooden metronome with its pendulum swung to one side and a beat mark."""
    S = 128
    c = Canvas(S, S)
    body = [(S * 0.3, S * 0.9), (S * 0.7, S * 0.9), (S * 0.58, S * 0.12), (S * 0.42, S * 0.12)]
    c.poly(round_polygon(body, S * 0.04), WOOD, OUTLINE, S * 0.04)
    face = [(S * 0.38, S * 0.74), (S * 0.62, S * 0.74), (S * 0.55, S * 0.24), (S * 0.45, S * 0.24)]
    c.poly(round_polygon(face, S * 0.02), (255, 236, 200), OUTLINE, S * 0.025)
    for k in range(5):
        y = S * (0.32 + 0.09 * k)
        c.line([(S * 0.47, y), (S * 0.53, y)], (180, 110, 60), S * 0.02)
    c.poly(rrect(S * 0.26, S * 0.8, S * 0.74, S * 0.92, S * 0.03), (160, 80, 40), OUTLINE, S * 0.04)
    pivot = (S * 0.5, S * 0.74)
    a = math.radians(-22)
    tip = (pivot[0] + math.sin(a) * S * 0.58, pivot[1] - math.cos(a) * S * 0.58)
    c.line([pivot, tip], OUTLINE, S * 0.045)
    wx, wy = pivot[0] + math.sin(a) * S * 0.36, pivot[1] - math.cos(a) * S * 0.36
    c.poly(rrect(wx - S * 0.07, wy - S * 0.045, wx + S * 0.07, wy + S * 0.045, S * 0.02), (255, 200, 40), OUTLINE,
           S * 0.03)
    for i in range(2):
        r = S * (0.12 + 0.08 * i)
        c.line(arc(S * 0.7, S * 0.22, r, r, -70, 10), BLUE, S * 0.04)
    return c.finish()


def sound():
    """A speaker with three sound waves (the round that listens)."""
    S = 128
    c = Canvas(S, S)
    c.poly(rrect(S * 0.12, S * 0.38, S * 0.32, S * 0.62, S * 0.03), (90, 100, 130), OUTLINE, S * 0.04)
    cone = [(S * 0.3, S * 0.4), (S * 0.52, S * 0.2), (S * 0.52, S * 0.8), (S * 0.3, S * 0.6)]
    c.poly(round_polygon(cone, S * 0.03), (140, 150, 180), OUTLINE, S * 0.04)
    for i in range(3):
        r = S * (0.14 + 0.11 * i)
        c.line(arc(S * 0.52, S * 0.5, r, r, -45, 45), BLUE, S * 0.055)
    return c.finish()


def sight():
    """An open eye (the round that watches)."""
    S = 128
    c = Canvas(S, S)
    top = arc(S / 2, S * 0.78, S * 0.5, S * 0.5, 215, 325)
    bottom = arc(S / 2, S * 0.22, S * 0.5, S * 0.5, 35, 145)
    c.poly(top + bottom, WHITE, OUTLINE, S * 0.05)
    c.poly(circle(S / 2, S / 2, S * 0.17), (60, 140, 90), OUTLINE, S * 0.03)
    c.poly(circle(S / 2, S / 2, S * 0.08), OUTLINE)
    c.poly(circle(S * 0.45, S * 0.45, S * 0.035), WHITE)
    for k in (-1, 0, 1):
        x = S / 2 + k * S * 0.2
        c.line([(x, S * 0.2 + abs(k) * S * 0.03), (x + k * S * 0.05, S * 0.1 + abs(k) * S * 0.03)], OUTLINE,
               S * 0.04)
    return c.finish()


def controls():
    """A gamepad with a D-pad and four buttons."""
    S = 128
    c = Canvas(S, S)
    c.poly(ellipse(S * 0.3, S * 0.6, S * 0.2, S * 0.24), (120, 110, 200), OUTLINE, S * 0.04)
    c.poly(ellipse(S * 0.7, S * 0.6, S * 0.2, S * 0.24), (120, 110, 200), OUTLINE, S * 0.04)
    c.poly(rrect(S * 0.2, S * 0.36, S * 0.8, S * 0.7, S * 0.14), (120, 110, 200))
    c.line([(S * 0.24, S * 0.36), (S * 0.76, S * 0.36)], OUTLINE, S * 0.04)
    c.poly(rrect(S * 0.22, S * 0.47, S * 0.38, S * 0.55, S * 0.015), OUTLINE)
    c.poly(rrect(S * 0.26, S * 0.43, S * 0.34, S * 0.59, S * 0.015), OUTLINE)
    for dx, dy, col in ((0, -1, (80, 200, 90)), (1, 0, (240, 72, 60)), (0, 1, (255, 200, 40)), (-1, 0, BLUE)):
        c.poly(circle(S * 0.7 + dx * S * 0.07, S * 0.51 + dy * S * 0.07, S * 0.04), col, OUTLINE, S * 0.02)
    return c.finish()


def dot():
    """One beat of a round: a near-white disc with a dark ring (tinted green once tapped)."""
    S = 48
    c = Canvas(S, S)
    c.poly(circle(S / 2, S / 2, S * 0.42), (250, 250, 250), OUTLINE, S * 0.08)
    return c.finish()


def make(out):
    out.image("Images/Calibration/Entry", entry(), "Home's way to the calibration: a wooden metronome")
    out.image("Images/Calibration/Sound", sound(), "calibration, the sound round: a speaker with waves")
    out.image("Images/Calibration/Sight", sight(), "calibration, the picture round: an open eye")
    out.image("Images/Calibration/Controls", controls(), "the way to the controls screen: a gamepad")
    out.image("Images/Calibration/Dot", dot(), "one beat of a calibration round, tinted once tapped")
