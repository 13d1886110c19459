"""Small vector drawing layer on top of PIL.

Everything is drawn as polygons on a supersampled RGBA canvas and scaled
down at the end, which gives smooth edges without depending on PIL's
anti-aliasing. All coordinates are in final pixels (floats); the canvas
multiplies them by its supersampling factor.
"""
import math

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
OUTLINE = (38, 30, 52, 255)


def rgba(c, a=None):
    if len(c) == 3:
        c = (c[0], c[1], c[2], 255)
    if a is not None:
        c = (c[0], c[1], c[2], a)
    return tuple(int(v) for v in c)


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1, towards white) variant of a colour."""
    r, g, b = c[:3]
    if f <= 1:
        out = (r * f, g * f, b * f)
    else:
        k = f - 1
        out = (r + (255 - r) * k, g + (255 - g) * k, b + (255 - b) * k)
    return tuple(int(round(max(0, min(255, v)))) for v in out) + tuple(c[3:])


# ---------------------------------------------------------------- geometry

def ellipse(cx, cy, rx, ry, rot=0.0, n=72):
    ca, sa = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def circle(cx, cy, r, n=72):
    return ellipse(cx, cy, r, r, 0, n)


def capsule(x1, y1, x2, y2, r, n=20):
    """Stadium shape around the segment (x1,y1)-(x2,y2)."""
    a = math.atan2(y2 - y1, x2 - x1)
    pts = []
    for i in range(n + 1):
        t = a + math.pi / 2 + math.pi * i / n
        pts.append((x1 + r * math.cos(t), y1 + r * math.sin(t)))
    for i in range(n + 1):
        t = a - math.pi / 2 + math.pi * i / n
        pts.append((x2 + r * math.cos(t), y2 + r * math.sin(t)))
    return pts


def star(cx, cy, R, r, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        rad = R if i % 2 == 0 else r
        t = math.radians(rot) + math.pi * i / n
        pts.append((cx + rad * math.cos(t), cy + rad * math.sin(t)))
    return pts


def rounded_star(cx, cy, R, r, n=5, rot=-90.0, k=8):
    """A star whose tips are slightly rounded (friendlier than sharp tips)."""
    base = star(cx, cy, R, r, n, rot)
    out = []
    for i, p in enumerate(base):
        if i % 2 == 0:
            prev, nxt = base[i - 1], base[(i + 1) % len(base)]
            for j in range(k + 1):
                u = j / k
                # quadratic Bezier through the tip, pulled in a little
                a = (prev[0] + (p[0] - prev[0]) * 0.82, prev[1] + (p[1] - prev[1]) * 0.82)
                b = (nxt[0] + (p[0] - nxt[0]) * 0.82, nxt[1] + (p[1] - nxt[1]) * 0.82)
                x = (1 - u) ** 2 * a[0] + 2 * (1 - u) * u * p[0] + u * u * b[0]
                y = (1 - u) ** 2 * a[1] + 2 * (1 - u) * u * p[1] + u * u * b[1]
                out.append((x, y))
        else:
            out.append(p)
    return out


def rrect(x0, y0, x1, y1, rad, n=12):
    rad = min(rad, (x1 - x0) / 2, (y1 - y0) / 2)
    pts = []
    corners = [(x1 - rad, y0 + rad, -90), (x1 - rad, y1 - rad, 0),
               (x0 + rad, y1 - rad, 90), (x0 + rad, y0 + rad, 180)]
    for cx, cy, a0 in corners:
        for i in range(n + 1):
            t = math.radians(a0 + 90 * i / n)
            pts.append((cx + rad * math.cos(t), cy + rad * math.sin(t)))
    return pts


def heart(cx, cy, size, n=120):
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * size / 32, cy - y * size / 32 - size * 0.05))
    return pts


def arc(cx, cy, rx, ry, a0, a1, n=24):
    """Open polyline along an ellipse from angle a0 to a1 (degrees)."""
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def triangle_rounded(cx, cy, w, h, rad):
    """Upward-pointing triangle with rounded corners, centred on (cx, cy)."""
    p = [(cx, cy - h / 2), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)]
    return round_polygon(p, rad)


def round_polygon(p, rad, k=10):
    out = []
    m = len(p)
    for i in range(m):
        a, b, c = p[i - 1], p[i], p[(i + 1) % m]
        da = math.hypot(a[0] - b[0], a[1] - b[1])
        dc = math.hypot(c[0] - b[0], c[1] - b[1])
        r = min(rad, da / 2, dc / 2)
        s = (b[0] + (a[0] - b[0]) * r / da, b[1] + (a[1] - b[1]) * r / da)
        e = (b[0] + (c[0] - b[0]) * r / dc, b[1] + (c[1] - b[1]) * r / dc)
        for j in range(k + 1):
            u = j / k
            out.append(((1 - u) ** 2 * s[0] + 2 * (1 - u) * u * b[0] + u * u * e[0],
                        (1 - u) ** 2 * s[1] + 2 * (1 - u) * u * b[1] + u * u * e[1]))
    return out


# -------------------------------------------------------------- transforms

class Xf:
    """2D affine transform: p' = (a x + b y + c, d x + e y + f)."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=0.0, e=1.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    @staticmethod
    def translate(x, y):
        return Xf(1, 0, x, 0, 1, y)

    @staticmethod
    def scale(s, t=None):
        return Xf(s, 0, 0, 0, s if t is None else t, 0)

    @staticmethod
    def rotate(deg, cx=0.0, cy=0.0):
        ca, sa = math.cos(math.radians(deg)), math.sin(math.radians(deg))
        return Xf.translate(cx, cy) @ Xf(ca, -sa, 0, sa, ca, 0) @ Xf.translate(-cx, -cy)

    def __matmul__(self, o):
        a, b, c, d, e, f = self.m
        A, B, C, D, E, F = o.m
        return Xf(a * A + b * D, a * B + b * E, a * C + b * F + c,
                  d * A + e * D, d * B + e * E, d * C + e * F + f)

    def pt(self, p):
        a, b, c, d, e, f = self.m
        return (a * p[0] + b * p[1] + c, d * p[0] + e * p[1] + f)

    def pts(self, ps):
        return [self.pt(p) for p in ps]

    def size(self):
        a, b, c, d, e, f = self.m
        return math.sqrt(abs(a * e - b * d))


# --------------------------------------------------------------- drawing

class Shape:
    """One filled polygon or stroked polyline in some local coordinate frame."""

    def __init__(self, pts, fill=None, outline=None, width=0.0, closed=True):
        self.pts, self.fill, self.outline, self.width, self.closed = pts, fill, outline, width, closed

    def transformed(self, xf):
        return Shape(xf.pts(self.pts), self.fill, self.outline, self.width * xf.size(), self.closed)


def bbox(shapes):
    xs = [p[0] for s in shapes for p in s.pts]
    ys = [p[1] for s in shapes for p in s.pts]
    pad = max((s.width for s in shapes), default=0) / 2
    return (min(xs) - pad, min(ys) - pad, max(xs) + pad, max(ys) + pad)


class Canvas:
    def __init__(self, w, h, bg=(0, 0, 0, 0), ss=SS):
        self.w, self.h, self.ss = w, h, ss
        self.img = Image.new("RGBA", (w * ss, h * ss), rgba(bg))

    def _p(self, pts):
        s = self.ss
        return [(x * s, y * s) for x, y in pts]

    def _target(self, colour):
        """Opaque paint goes straight on the canvas, translucent paint on a layer."""
        if colour is not None and len(colour) == 4 and colour[3] < 255:
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            return layer, ImageDraw.Draw(layer)
        return None, ImageDraw.Draw(self.img)

    def _flush(self, layer):
        if layer is not None:
            self.img = Image.alpha_composite(self.img, layer)

    def poly(self, pts, fill=None, outline=None, width=0.0):
        P = self._p(pts)
        if fill is not None:
            layer, d = self._target(rgba(fill))
            d.polygon(P, fill=rgba(fill))
            self._flush(layer)
        if outline is not None and width > 0:
            self.line(pts, outline, width, closed=True)

    def line(self, pts, colour, width, closed=False):
        P = self._p(pts)
        if closed:
            P = P + [P[0], P[1]]
        w = max(1, int(round(width * self.ss)))
        layer, d = self._target(rgba(colour))
        d.line(P, fill=rgba(colour), width=w, joint="curve")
        r = w / 2
        ends = [] if closed else [P[0], P[-1]]
        for x, y in ends:
            d.ellipse((x - r, y - r, x + r, y + r), fill=rgba(colour))
        self._flush(layer)

    def shape(self, s):
        if s.closed:
            self.poly(s.pts, s.fill, s.outline, s.width)
        else:
            self.line(s.pts, s.fill, s.width)

    def shapes(self, shapes, xf=None):
        for s in shapes:
            self.shape(s.transformed(xf) if xf is not None else s)

    def text(self, xy, txt, size, fill, stroke=0, stroke_fill=None, anchor="mm", font=FONT_BOLD):
        f = ImageFont.truetype(font, int(round(size * self.ss)))
        layer, d = self._target(rgba(fill))
        d.text((xy[0] * self.ss, xy[1] * self.ss), txt, font=f, fill=rgba(fill), anchor=anchor,
               stroke_width=int(round(stroke * self.ss)),
               stroke_fill=rgba(stroke_fill) if stroke_fill is not None else None)
        self._flush(layer)

    def paste(self, img, x, y):
        """Composite a finished (final-resolution) image scaled up onto the canvas."""
        big = img.resize((img.width * self.ss, img.height * self.ss), Image.LANCZOS)
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(big, (int(round(x * self.ss)), int(round(y * self.ss))))
        self.img = Image.alpha_composite(self.img, layer)

    def glow(self, pts, colour, radius):
        """Soft blurred halo of a polygon, drawn below whatever comes next."""
        layer = Image.new("RGBA", self.img.size, rgba(colour, 0))
        ImageDraw.Draw(layer).polygon(self._p(pts), fill=rgba(colour))
        layer = layer.filter(ImageFilter.GaussianBlur(radius * self.ss))
        self.img = Image.alpha_composite(self.img, layer)

    def finish(self):
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.LANCZOS)
        return small.convert("RGBA")


def save_png(img, path, quantize=True):
    """RGBA PNG with no metadata chunks, so the bytes depend only on the pixels.

    Flat cartoon art loses nothing visible when reduced to 256 colours, and the
    reduced picture compresses to about half the size; it is still stored as
    RGBA. Smooth gradients (skies) are kept at full colour."""
    path.parent.mkdir(parents=True, exist_ok=True)
    img = img.convert("RGBA")
    if quantize and img.width * img.height > 64:
        # The palette only reduces colour: alpha is kept exactly, or opaque
        # areas come back at 254 and could no longer be drawn without blending.
        alpha = img.getchannel("A")
        img = img.quantize(256, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE).convert("RGBA")
        img.putalpha(alpha)
    img.save(path, format="PNG", optimize=True, compress_level=9)
