"""Builds a stage template from a short description.

A course is a list of terrain pieces (polygons in world units, counter-
clockwise or not); each piece becomes one object whose PolygonCollider2D and
ShapeRenderer share the same points, with grass along its upward edges. The
builder adds the start marker, respawn markers, the goal (flag, halo, stars,
trigger) and a layered background that reaches past the course on all sides.
"""
import math
import random

from doc import alpha, asset, circle, ellipse, mix, obj, poly, r, ref, rrect, shade, stroke
from geom import ccw, norm
from themes import THEMES

GRASS_W = 0.24
TERRAIN_FRICTION = 0.8


class Piece:
    def __init__(self, points, kind="ground", name=None, grass=True):
        self.points = [tuple(map(float, p)) for p in points]
        self.kind = kind
        self.name = name
        self.grass = grass and kind in ("ground", "ledge")


def box(x0, x1, top, bottom, kind="ground", **kw):
    return Piece([(x0, bottom), (x1, bottom), (x1, top), (x0, top)], kind, **kw)


def ground(tops, bottom, kind="ground", **kw):
    """A piece whose top follows (x, y) points left to right, down to `bottom`."""
    pts = [tuple(map(float, q)) for q in tops]
    return Piece(pts + [(pts[-1][0], bottom), (pts[0][0], bottom)], kind, **kw)


def ledge(x0, x1, top, thick=1.1, kind="ledge", **kw):
    """A floating platform whose underside tapers to a rocky point."""
    w = x1 - x0
    pts = [(x0, top), (x0 + 0.05, top - 0.35), (x0 + w * 0.22, top - thick * 0.6), (x0 + w * 0.45, top - thick),
           (x0 + w * 0.62, top - thick * 0.8), (x1 - w * 0.18, top - thick * 0.55), (x1 - 0.05, top - 0.35), (x1, top)]
    return Piece(pts, kind, **kw)


def trim(run, d):
    """The polyline without a length d at each end."""
    import math as _m

    def cut(pts):
        left = d
        out = list(pts)
        while len(out) >= 2:
            a, b = out[0], out[1]
            L = _m.hypot(b[0] - a[0], b[1] - a[1])
            if L > left:
                f = left / L
                out[0] = (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
                return out
            left -= L
            out.pop(0)
        return []

    out = cut(run)
    out = cut(out[::-1])[::-1] if out else []
    return out


def up_edges(points):
    """Runs of edges facing up (outward normal with y > 0.55) of a ccw outline."""
    p = ccw(points)
    n = len(p)
    up = []
    for i in range(n):
        a, b = p[i], p[(i + 1) % n]
        d = norm((b[0] - a[0], b[1] - a[1]))
        normal = (d[1], -d[0])
        up.append(normal[1] > 0.55)
    if all(up):
        return [p + [p[0]]]
    # Start the walk at an edge that is not up, so runs do not wrap.
    s = up.index(False)
    runs, cur = [], []
    for k in range(n):
        i = (s + k) % n
        if up[i]:
            if not cur:
                cur = [p[i]]
            cur.append(p[(i + 1) % n])
        elif cur:
            runs.append(cur)
            cur = []
    if cur:
        runs.append(cur)
    return runs


def offset_run(run, d):
    """A polyline moved by d along its left-hand normal (down for a right-going top edge when d < 0)."""
    out = []
    for i, q in enumerate(run):
        dirs = []
        if i > 0:
            dirs.append(norm((q[0] - run[i - 1][0], q[1] - run[i - 1][1])))
        if i < len(run) - 1:
            dirs.append(norm((run[i + 1][0] - q[0], run[i + 1][1] - q[1])))
        dx = sum(v[0] for v in dirs)
        dy = sum(v[1] for v in dirs)
        t = norm((dx, dy))
        nrm = (-t[1], t[0])
        # Along a ccw outline the up edges run right to left: the outward
        # normal is the right-hand one.
        out.append((q[0] - nrm[0] * d, q[1] - nrm[1] * d))
    return out


class Stage:
    def __init__(self, name, theme, start, goal, fail, pieces, respawns=(), roof=(), deco=None, seed=1,
                 water=False, sign=True, note="", trigger_top=2.4, house=None):
        self.name = name
        self.t = THEMES[theme]
        self.theme = theme
        self.start = start
        self.goal = goal
        self.fail = fail
        self.pieces = pieces
        self.respawns = respawns
        self.roof = roof
        self.deco = deco or {}
        self.rng = random.Random(seed)
        self.water = water
        self.sign = sign
        self.note = note
        self.trigger_top = trigger_top
        self.house = house

    # ---------------------------------------------------------- extents
    def extents(self):
        xs = [p[0] for pc in self.pieces + list(self.roof) for p in pc.points] + [self.start[0], self.goal[0]]
        ys = [p[1] for pc in self.pieces + list(self.roof) for p in pc.points] + [self.start[1], self.goal[1]]
        if self.house:
            x0, x1, fl, h = self.house
            xs += [x0 - 0.8, x1 + 0.6]
            ys += [fl + h + 2.2]
        return min(xs), max(xs), min(ys), max(ys)

    # ------------------------------------------------------------ house
    def house_obj(self):
        """A cat house over the flag: an open front, a back wall and a pitched roof."""
        x0, x1, fl, h = self.house
        t = self.t
        ink = "#3a2b2b"
        wood = "#c98d52"
        tile = "#d9534f" if self.theme != "dusk" else "#e0795a"
        top = fl + h
        mid = (x0 + x1) / 2
        mat = {"friction": TERRAIN_FRICTION, "bounciness": 0.0}
        wall = [(x1 - 0.7, fl - 0.3), (x1, fl - 0.3), (x1, top), (x1 - 0.7, top)]
        roof = [(x0 - 0.7, top), (x1 + 0.5, top), (x1 + 0.5, top + 0.4), (mid, top + 2.0), (x0 - 0.7, top + 0.4)]
        kids = [
            obj("Inside", [poly([(x0 + 0.1, fl), (x1 - 0.6, fl), (x1 - 0.6, top), (x0 + 0.1, top)], -30,
                                shade(wood, 0.62), gradient=True, bottomColor=shade(wood, 0.45))],
                [obj("Plank%d" % i, [stroke([(x0 + 0.3, fl + y), (x1 - 0.8, fl + y)], 0.04, -29, alpha(ink, 0.35))])
                 for i, y in enumerate((0.85, 1.7, 2.55))]),
            obj("Post", [rrect((0.22, h), 0.05, -25, wood, ink, 0.05, center=(x0 + 0.05, fl + h / 2))]),
            obj("BackWall", [
                {"type": "PolygonCollider2D", "points": [list(q) for q in wall], "sharedMaterial": mat},
                poly(wall, 3, wood, ink, 0.06, gradient=True, bottomColor=shade(wood, 0.8))]),
            obj("Roof", [
                {"type": "PolygonCollider2D", "points": [list(q) for q in roof], "sharedMaterial": mat},
                poly(roof, 5, tile, ink, 0.08, gradient=True, bottomColor=shade(tile, 0.8))],
                [obj("Row%d" % i, [stroke([(x0 - 0.3 + k, top + 0.4 + 1.6 * k / (mid - x0 + 0.7)),
                                           (x1 + 0.1 - k, top + 0.4 + 1.6 * k / (x1 + 0.5 - mid))], 0.05, 6,
                                          alpha(shade(tile, 0.6), 0.7))])
                 for i, k in enumerate((0.9, 2.2, 3.5))] +
                [obj("Plaque", [circle(0.42, 6, "#fdf3dc", ink, 0.05, center=(mid, top + 0.85))], [
                    obj("Pad", [ellipse((0.26, 0.2), 7, tile, center=(mid, top + 0.76))]),
                    obj("T0", [circle(0.07, 7, tile, center=(mid - 0.15, top + 0.97))]),
                    obj("T1", [circle(0.07, 7, tile, center=(mid, top + 1.03))]),
                    obj("T2", [circle(0.07, 7, tile, center=(mid + 0.15, top + 0.97))])])] +
                ([obj("Snow", [stroke([(x0 - 0.6, top + 0.5), (mid, top + 2.05), (x1 + 0.4, top + 0.5)], 0.22, 7,
                                      "#ffffff", "#b9cce3", 0.03)])] if self.theme == "snow" else [])),
        ]
        return obj("House", [], kids)

    # ---------------------------------------------------------- terrain
    def piece_obj(self, i, pc):
        t = self.t
        name = pc.name or ("Piece%02d" % i)
        if pc.kind in ("ground", "ledge"):
            fill = dict(color=t["soil"], gradient=True, bottomColor=t["soilDeep"])
            ink = t["ink"]
        elif pc.kind == "roof":
            fill = dict(color=shade(t["rock"], 1.15), gradient=True, bottomColor=shade(t["rock"], 0.8))
            ink = t["ink"]
        else:  # stone: cooler and lighter than the soil around it
            stone = mix(t["rock"], "#9aa3ad", 0.55)
            fill = dict(color=shade(stone, 1.25), gradient=True, bottomColor=stone)
            ink = t["ink"]
        comps = [
            {"type": "PolygonCollider2D", "points": [list(p) for p in pc.points],
             "sharedMaterial": {"friction": TERRAIN_FRICTION, "bounciness": 0.0}},
            poly(pc.points, 3 if pc.kind in ("stone", "roof") else 0, fill["color"], ink, 0.08, gradient=True,
                 bottomColor=fill["bottomColor"]),
        ]
        kids = []
        # Pebbles in the soil for texture.
        kids += self.pebbles(pc)
        if pc.grass:
            for k, run in enumerate(up_edges(pc.points)):
                line = offset_run(run, -GRASS_W * 0.3)
                kids.append(obj("Grass%d" % k, [stroke(line, GRASS_W, 2, t["grass"], t["grassInk"], 0.035)]))
                # A lighter topsoil under the grass and darker strata below give the ground layers.
                top = trim(offset_run(run, -0.42), 0.36)
                if len(top) >= 2:
                    kids.append(obj("Topsoil%d" % k, [stroke(top, 0.44, 1, shade(t["soil"], 1.1))]))
                for j, depth in enumerate((1.5, 2.6)):
                    layer = trim(offset_run(run, -depth), 0.3)
                    if len(layer) >= 2 and self.deep_enough(pc, run, depth + 0.3):
                        kids.append(obj("Stratum%d_%d" % (k, j),
                                        [stroke(layer, 0.07, 1, alpha(shade(t["soilDeep"], 0.8), 0.55))]))
                kids += self.tufts(run, k)
        elif pc.kind == "stone":
            for k, run in enumerate(up_edges(pc.points)):
                line = trim(offset_run(run, -0.1), 0.08)
                if len(line) >= 2:
                    kids.append(obj("Rim%d" % k, [stroke(line, 0.1, 4, alpha("#ffffff", 0.45))]))
            xs = [q[0] for q in pc.points]
            ys = [q[1] for q in pc.points]
            cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
            kids.append(obj("Crack", [stroke([(cx - 0.15, cy + 0.25), (cx + 0.02, cy + 0.05), (cx - 0.05, cy - 0.2)],
                                             0.05, 4, alpha(ink, 0.5))]))
        return obj(name, comps, kids)

    def deep_enough(self, pc, run, depth):
        """Whether the piece reaches `depth` below every point of the run."""
        for q in run:
            if not inside(pc.points, (q[0] + (0.3 if q == run[0] else -0.3), q[1] - depth)):
                return False
        return True

    def pebbles(self, pc):
        xs = [p[0] for p in pc.points]
        ys = [p[1] for p in pc.points]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        out = []
        n = int((x1 - x0) * (y1 - y0) / 6)
        n = min(n, 24)
        from geom import clip, ellipse_points, offset_convex
        for k in range(n):
            x = self.rng.uniform(x0 + 0.5, x1 - 0.5)
            y = self.rng.uniform(y0 + 0.5, y1 - 0.9)
            if not inside(pc.points, (x, y)) or not inside(pc.points, (x, y + 0.7)):
                continue
            w = self.rng.uniform(0.18, 0.4)
            out.append(obj("Pebble%d" % k, [ellipse((w, w * 0.6), 1, alpha(shade(self.t["soilDeep"], 0.85), 0.6),
                                                    center=(x, y))]))
        return out

    def tufts(self, run, k):
        t = self.t
        out = []
        for i in range(len(run) - 1):
            a, b = run[i], run[i + 1]
            L = math.hypot(b[0] - a[0], b[1] - a[1])
            if L < 1.0:
                continue
            for j in range(int(L / 2.2)):
                f = self.rng.uniform(0.1, 0.9)
                x = a[0] + (b[0] - a[0]) * f
                y = a[1] + (b[1] - a[1]) * f
                kind = self.rng.random()
                name = "Tuft%d_%d_%d" % (k, i, j)
                if kind < 0.5:
                    h = self.rng.uniform(0.18, 0.3)
                    blades = [(x - 0.12, y), (x - 0.08, y + h), (x - 0.02, y + 0.02), (x + 0.02, y + h * 1.2),
                              (x + 0.06, y + 0.02), (x + 0.12, y + h * 0.9), (x + 0.14, y)]
                    out.append(obj(name, [poly(blades, 1, shade(t["grass"], 0.92), t["grassInk"], 0.025)]))
                elif kind < 0.8 and self.theme != "snow":
                    col = t["flower"] if self.rng.random() < 0.5 else t["flower2"]
                    out.append(obj(name, [stroke([(x, y), (x + 0.02, y + 0.28)], 0.035, 1, t["grassInk"])], [
                        obj("Bloom", [circle(0.075, 2, col, shade(col, 0.6), 0.02, center=(x + 0.02, y + 0.31))], [
                            obj("Eye", [circle(0.03, 2, "#fff6a0", center=(x + 0.02, y + 0.31))])])]))
        return out

    # ------------------------------------------------------------- goal
    def goal_obj(self):
        gx, gy = self.goal
        t = self.t
        ink = "#3a2b2b"
        stars = []
        for i in range(5):
            a = math.radians(90 + 72 * i)
            cx, cy = math.cos(a) * 1.5, math.sin(a) * 1.5
            pts = []
            for k in range(10):
                rad = 0.26 if k % 2 == 0 else 0.11
                aa = math.radians(90 + 36 * k)
                pts.append((math.cos(aa) * rad, math.sin(aa) * rad))
            stars.append(obj("Star%d" % i, [poly(pts, 4, "#ffd84a", "#e09a18", 0.03)], pos=(cx, cy), scale=0))
        pennant = obj("Pennant", [poly([(0, 0), (1.15, -0.38), (0, -0.76)], -8, "#ff6b4a", "#b3361f", 0.05)], [
            obj("Paw", [circle(0.1, -7, "#ffffff", center=(0.36, -0.42))], [
                obj("T0", [circle(0.04, -7, "#ffffff", center=(0.26, -0.28))]),
                obj("T1", [circle(0.04, -7, "#ffffff", center=(0.37, -0.25))]),
                obj("T2", [circle(0.04, -7, "#ffffff", center=(0.47, -0.3))])]),
        ], pos=(0.06, 3.0))
        flag = obj("Flag", [rrect((0.14, 3.1), 0.07, -9, "#fbfbfb", ink, 0.04, center=(0, 1.55))], [
            obj("Ball", [circle(0.15, -8, "#ffd84a", "#c98b12", 0.04, center=(0, 3.15))]),
            pennant,
        ])
        trigger = obj("GoalTrigger", [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [1.4, self.trigger_top + 0.8],
             "offset": [0, -(self.trigger_top + 0.8) / 2]},
            {"type": "GimmickGoal"},
        ], pos=(0, self.trigger_top), layer="Ignore Raycast")
        return obj("Goal", [{"type": "Animator", "controller": asset("Animations/Goal.controller")}], [
            obj("Halo", [circle(1.35, -12, alpha("#fff6b0", 0.45))], [
                obj("Inner", [circle(0.9, -11, alpha("#ffffff", 0.35))])], pos=(0, 1.7)),
            obj("Base", [ellipse((1.1, 0.28), -7, shade(t["soilDeep"], 0.9), center=(0, 0.02))]),
            flag,
            obj("Stars", [], stars, pos=(0, 1.7), active=False),
            # Confetti and the flag's sparkle; the goal animation turns them on.
            {"name": "Effects", "active": False, "components": [], "children": [
                {"instance": "Effects/GoalConfetti"}, {"instance": "Effects/FlagSparkle"}]},
            trigger,
        ], pos=(gx, gy))

    # ------------------------------------------------------- markers
    def start_sign(self):
        sx, sy = self.start
        ground_y = sy - 0.6
        d = 1 if self.goal[0] > sx else -1
        wood = "#c98d52"
        ink = "#5a3a22"
        x = sx - (1.7 if d > 0 else 1.4)
        arrow = [(-0.45 * d, -0.17), (0.25 * d, -0.17), (0.25 * d, -0.3), (0.55 * d, 0.0), (0.25 * d, 0.3),
                 (0.25 * d, 0.17), (-0.45 * d, 0.17)]
        return obj("StartSign", [rrect((0.12, 1.0), 0.04, -6, wood, ink, 0.04, center=(0, 0.5))], [
            obj("Arrow", [poly(arrow, -5, shade(wood, 1.2), ink, 0.04)], pos=(0, 0.95))], pos=(x, ground_y))

    def respawn_obj(self, i, p):
        x, y = p
        return obj("Respawn%d" % i, [{"type": "EventPoint", "_eventType": "Respawn"}], [
            obj("Marker", [rrect((0.08, 0.9), 0.04, -6, "#fbfbfb", "#3a2b2b", 0.03, center=(0, -0.15))], [
                obj("Pennon", [poly([(0.04, 0.3), (0.5, 0.16), (0.04, 0.02)], -5, "#4fa3ff", "#2a5fa8", 0.03)])],
                pos=(0, -0.45))], pos=(x, y))

    # ---------------------------------------------------- background
    def background(self):
        t = self.t
        x0, x1, y0, y1 = self.extents()
        x0 -= 25
        x1 += 25
        horizon = min(self.start[1], self.goal[1]) - 1.0
        top = max(y1, self.start[1], self.goal[1]) + 16
        bottom = min(y0, self.fail) - 14
        kids = []
        width = x1 - x0
        cx = (x0 + x1) / 2
        kids.append(obj("SkyHigh", [rrect((width, 60), 0, -100, t["skyTop"], center=(cx, top + 30 - 0.01))]))
        kids.append(obj("Sky", [rrect((width, top - horizon), 0, -100, t["skyTop"], gradient=True,
                                      bottomColor=t["skyBottom"], center=(cx, (top + horizon) / 2))]))
        kids.append(obj("SkyLow", [rrect((width, horizon - bottom + 1), 0, -100, t["skyBottom"],
                                         center=(cx, (horizon + bottom) / 2))]))
        # The sun (or moon) high over the middle of the course.
        sx = (self.start[0] + self.goal[0]) / 2 + 3
        sy = horizon + 11
        kids.append(obj("Sun", [circle(1.4, -98, t["sun"])], [
            obj("Glow", [circle(2.4, -99, alpha(t["sun"], 0.35))]),
            obj("Glow2", [circle(3.6, -99, alpha(t["sun"], 0.15))])], pos=(sx, sy)))
        # Clouds.
        for i in range(int(width / 9)):
            x = x0 + (i + self.rng.uniform(0.1, 0.9)) * 9
            y = horizon + self.rng.uniform(5, 13)
            s = self.rng.uniform(0.7, 1.3)
            puffs = [circle(0.9 * s, -96, alpha(t["cloud"], 0.92), center=(0, 0))]
            kids_c = [obj("P1", [circle(0.65 * s, -96, alpha(t["cloud"], 0.92), center=(-0.95 * s, -0.25 * s))]),
                      obj("P2", [circle(0.7 * s, -96, alpha(t["cloud"], 0.92), center=(0.95 * s, -0.2 * s))]),
                      obj("Base", [rrect((2.6 * s, 0.8 * s), 0.4 * s, -96, alpha(t["cloud"], 0.92),
                                         center=(0, -0.45 * s))])]
            kids.append(obj("Cloud%d" % i, puffs, kids_c, pos=(x, y)))
        # Far mountains: a jagged ridge in a pale, hazy colour.
        pts = [(x1, bottom), (x0, bottom)]
        x = x0
        while x <= x1:
            pts.append((x, horizon + self.rng.uniform(3.5, 7.5)))
            x += self.rng.uniform(3, 6)
        pts.append((x1, horizon + 4))
        kids.append(obj("Mountains", [poly(pts, -90, t["far"], gradient=True, bottomColor=mix(t["far"], t["skyBottom"], 0.5))],
                        self.snowcaps(pts[2:])))
        # Mid hills: soft bumps closer in.
        pts = [(x1, bottom), (x0, bottom)]
        phase = self.rng.uniform(0, 6.28)
        steps = int(width / 0.8)
        for k in range(steps + 1):
            x = x0 + width * k / steps
            y = horizon + 1.6 + 1.2 * math.sin(x * 0.23 + phase) + 0.6 * math.sin(x * 0.61 + phase * 2)
            pts.append((x, y))
        kids.append(obj("Hills", [poly(pts, -80, t["mid"], gradient=True, bottomColor=shade(t["mid"], 0.9))]))
        # Trees on the hills.
        for i in range(int(width / 7)):
            x = x0 + (i + self.rng.uniform(0.1, 0.9)) * 7
            y = horizon + 1.6 + 1.2 * math.sin(x * 0.23 + phase) + 0.6 * math.sin(x * 0.61 + phase * 2) - 0.1
            kids.append(self.tree("Tree%d" % i, x, y, self.rng.uniform(0.6, 1.0)))
        # Near hills, darker and lower.
        pts = [(x1, bottom), (x0, bottom)]
        for k in range(steps + 1):
            x = x0 + width * k / steps
            y = horizon - 0.6 + 0.8 * math.sin(x * 0.31 + phase * 3) + 0.4 * math.sin(x * 0.9 + phase)
            pts.append((x, y))
        kids.append(obj("NearHills", [poly(pts, -70, t["near"], gradient=True, bottomColor=shade(t["near"], 0.8))]))
        return obj("Background", [], kids)

    def snowcaps(self, ridge):
        out = []
        for i in range(1, len(ridge) - 1):
            x, y = ridge[i]
            if y < ridge[i - 1][1] or y < ridge[i + 1][1]:
                continue
            lx, ly = ridge[i - 1]
            rx, ry = ridge[i + 1]
            f = 0.28
            pts = [(x + (lx - x) * f, y + (ly - y) * f), (x, y), (x + (rx - x) * f, y + (ry - y) * f)]
            out.append(obj("Cap%d" % i, [poly(pts, -89, alpha("#ffffff", 0.8))]))
        return out

    def tree(self, name, x, y, s):
        t = self.t
        if self.theme == "beach":
            fronds = []
            for k, ang in enumerate((150, 110, 70, 30)):
                a = math.radians(ang)
                tip = (math.cos(a) * 1.1 * s, 1.9 * s + math.sin(a) * 0.6 * s - 0.3 * s)
                fronds.append(obj("F%d" % k, [stroke([(0, 1.9 * s), ((tip[0]) * 0.5, 1.9 * s + 0.35 * s), tip],
                                                     0.22 * s, -74, t["tree"])]))
            return obj(name, [stroke([(0, 0), (0.15 * s, 1.0 * s), (0.05 * s, 1.9 * s)], 0.16 * s, -75, t["trunk"])],
                       fronds, pos=(x, y))
        if self.theme == "snow":
            tiers = [poly([(-0.7 * s, 0.5 * s), (0.7 * s, 0.5 * s), (0, 1.5 * s)], -74, t["tree"]),
                     ]
            return obj(name, [rrect((0.16 * s, 0.6 * s), 0.03, -75, t["trunk"], center=(0, 0.3 * s))], [
                obj("T0", tiers),
                obj("T1", [poly([(-0.55 * s, 1.0 * s), (0.55 * s, 1.0 * s), (0, 1.9 * s)], -74, t["tree"])]),
                obj("Snow", [poly([(-0.25 * s, 1.55 * s), (0.25 * s, 1.55 * s), (0, 1.9 * s)], -73, "#ffffff")])],
                pos=(x, y))
        return obj(name, [rrect((0.18 * s, 0.9 * s), 0.05, -75, t["trunk"], center=(0, 0.45 * s))], [
            obj("Crown", [circle(0.62 * s, -74, t["tree"], center=(0, 1.15 * s))]),
            obj("Crown2", [circle(0.45 * s, -74, shade(t["tree"], 1.12), center=(-0.3 * s, 1.35 * s))]),
            obj("Crown3", [circle(0.4 * s, -74, shade(t["tree"], 0.92), center=(0.32 * s, 0.95 * s))])],
            pos=(x, y))

    def water_obj(self):
        x0, x1, y0, y1 = self.extents()
        t = self.t
        y = self.fail + 2.0
        pts = [(x1 + 25, self.fail - 14), (x0 - 25, self.fail - 14)]
        x = x0 - 25
        while x <= x1 + 25:
            pts.append((x, y + 0.12 * math.sin(x * 2.2)))
            x += 0.4
        return obj("Water", [poly(pts, 45, alpha(t.get("water", "#3a9ad9"), 0.8), gradient=True,
                                  bottomColor=alpha(shade(t.get("water", "#3a9ad9"), 0.6), 0.95))])

    # ----------------------------------------------------------- build
    def build(self):
        terrain = [self.piece_obj(i, pc) for i, pc in enumerate(self.pieces)]
        terrain += [self.piece_obj(100 + i, pc) for i, pc in enumerate(self.roof)]
        kids = [self.background(), obj("Terrain", [], terrain)]
        if self.house:
            kids.append(self.house_obj())
        kids.append(obj("StartPivot", [], pos=self.start))
        if self.sign:
            kids.append(self.start_sign())
        for i, p in enumerate(self.respawns):
            kids.append(self.respawn_obj(i, p))
        kids.append(self.goal_obj())
        if self.water:
            kids.append(self.water_obj())
        extra = getattr(self, "extra", None)
        if extra:
            kids.append(obj("Gimmicks", [], extra))
        n = self.name
        return obj(n, [{
            "type": "Stage",
            "startPivot": ref(n + "/StartPivot"),
            "failHeight": self.fail,
            "goalCollider": ref(n + "/Goal/GoalTrigger", "BoxCollider2D"),
            "goalAnimator": ref(n + "/Goal", "Animator"),
        }], kids)


def inside(poly_pts, q):
    x, y = q
    c = False
    n = len(poly_pts)
    for i in range(n):
        x1, y1 = poly_pts[i]
        x2, y2 = poly_pts[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c
