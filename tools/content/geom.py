"""Plane geometry for the content generators: convex clipping and offsets."""
import math


def area2(p):
    return sum(p[i][0] * p[(i + 1) % len(p)][1] - p[(i + 1) % len(p)][0] * p[i][1] for i in range(len(p)))


def ccw(p):
    return list(p) if area2(p) >= 0 else list(reversed(p))


def offset_convex(p, d):
    """Moves every edge of a convex polygon outward by d (inward when negative)."""
    p = ccw(p)
    n = len(p)
    out = []
    for i in range(n):
        a, b, c = p[i - 1], p[i], p[(i + 1) % n]
        e1 = norm((b[0] - a[0], b[1] - a[1]))
        e2 = norm((c[0] - b[0], c[1] - b[1]))
        n1 = (e1[1], -e1[0])
        n2 = (e2[1], -e2[0])
        m = norm((n1[0] + n2[0], n1[1] + n2[1]))
        cosv = m[0] * n1[0] + m[1] * n1[1]
        k = d / max(cosv, 0.25)
        out.append((b[0] + m[0] * k, b[1] + m[1] * k))
    return out


def norm(v):
    m = math.hypot(v[0], v[1])
    return (v[0] / m, v[1] / m) if m > 1e-9 else (0.0, 0.0)


def clip(subject, clipper):
    """Sutherland-Hodgman: the part of `subject` inside the convex `clipper`."""
    clipper = ccw(clipper)
    out = list(subject)
    for i in range(len(clipper)):
        a, b = clipper[i], clipper[(i + 1) % len(clipper)]

        def inside(q):
            return (b[0] - a[0]) * (q[1] - a[1]) - (b[1] - a[1]) * (q[0] - a[0]) >= 0

        def cut(p, q):
            dx, dy = q[0] - p[0], q[1] - p[1]
            ex, ey = b[0] - a[0], b[1] - a[1]
            den = dx * ey - dy * ex
            if abs(den) < 1e-12:
                return q
            t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / den
            return (p[0] + dx * t, p[1] + dy * t)

        src, out = out, []
        if not src:
            break
        for j in range(len(src)):
            cur, prev = src[j], src[j - 1]
            if inside(cur):
                if not inside(prev):
                    out.append(cut(prev, cur))
                out.append(cur)
            elif inside(prev):
                out.append(cut(prev, cur))
    return out


def rounded_box(x0, y0, x1, y1, radii, steps=5):
    """A box with per-corner radii (bottom-left, bottom-right, top-right, top-left), counter-clockwise."""
    bl, br, tr, tl = radii
    pts = []

    def corner(cx, cy, rad, a0):
        if rad <= 0:
            pts.append((cx, cy))
            return
        for i in range(steps + 1):
            a = math.radians(a0 + 90 * i / steps)
            pts.append((cx + math.cos(a) * rad, cy + math.sin(a) * rad))

    corner(x0 + bl if bl else x0, y0 + bl if bl else y0, bl, 180)
    corner(x1 - br if br else x1, y0 + br if br else y0, br, 270)
    corner(x1 - tr if tr else x1, y1 - tr if tr else y1, tr, 0)
    corner(x0 + tl if tl else x0, y1 - tl if tl else y1, tl, 90)
    return pts


def ellipse_points(cx, cy, rx, ry, n=20, rot=0.0):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = math.cos(a) * rx, math.sin(a) * ry
        out.append((cx + x * c - y * s, cy + x * s + y * c))
    return out


def quad_along(p0, p1, w0, w1):
    """A tapered band from p0 (width w0) to p1 (width w1)."""
    d = norm((p1[0] - p0[0], p1[1] - p0[1]))
    n = (-d[1], d[0])
    return [(p0[0] + n[0] * w0 / 2, p0[1] + n[1] * w0 / 2), (p0[0] - n[0] * w0 / 2, p0[1] - n[1] * w0 / 2),
            (p1[0] - n[0] * w1 / 2, p1[1] - n[1] * w1 / 2), (p1[0] + n[0] * w1 / 2, p1[1] + n[1] * w1 / 2)]
