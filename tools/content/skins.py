"""The vehicle templates ("Skins/<name>") and their icon templates ("SkinIcons/<name>").

Every skin is the same physical vehicle (the tuning lives in VEHICLE); skins
differ in fur colours, patterns, eyes and accessories. The object names are
fixed, because the cat's animation controller addresses them by path.
"""
import math

from doc import (alpha, arc_points, asset, circle, ellipse, mix, obj, poly, ref, rrect, shade, stroke)
from geom import clip, ellipse_points, offset_convex, quad_along, rounded_box

# Physical tuning, shared by every skin.
VEHICLE = {
    "defaultMoveSpeed": 2.4,
    "drawMoveSpeed": 8.0,
    "angleReturnMagnification": 2.0,
    "splineOffset": 0.1,
    "centerOfMassOffsetY": -0.18,
    "goalJumpPower": 0.9,
    "goalJumpInterval": 0.2,
    "bodyDensity": 1.0,
    "headDensity": 0.6,
    "wheelDensity": 2.0,
    "wheelRadius": 0.22,
    "wheelFriction": 1.4,
    "bodyFriction": 0.25,
    "motorTorque": 6.0,
    "angularDrag": 8.0,
}

LAYER = "Vehicle"
H = 0.56           # body height
HALF = H / 2
OW = 0.045         # outline width
FRONT_BOX = (-0.1, -HALF, 0.72, HALF)
BACK_BOX = (-0.72, -HALF, 0.1, HALF)
HEAD_POS = (0.62, 0.34)
HEAD_R = 0.34
HEAD_SCALE = 1.12
WHEEL_X = 0.45
WHEEL_Y = -0.3
TAIL_POS = (-0.66, 0.1)

FRONT_BODY = rounded_box(*FRONT_BOX, (0, 0.24, 0.24, 0))
BACK_BODY = rounded_box(*BACK_BOX, (0.24, 0, 0, 0.24))
# Inside the outline, reaching past the seam patch (0.05 beyond the seam
# edge) so that markings cover the seam's outline where the halves meet.
FRONT_CLIP = offset_convex(rounded_box(FRONT_BOX[0] - 0.07 - OW, -HALF, FRONT_BOX[2], HALF, (0, 0.24, 0.24, 0)), -OW)
BACK_CLIP = offset_convex(rounded_box(BACK_BOX[0], -HALF, BACK_BOX[2] + 0.07 + OW, HALF, (0.24, 0, 0, 0.24)), -OW)

# Collision outlines: the halves as hexagons, the head as a circle.
FRONT_COLLIDER = [(-0.1, -HALF), (0.56, -HALF), (0.72, -0.12), (0.72, 0.12), (0.56, HALF), (-0.1, HALF)]
BACK_COLLIDER = [(0.1, -HALF), (0.1, HALF), (-0.56, HALF), (-0.72, 0.12), (-0.72, -0.12), (-0.56, -HALF)]

INK = "#3a2b2b"


def band_y(clipper, y0, y1):
    """The part of a clip region between two heights."""
    return clip([(-2, y0), (2, y0), (2, y1), (-2, y1)], clipper)


# --------------------------------------------------------------- skins

SKINS = [
    {"name": "Tabby", "fur": "#c98b4f", "belly": "#f3dcc0", "mark": "#7a4a2a", "eye": "#e0a526",
     "pattern": "stripes", "accessory": "collar", "acc": "#e0413a", "tailTip": None},
    {"name": "Ginger", "fur": "#f08a3c", "belly": "#fde3c8", "mark": "#c9601f", "eye": "#7cc242",
     "pattern": "softstripes", "accessory": "bandana", "acc": "#3aa76d", "tailTip": "#fde3c8"},
    {"name": "Tuxedo", "fur": "#2f2c33", "belly": "#f7f5f2", "mark": "#f7f5f2", "eye": "#f2d24b",
     "pattern": "tuxedo", "accessory": "bowtie", "acc": "#d63a52", "tailTip": "#f7f5f2", "ink": "#141216"},
    {"name": "Calico", "fur": "#fbf6ee", "belly": "#ffffff", "mark": "#e58a3a", "mark2": "#3b3334", "eye": "#5fbf5a",
     "pattern": "patches", "accessory": "flower", "acc": "#ff7fb0", "tailTip": None},
    {"name": "Siamese", "fur": "#f1e4cc", "belly": "#fbf4e8", "mark": "#5b4033", "eye": "#4aa3e8",
     "pattern": "points", "accessory": "gem", "acc": "#3a7bd5", "tailTip": None},
    {"name": "Bengal", "fur": "#e5a84b", "belly": "#f8e3b8", "mark": "#5a3a1e", "eye": "#9bc53d",
     "pattern": "spots", "accessory": "glasses", "acc": "#27303b", "tailTip": "#3b2a18"},
    {"name": "Persian", "fur": "#d9dbe3", "belly": "#f7f8fb", "mark": "#b9bdca", "eye": "#e0832b",
     "pattern": "fluffy", "accessory": "bow", "acc": "#f06aa8", "tailTip": "#f7f8fb"},
    {"name": "Sphynx", "fur": "#f2b8a8", "belly": "#f8d2c6", "mark": "#d99585", "eye": "#37b7a6",
     "pattern": "sweater", "accessory": "sweater", "acc": "#3a86c8", "acc2": "#fbfbfb", "tailTip": None},
    {"name": "Golden", "fur": "#f2c230", "belly": "#fff0a8", "mark": "#d99a12", "eye": "#1fa37a",
     "pattern": "shine", "accessory": "crown", "acc": "#ffd23a", "acc2": "#e0303f", "tailTip": "#fff0a8"},
    {"name": "Smoky", "fur": "#8c96aa", "belly": "#d3d9e4", "mark": "#68728a", "eye": "#8fd14f",
     "pattern": "softstripes", "accessory": "scarf", "acc": "#3f6fd8", "acc2": "#f6c842", "tailTip": "#68728a"},
    {"name": "Cookie", "fur": "#fbf8f3", "belly": "#ffffff", "mark": "#2b2626", "mark2": "#2b2626", "eye": "#e9b23a",
     "pattern": "patches", "accessory": "cap", "acc": "#e0413a", "acc2": "#ffffff", "tailTip": "#2b2626"},
    {"name": "Rusty", "fur": "#b5652e", "belly": "#fbefe2", "mark": "#fbefe2", "eye": "#46b0d8",
     "pattern": "tuxedo", "accessory": "leaf", "acc": "#4fae4a", "acc2": "#2f7a34", "tailTip": "#fbefe2"},
]


# ------------------------------------------------------------ markings

def markings(s, half):
    """Coat pattern pieces (components and children) for one body half."""
    clipper = FRONT_CLIP if half == "front" else BACK_CLIP
    kids = []
    order = 23 if half == "front" else 13
    mark = s["mark"]
    p = s["pattern"]

    def piece(name, pts, color, o=order):
        pts = clip(pts, clipper)
        if len(pts) >= 3:
            kids.append(obj(name, [poly(pts, o, color)]))

    if p in ("stripes", "softstripes"):
        xs = [0.06, 0.24] if half == "front" else [-0.58, -0.42, -0.26, -0.1]
        w = 0.075 if p == "stripes" else 0.06
        col = mark
        for i, x in enumerate(xs):
            piece("Stripe%d" % i, quad_along((x - 0.02, HALF + 0.05), (x + 0.035, -0.04), w, w * 0.35), col)
    elif p == "tuxedo":
        if half == "front":
            piece("Chest", ellipse_points(0.52, -0.16, 0.26, 0.2, 24), s["belly"], order)
    elif p == "patches":
        if half == "front":
            piece("PatchA", ellipse_points(0.12, 0.12, 0.22, 0.16, 20, -10), s["mark"])
            piece("PatchB", ellipse_points(0.5, -0.05, 0.12, 0.1, 16, 20), s["mark2"], order + 1)
        else:
            piece("PatchA", ellipse_points(-0.5, 0.1, 0.2, 0.22, 20, 15), s["mark2"])
            piece("PatchB", ellipse_points(-0.2, -0.1, 0.18, 0.13, 18, -20), s["mark"], order + 1)
    elif p == "points":
        pass  # the colour points sit on the face, ears and tail
    elif p == "spots":
        spots = ([(0.05, 0.12, 0.06), (0.25, 0.02, 0.05), (0.45, 0.15, 0.045), (0.12, -0.12, 0.045)]
                 if half == "front" else
                 [(-0.6, 0.05, 0.05), (-0.44, 0.16, 0.06), (-0.3, -0.02, 0.055), (-0.14, 0.14, 0.05),
                  (-0.5, -0.14, 0.04)])
        for i, (x, y, rad) in enumerate(spots):
            piece("Spot%d" % i, ellipse_points(x, y, rad * 1.25, rad, 14, 20 * i), mark)
            inner = ellipse_points(x + 0.005, y + 0.003, rad * 0.6, rad * 0.45, 12, 20 * i)
            piece("SpotCore%d" % i, inner, shade(s["fur"], 0.85), order + 1)
    elif p == "fluffy":
        # Long, lighter fur over the haunch and the shoulder.
        if half == "front":
            piece("Shoulder", ellipse_points(0.16, 0.02, 0.2, 0.2, 22), mix(s["fur"], s["belly"], 0.5))
        else:
            piece("Haunch", ellipse_points(-0.42, 0.02, 0.24, 0.22, 22), mix(s["fur"], s["belly"], 0.5))
    elif p == "sweater":
        acc, acc2 = s["acc"], s["acc2"]
        piece("Knit", band_y(clipper, -HALF, 0.2), acc, order)
        piece("KnitBand", band_y(clipper, 0.02, 0.08), acc2, order + 1)
        for i in range(6):
            x = (-0.05 + 0.14 * i) if half == "front" else (-0.66 + 0.14 * i)
            piece("KnitDot%d" % i, ellipse_points(x, -0.12, 0.025, 0.025, 8), acc2, order + 1)
    elif p == "shine":
        piece("Shine", quad_along((0.0 if half == "front" else -0.55, 0.17),
                                  (0.35 if half == "front" else -0.2, 0.17), 0.07, 0.07), shade(s["fur"], 1.5))
        for i, (x, y, k) in enumerate([(0.22, -0.05, 0.09), (-0.35, 0.02, 0.11), (-0.6, -0.12, 0.07)]):
            if (x > 0) == (half == "front"):
                pts = []
                for j in range(8):
                    rad = k if j % 2 == 0 else k * 0.3
                    a = math.radians(90 + 45 * j)
                    pts.append((x + math.cos(a) * rad, y + math.sin(a) * rad))
                kids.append(obj("Sparkle%d" % i, [poly(pts, order + 2, "#fffbe0")]))
    return kids


def belly(s, half):
    clipper = FRONT_CLIP if half == "front" else BACK_CLIP
    col = s["belly"] if s["pattern"] != "tuxedo" else s["fur"]
    if s["pattern"] in ("sweater",):
        return []
    pts = band_y(clipper, -HALF, -0.09)
    return [obj("Belly", [poly(pts, 22 if half == "front" else 12, col)])]


# ---------------------------------------------------------------- head

def ear(name, pts, s, flip):
    fur = s["mark"] if s["pattern"] == "points" else s["fur"]
    ink = s.get("ink", INK)
    base = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2)
    local = [(x - base[0], y - base[1]) for x, y in pts]
    inner_col = "#f7a8b8" if s["pattern"] != "points" else shade(s["mark"], 1.25)
    cx = sum(p[0] for p in local) / 3
    cy = sum(p[1] for p in local) / 3
    inner = [(cx + (x - cx) * 0.55, cy + (y - cy) * 0.55 - 0.02) for x, y in local]
    big = 1.18 if s["name"] == "Sphynx" else 1.0
    kids = [obj("Inner", [poly(inner, 29, inner_col)])]
    return obj(name, [poly(local, 28, fur, ink, OW)], kids, pos=base, scale=[big, big, 1])


def head(s):
    ink = s.get("ink", INK)
    fur = s["fur"]
    kids = []
    kids.append(ear("EarL", [(-0.3, 0.12), (-0.04, 0.29), (-0.25, 0.54)], s, False))
    kids.append(ear("EarR", [(0.06, 0.3), (0.3, 0.13), (0.27, 0.52)], s, True))
    kids.append(obj("Face", [circle(HEAD_R, 30, fur, ink, OW)]))
    p = s["pattern"]
    # Markings on the face.
    face_clip = ellipse_points(0, 0, HEAD_R - OW, HEAD_R - OW, 28)
    marks = []

    def face_piece(name, pts, color, o=31):
        pts = clip(pts, face_clip)
        if len(pts) >= 3:
            marks.append(obj(name, [poly(pts, o, color)]))

    if p in ("stripes", "softstripes"):
        for i, (x, w) in enumerate([(-0.04, 0.05), (0.08, 0.06), (0.2, 0.05)]):
            face_piece("Stripe%d" % i, quad_along((x, HEAD_R + 0.02), (x + 0.01, 0.17), w, w * 0.4), s["mark"])
    elif p == "tuxedo":
        face_piece("Blaze", [(0.07, 0.12), (0.13, 0.12), (0.3, -0.2), (-0.12, -0.2)], s["belly"])
    elif p == "patches":
        face_piece("PatchA", ellipse_points(-0.2, 0.2, 0.18, 0.15, 18, 20), s["mark"])
        face_piece("PatchB", ellipse_points(0.26, 0.24, 0.12, 0.12, 14), s["mark2"])
    elif p == "points":
        face_piece("Mask", ellipse_points(0.11, -0.07, 0.2, 0.17, 22), s["mark"])
    elif p == "spots":
        for i, (x, y) in enumerate([(-0.18, 0.16), (-0.05, 0.24), (0.24, 0.2), (-0.22, -0.02)]):
            face_piece("Spot%d" % i, ellipse_points(x, y, 0.035, 0.028, 10), s["mark"])
    elif p == "fluffy":
        for i, (x, y) in enumerate([(-0.14, -0.28), (0.0, -0.33), (0.15, -0.31), (0.27, -0.23)]):
            kids.append(obj("Ruff%d" % i, [circle(0.12, 29, s["belly"], ink, OW * 0.7, center=(x, y))]))
        for i, (x, y, rot) in enumerate([(-0.33, -0.08, 200), (-0.3, -0.2, 215), (0.33, -0.12, -20)]):
            a = math.radians(rot)
            tip = (x + math.cos(a) * 0.12, y + math.sin(a) * 0.12)
            kids.append(obj("Tuft%d" % i, [poly([(x, y + 0.06), tip, (x, y - 0.06)], 29, fur, ink, OW * 0.8)]))
    elif p == "sweater":
        for i, y in enumerate([0.2, 0.24]):
            marks.append(obj("Wrinkle%d" % i, [stroke([(-0.08, y), (0.0, y + 0.02), (0.08, y)], 0.018, 31,
                                                      s["mark"])]))
    kids.extend(marks)

    # Muzzle, cheeks, eyes, nose, mouth, whiskers.
    muzzle_col = s["belly"] if p not in ("points",) else shade(s["mark"], 1.12)
    kids.append(obj("Muzzle", [ellipse((0.28, 0.17), 32, muzzle_col, center=(0.11, -0.12))]))
    kids.append(obj("Blush", [ellipse((0.09, 0.05), 33, alpha("#ff8aa0", 0.55), center=(-0.12, -0.1)),
                              ], [obj("BlushR", [ellipse((0.08, 0.05), 33, alpha("#ff8aa0", 0.55),
                                                         center=(0.3, -0.08))])]))
    eyes = []
    for nm, x in (("EyeL", -0.075), ("EyeR", 0.085)):
        eyes.append(obj(nm, [ellipse((0.1, 0.13), 34, s["eye"], ink, 0.022)], [
            obj("Pupil", [ellipse((0.045, 0.1), 35, "#1d1820")]),
            obj("Shine", [circle(0.021, 36, "#ffffff", center=(0.016, 0.03))]),
        ], pos=(x, 0)))
    kids.append(obj("Eyes", [], eyes, pos=(0.085, 0.06)))
    happy = []
    for nm, x in (("HappyL", -0.075), ("HappyR", 0.085)):
        happy.append(obj(nm, [stroke(arc_points(0, -0.03, 0.045, 20, 160, 6), 0.026, 34, ink)], pos=(x, 0)))
    kids.append(obj("HappyEyes", [], happy, pos=(0.085, 0.06), active=False))
    kids.append(obj("Nose", [poly([(-0.038, 0.0), (0.038, 0.0), (0.0, -0.036)], 36, "#e86d86", ink, 0.012)],
                    pos=(0.12, -0.055)))
    kids.append(obj("Mouth", [stroke([(0.06, -0.12), (0.09, -0.14), (0.12, -0.105), (0.15, -0.14), (0.18, -0.12)],
                                     0.018, 36, ink)]))
    wcol = alpha(ink, 0.8) if p != "tuxedo" else alpha("#f7f5f2", 0.85)
    kids.append(obj("Whiskers", [
        stroke([(0.27, -0.07), (0.47, -0.03)], 0.014, 37, wcol),
    ], [
        obj("W2", [stroke([(0.27, -0.11), (0.47, -0.14)], 0.014, 37, wcol)]),
        obj("W3", [stroke([(-0.04, -0.07), (-0.24, -0.03)], 0.014, 37, wcol)]),
        obj("W4", [stroke([(-0.04, -0.11), (-0.24, -0.14)], 0.014, 37, wcol)]),
    ]))
    kids.extend(head_accessory(s))
    return obj("Head", [], kids, pos=HEAD_POS, scale=HEAD_SCALE)


def head_accessory(s):
    a = s["accessory"]
    ink = s.get("ink", INK)
    acc = s["acc"]
    if a == "collar":
        band = arc_points(0, 0.02, HEAD_R - 0.03, 215, 305, 10)
        return [obj("Collar", [stroke(band, 0.07, 38, acc, ink, 0.016)], [
            obj("Bell", [circle(0.05, 39, "#f6c842", ink, 0.014)], [
                obj("Slot", [stroke([(-0.02, -0.012), (0.02, -0.012)], 0.012, 40, ink)])],
                pos=(0.05, -HEAD_R + 0.02))])]
    if a == "bandana":
        return [obj("Bandana", [poly([(-0.26, -0.22), (0.22, -0.24), (-0.02, -0.44)], 38, acc, ink, 0.016)], [
            obj("Dots", [circle(0.02, 39, "#ffffff", center=(-0.06, -0.28))], [
                obj("D2", [circle(0.018, 39, "#ffffff", center=(0.06, -0.28))]),
                obj("D3", [circle(0.016, 39, "#ffffff", center=(-0.01, -0.36))])])])]
    if a == "bowtie":
        return [obj("BowTie", [poly([(-0.13, 0.05), (0.0, 0.0), (-0.13, -0.06)], 38, acc, ink, 0.016)], [
            obj("Right", [poly([(0.13, 0.06), (0.0, 0.0), (0.13, -0.05)], 38, acc, ink, 0.016)]),
            obj("Knot", [circle(0.035, 39, shade(acc, 0.8), ink, 0.014)])], pos=(0.06, -0.36))]
    if a == "flower":
        petals = []
        for i in range(5):
            ang = math.radians(90 + 72 * i)
            petals.append(obj("Petal%d" % i, [circle(0.045, 38, acc, shade(acc, 0.6), 0.012,
                                                     center=(math.cos(ang) * 0.05, math.sin(ang) * 0.05))]))
        petals.append(obj("Middle", [circle(0.035, 39, "#ffd84a", shade(acc, 0.6), 0.01)]))
        return [obj("Flower", [], petals, pos=(-0.2, 0.32))]
    if a == "gem":
        band = arc_points(0, 0.02, HEAD_R - 0.03, 215, 305, 10)
        return [obj("Collar", [stroke(band, 0.055, 38, "#2f3a4f", ink, 0.012)], [
            obj("Gem", [poly([(0, 0.05), (0.045, 0), (0, -0.055), (-0.045, 0)], 39, acc, ink, 0.012)], [
                obj("Glint", [circle(0.012, 40, "#ffffff", center=(-0.01, 0.015))])],
                pos=(0.05, -HEAD_R + 0.015))])]
    if a == "glasses":
        return [obj("Glasses", [
            stroke([(-0.03, 0.09), (0.05, 0.09)], 0.02, 38, acc)], [
            obj("LensL", [rrect((0.15, 0.1), 0.04, 38, alpha("#1b2230", 0.92), acc, 0.018, center=(-0.085, 0.05))]),
            obj("LensR", [rrect((0.15, 0.1), 0.04, 38, alpha("#1b2230", 0.92), acc, 0.018, center=(0.11, 0.05))]),
            obj("Glint", [stroke([(-0.12, 0.07), (-0.08, 0.03)], 0.014, 39, alpha("#ffffff", 0.8))]),
            obj("Glint2", [stroke([(0.075, 0.07), (0.115, 0.03)], 0.014, 39, alpha("#ffffff", 0.8))]),
            obj("Arm", [stroke([(-0.16, 0.07), (-0.3, 0.1)], 0.02, 38, acc)]),
        ], pos=(0.085, 0.02))]
    if a == "bow":
        return [obj("Bow", [poly([(0.0, 0.0), (-0.13, 0.07), (-0.12, -0.07)], 38, acc, shade(acc, 0.55), 0.014)], [
            obj("Right", [poly([(0.0, 0.0), (0.13, 0.08), (0.12, -0.06)], 38, acc, shade(acc, 0.55), 0.014)]),
            obj("Knot", [circle(0.035, 39, shade(acc, 0.85), shade(acc, 0.55), 0.012)])],
            pos=(-0.14, 0.33), rot=20)]
    if a == "sweater":
        band = arc_points(0, 0.02, HEAD_R - 0.02, 212, 308, 10)
        return [obj("Collar", [stroke(band, 0.08, 38, s["acc2"], shade(s["acc"], 0.6), 0.014)])]
    if a == "scarf":
        band = arc_points(0, 0.02, HEAD_R - 0.02, 208, 312, 12)
        stripes = [obj("Stripe%d" % i, [stroke(arc_points(0, 0.02, HEAD_R - 0.02, a0, a0 + 9, 3), 0.092, 39,
                                               s["acc2"])]) for i, a0 in enumerate((222, 252, 282))]
        tail_end = [(0.12, -0.3), (0.22, -0.32), (0.26, -0.52), (0.16, -0.54)]
        return [obj("Scarf", [stroke(band, 0.09, 38, acc, ink, 0.016)], stripes + [
            obj("End", [poly(tail_end, 37, acc, ink, 0.014)], [
                obj("Fringe", [stroke([(0.17, -0.55), (0.27, -0.53)], 0.03, 38, s["acc2"])])])])]
    if a == "cap":
        dome = arc_points(0.0, 0.2, 0.25, 0, 180, 14)
        return [obj("Cap", [poly(dome, 38, acc, ink, 0.016)], [
            obj("Brim", [rrect((0.26, 0.06), 0.03, 39, shade(acc, 0.8), ink, 0.014, center=(0.26, 0.21))]),
            obj("Band", [stroke([(-0.24, 0.23), (0.24, 0.23)], 0.035, 39, s["acc2"])]),
            obj("Button", [circle(0.035, 40, s["acc2"], ink, 0.01, center=(0.0, 0.45))]),
        ], pos=(0.0, 0.06), rot=-6)]
    if a == "leaf":
        blade = ellipse_points(0.0, 0.0, 0.13, 0.06, 16, 35)
        return [obj("Leaf", [poly(blade, 38, acc, s["acc2"], 0.014)], [
            obj("Vein", [stroke([(-0.09, -0.06), (0.09, 0.06)], 0.014, 39, s["acc2"])]),
            obj("Stem", [stroke([(-0.1, -0.07), (-0.15, -0.12)], 0.02, 39, s["acc2"])]),
        ], pos=(-0.02, 0.36), rot=10)]
    if a == "crown":
        pts = [(-0.14, 0.0), (0.14, 0.0), (0.16, 0.16), (0.08, 0.07), (0.0, 0.19), (-0.08, 0.07), (-0.16, 0.16)]
        return [obj("Crown", [poly(pts, 38, acc, shade(acc, 0.55), 0.016)], [
            obj("Gem", [circle(0.028, 39, s["acc2"], shade(acc, 0.5), 0.01, center=(0.0, 0.05))]),
            obj("Tip0", [circle(0.022, 39, "#ffffff", shade(acc, 0.5), 0.008, center=(-0.16, 0.17))]),
            obj("Tip1", [circle(0.022, 39, "#ffffff", shade(acc, 0.5), 0.008, center=(0.0, 0.2))]),
            obj("Tip2", [circle(0.022, 39, "#ffffff", shade(acc, 0.5), 0.008, center=(0.16, 0.17))]),
        ], pos=(0.02, HEAD_R - 0.04), rot=-8)]
    return []


# -------------------------------------------------------------- wheels

def wheel(name, body_path, s, x):
    ink = s.get("ink", INK)
    rad = VEHICLE["wheelRadius"]
    pad = "#f7a8b8"
    art = [
        obj("Hub", [circle(rad * 0.58, 41, "#f4efe9", ink, 0.02)]),
        obj("Pad", [ellipse((0.1, 0.08), 42, pad, center=(0, -0.025))]),
    ]
    for i, ang in enumerate((60, 90, 120)):
        a = math.radians(ang)
        art.append(obj("Toe%d" % i, [circle(0.026, 42, pad, center=(math.cos(a) * 0.07, math.sin(a) * 0.07 - 0.005))]))
    path = body_path + "/" + name
    return obj(name, [
        {"type": "Rigidbody2D", "angularDrag": 0.05, "collisionDetectionMode": "Continuous"},
        {"type": "CircleCollider2D", "radius": rad, "density": VEHICLE["wheelDensity"],
         "sharedMaterial": {"friction": VEHICLE["wheelFriction"], "bounciness": 0.0}},
        {"type": "CatBody", "partType": "Front" if x > 0 else "Back"},
        {"type": "HingeJoint2D", "connectedBody": ref(body_path, "Rigidbody2D"), "useMotor": False,
         "motor": {"motorSpeed": 0, "maxMotorTorque": VEHICLE["motorTorque"]}},
        {"type": "Wheel", "wheelJoint": ref(path, "HingeJoint2D"), "circleCollider": ref(path, "CircleCollider2D")},
        circle(rad, 40, "#4a4450", ink, 0.03),
    ], art, pos=(x, WHEEL_Y), layer=LAYER)


# ---------------------------------------------------------------- tail

def tail(s):
    ink = s.get("ink", INK)
    fur = s["mark"] if s["pattern"] in ("points",) else s["fur"]
    pts = [(0.0, 0.0), (-0.16, 0.1), (-0.25, 0.3), (-0.22, 0.5), (-0.12, 0.6), (-0.03, 0.58)]
    width = 0.2 if s["pattern"] == "fluffy" else 0.13
    comps = [stroke(pts, width, 5, fur, ink, OW)]
    kids = []
    if s["pattern"] in ("stripes", "softstripes"):
        for i, (a, b) in enumerate([((-0.2, 0.2), (-0.3, 0.24)), ((-0.25, 0.4), (-0.35, 0.43))]):
            kids.append(obj("Ring%d" % i, [stroke([(a[0] + 0.06, a[1] - 0.02), b], 0.05, 6, s["mark"])]))
    if s.get("tailTip"):
        kids.append(obj("Tip", [stroke(pts[-3:], width - 0.005, 6, s["tailTip"])]))
    return obj("Tail", comps, kids, pos=TAIL_POS)


# ------------------------------------------------------------- vehicle

def cat(s):
    v = VEHICLE
    root = s["name"]
    ink = s.get("ink", INK)
    fur = s["fur"]
    body_mat = {"friction": v["bodyFriction"], "bounciness": 0.0}

    front_art = [obj("Body", [poly(FRONT_BODY, 20, fur, ink, OW)]),
                 obj("Seam", [rrect((0.1, H - 2 * OW - 0.01), 0.0, 21, fur, center=(FRONT_BOX[0] - 0.0, 0))])]
    front_art += belly(s, "front") + markings(s, "front")
    front_art.append(head(s))
    front = obj("Front", [
        {"type": "Rigidbody2D", "angularDrag": v["angularDrag"], "collisionDetectionMode": "Continuous"},
        {"type": "PolygonCollider2D", "points": FRONT_COLLIDER, "density": v["bodyDensity"], "sharedMaterial": body_mat},
        {"type": "CircleCollider2D", "radius": 0.3, "offset": list(HEAD_POS), "density": v["headDensity"],
         "sharedMaterial": body_mat},
        {"type": "CatBody", "partType": "Front", "physicsBody": ref(root + "/Front", "Rigidbody2D")},
    ], [wheel("FrontWheel", root + "/Front", s, WHEEL_X), obj("Art", [], front_art)], layer=LAYER)

    back_art = [obj("Body", [poly(BACK_BODY, 10, fur, ink, OW)]),
                obj("Seam", [rrect((0.1, H - 2 * OW - 0.01), 0.0, 11, fur, center=(BACK_BOX[2] + 0.0, 0))])]
    back_art += belly(s, "back") + markings(s, "back")
    back = obj("Back", [
        {"type": "Rigidbody2D", "angularDrag": v["angularDrag"], "collisionDetectionMode": "Continuous"},
        {"type": "PolygonCollider2D", "points": BACK_COLLIDER, "density": v["bodyDensity"], "sharedMaterial": body_mat},
        {"type": "CatBody", "partType": "Back", "physicsBody": ref(root + "/Back", "Rigidbody2D")},
        {"type": "FixedJoint2D", "connectedBody": ref(root + "/Front", "Rigidbody2D")},
    ], [wheel("BackWheel", root + "/Back", s, -WHEEL_X), obj("Art", [], back_art), tail(s)], layer=LAYER)

    # The stretched body: the cat writes the spline into the (never drawn)
    # line; the stroke shape draws it as a furry tube with an outline.
    spline = obj("Spline", [
        {"type": "LineRenderer", "enabled": False, "useWorldSpace": True},
        {"type": "ShapeRenderer", "enabled": False, "shape": "Polyline", "sortingOrder": 8,
         "sourceLine": ref(root + "/Spline", "LineRenderer"), "lineWidth": H - 2 * OW,
         "color": fur, "outlineColor": ink, "outlineWidth": OW},
    ])
    cat_comp = {
        "type": "Cat",
        "defaultMoveSpeed": v["defaultMoveSpeed"],
        "drawMoveSpeed": v["drawMoveSpeed"],
        "angleReturnMagnification": v["angleReturnMagnification"],
        "splineOffset": v["splineOffset"],
        "centerOfMassOffsetY": v["centerOfMassOffsetY"],
        "goalJumpPower": v["goalJumpPower"],
        "goalJumpInterval": v["goalJumpInterval"],
        "carBodies": [ref(root + "/Front", "CatBody"), ref(root + "/Back", "CatBody"),
                      ref(root + "/Front/FrontWheel", "CatBody"), ref(root + "/Back/BackWheel", "CatBody")],
        "joint": ref(root + "/Back", "FixedJoint2D"),
        "splineLine": ref(root + "/Spline", "LineRenderer"),
        "splineRenderer": ref(root + "/Spline", "ShapeRenderer"),
        "wheels": [ref(root + "/Front/FrontWheel", "Wheel"), ref(root + "/Back/BackWheel", "Wheel")],
        "animator": ref(root, "Animator"),
    }
    dust = {"type": "LandingDust", "dust": ref(root + "/Dust", "ParticleSystem"), "countPerWheel": 12,
            "wheels": [ref(root + "/Front/FrontWheel", "Wheel"), ref(root + "/Back/BackWheel", "Wheel")]}
    return obj(root, [cat_comp, {"type": "Animator", "controller": asset("Animations/Cat.controller")},
                      {"type": "ClipEventReceiver"}, dust],
               [back, front, spline, {"instance": "Effects/LandingDust", "name": "Dust"}], layer=LAYER)


def icon(s):
    """The skin's icon for UI lists: a picture of the cat, rendered by the content tool."""
    return {
        "name": s["name"] + "Icon",
        "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                      "pivot": [0.5, 0.5]},
        "components": [{"type": "Image", "sprite": asset("Textures/SkinIcons/" + s["name"]), "preserveAspect": True,
                        "raycastTarget": False}],
    }
