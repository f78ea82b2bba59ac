"""Small builders for the engine's JSON documents (templates and controllers).

The content generators describe skins and stages in a few lines of Python
each; these helpers turn that into the object trees the engine reads.
"""
import json
import math
import os


def r(v, nd=4):
    """Rounds floats (recursively) so the documents stay short and stable."""
    if isinstance(v, float):
        x = round(v, nd)
        return 0.0 if x == 0 else x
    if isinstance(v, (list, tuple)):
        return [r(x, nd) for x in v]
    if isinstance(v, dict):
        return {k: r(x, nd) for k, x in v.items()}
    return v


def obj(name, components=None, children=None, pos=None, rot=None, scale=None, layer=None, active=None, tag=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    if tag is not None:
        o["tag"] = tag
    t = {}
    if pos is not None:
        t["position"] = list(pos)
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = list(scale) if not isinstance(scale, (int, float)) else [scale, scale, 1]
    if t:
        o["transform"] = t
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def ref(path, component=None):
    d = {"ref": path}
    if component:
        d["component"] = component
    return d


def asset(address):
    return {"asset": address}


def hexc(c):
    """Accepts "#rrggbb", "#rrggbbaa" or (r, g, b[, a]) in 0..1."""
    if isinstance(c, str):
        return c
    return list(c)


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1, toward white) version of a "#rrggbb" colour."""
    c = c.lstrip("#")
    rgb = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    a = c[6:8] if len(c) == 8 else ""
    if f <= 1:
        rgb = [int(round(x * f)) for x in rgb]
    else:
        t = min(f - 1, 1)
        rgb = [int(round(x + (255 - x) * t)) for x in rgb]
    return "#" + "".join("%02x" % max(0, min(255, x)) for x in rgb) + a


def mix(a, b, t):
    a = a.lstrip("#")
    b = b.lstrip("#")
    ca = [int(a[i:i + 2], 16) for i in (0, 2, 4)]
    cb = [int(b[i:i + 2], 16) for i in (0, 2, 4)]
    return "#" + "".join("%02x" % int(round(x + (y - x) * t)) for x, y in zip(ca, cb))


def alpha(c, a):
    return c[:7] + "%02x" % int(round(a * 255))


def shape(kind, order, color, outline=None, width=0.0, **kw):
    """A ShapeRenderer component."""
    c = {"type": "ShapeRenderer", "shape": kind, "sortingOrder": order, "color": hexc(color)}
    if outline is not None and width > 0:
        c["outlineColor"] = hexc(outline)
        c["outlineWidth"] = width
    for k, v in kw.items():
        if v is None:
            continue
        if k in ("color", "bottomColor", "outlineColor"):
            v = hexc(v)
        c[k] = v
    return r(c)


def poly(points, order, color, outline=None, width=0.0, **kw):
    return shape("Polygon", order, color, outline, width, points=[list(p) for p in points], **kw)


def circle(radius, order, color, outline=None, width=0.0, center=None, **kw):
    return shape("Circle", order, color, outline, width, radius=radius, center=center, **kw)


def ellipse(size, order, color, outline=None, width=0.0, center=None, **kw):
    return shape("Ellipse", order, color, outline, width, size=list(size), center=center, **kw)


def rrect(size, radius, order, color, outline=None, width=0.0, center=None, **kw):
    return shape("RoundedRect", order, color, outline, width, size=list(size), cornerRadius=radius, center=center, **kw)


def stroke(points, line_width, order, color, outline=None, width=0.0, **kw):
    return shape("Polyline", order, color, outline, width, points=[list(p) for p in points], lineWidth=line_width, **kw)


def arc_points(cx, cy, radius, a0, a1, steps):
    """Points on an arc from angle a0 to a1 (degrees), both included."""
    out = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        out.append((cx + math.cos(a) * radius, cy + math.sin(a) * radius))
    return out


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(r(doc), indent=1, ensure_ascii=False)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def mirror_x(o):
    """The document mirrored left to right about its root's origin: positions,
    outlines, centres, offsets and joint anchors flip their x. The root's own
    pose is left alone, so the copy stands where the original would."""

    def flip(v):
        return [-v[0]] + list(v[1:])

    def comp(c):
        c = dict(c)
        t = c.get("type")
        if t == "ShapeRenderer":
            if "points" in c:
                c["points"] = [flip(p) for p in c["points"]]
            if "center" in c:
                c["center"] = flip(c["center"])
        elif t in ("PolygonCollider2D", "EdgeCollider2D"):
            if "points" in c:
                c["points"] = [flip(p) for p in c["points"]]
        if t and t.endswith("Collider2D") and "offset" in c:
            c["offset"] = flip(c["offset"])
        if t and t.endswith("Joint2D"):
            for k in ("anchor", "connectedAnchor"):
                if k in c:
                    c[k] = flip(c[k])
        if t == "Cat":
            c["facing"] = -c.get("facing", 1)
        return c

    def walk(node, root):
        node = dict(node)
        tr = dict(node.get("transform", {}))
        if not root:
            if "position" in tr:
                tr["position"] = flip(tr["position"])
            if "rotation" in tr:
                r = tr["rotation"]
                tr["rotation"] = -r if isinstance(r, (int, float)) else [r[0], r[1], -r[2]] + list(r[3:])
        if tr:
            node["transform"] = tr
        node["components"] = [comp(c) for c in node.get("components", [])]
        node["children"] = [walk(k, False) for k in node.get("children", [])]
        if not node["children"]:
            del node["children"]
        if not node["components"]:
            del node["components"]
        return node

    return walk(o, True)
