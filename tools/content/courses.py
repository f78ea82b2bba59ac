"""Courses composed from segments, with the plan that solves them.

A course is laid out rightward from x = 0 as a list of segments; leftward
courses are the same list mirrored. Each segment that needs a stroke also
writes the plan line that crosses it, so a course and its plan cannot drift
apart. Pits are hazards (water or lava that ends the attempt) before the
course's checkpoint and open falls after it: a fall can then only send the
vehicle back to the checkpoint, never past an obstacle.
"""
from doc import alpha, circle, obj, poly, ref, rrect, shade, stroke
from stagebuild import Piece, Stage, box, ledge

DEEP = -30


class Course:
    def __init__(self, name, theme, segments, leftward=False, hazard="water", start_len=7.0, seed=1,
                 fail=-9.0, end_len=16.0, house=False):
        self.name = name
        self.theme = theme
        self.segments = segments
        self.leftward = leftward
        self.hazard = hazard
        self.start_len = start_len
        self.seed = seed
        self.fail = fail
        self.end_len = end_len
        self.house = house

    def build(self):
        stage = self._build(self.segments)
        # Long courses carry a checkpoint: before their last obstacle.
        if abs(stage.goal[0]) >= 40 and not any(s[0] == "checkpoint" for s in self.segments):
            stage = self._build(self.segments[:-1] + [("checkpoint",)] + self.segments[-1:])
        return stage

    def _build(self, segments):
        d = -1 if self.leftward else 1
        X = lambda x: d * x  # noqa: E731
        pieces, gimmicks, plan, respawns = [], [], [], []
        x, y = self.start_len, 0.0
        pieces.append(box(-12, x, y, DEEP))
        n = 0
        cond = "x<=" if self.leftward else "x>="
        after_checkpoint = False

        def when(v):
            return "%s%.1f" % (cond, X(v))

        def to(px, py):
            return "%.1f %.1f" % (X(px), py)

        for seg in segments:
            kind = seg[0]
            n += 1
            if kind == "plat":
                L = seg[1]
                pieces.append(box(x, x + L, y, DEEP))
                x += L
            elif kind == "wall":
                h, L = seg[1], seg[2] if len(seg) > 2 else 6.0
                plan.append("stroke %s to %s bulge 0.6" % (when(x - 1.2), to(x + 2.2, y + h + 0.9)))
                y += h
                pieces.append(box(x, x + L, y, DEEP, "stone" if h >= 3 else "ground"))
                x += L
            elif kind == "gap":
                w, dy, L = seg[1], seg[2], seg[3] if len(seg) > 3 else 6.0
                plan.append("stroke %s to %s bulge %.1f" % (when(x - 0.9), to(x + w + 0.9, y + dy + 0.9),
                                                            1.0 + max(0.0, dy) * 0.15))
                self.pit(x, x + w, min(y, y + dy), after_checkpoint, gimmicks, n)
                x += w
                y += dy
                pieces.append(box(x, x + L, y, DEEP))
                x += L
            elif kind == "ledge":
                # A narrow floating ledge over a pit: land on it and draw again at once.
                w1, lw, w2, dy1, dy2 = seg[1:6]
                plan.append("stroke %s to %s bulge 1.0" % (when(x - 1.3), to(x + w1 + lw * 0.5, y + dy1 + 0.9)))
                plan.append("stroke %s to %s bulge 1.0" % (when(x + w1 + lw * 0.5 - 0.2),
                                                           to(x + w1 + lw + w2 + 1.3, y + dy2 + 0.9)))
                x0 = x
                pieces.append(ledge(x + w1, x + w1 + lw, y + dy1))
                x += w1 + lw + w2
                self.pit(x0, x, min(y, y + dy1, y + dy2) - 1.2, after_checkpoint, gimmicks, n)
                y += dy2
                pieces.append(box(x, x + 7, y, DEEP))
                x += 7
            elif kind == "spring":
                # A pad at the foot of a wall throws the vehicle up onto it.
                h = seg[1]
                pieces.append(box(x, x + 3.6, y, DEEP))
                gimmicks.append(self.spring("Spring%d" % n, X(x + 2.0), y))
                x += 3.6
                y += h
                pieces.append(box(x, x + 7, y, DEEP, "stone"))
                x += 7
            elif kind == "lift":
                # A lift at the foot of a wall, waiting for the vehicle.
                h = seg[1]
                # Its shaft has a floor: a fall from the risen lift is no way forward.
                pieces.append(box(x, x + 2.9, y - 0.6, DEEP))
                gimmicks.append(self.lift("Lift%d" % n, X(x + 1.45), y, [(0.0, h + 0.05)]))
                pieces.append(box(x + 2.9, x + 9.9, y + h, DEEP, "stone"))
                x += 9.9
                y += h
            elif kind == "wind":
                # An updraft in front of a wall lifts the driving vehicle over it.
                h = seg[1]
                pieces.append(box(x, x + 4, y, DEEP))
                gimmicks.append(self.wind("Wind%d" % n, X(x + 2), y + 3.0, 4.0, 6.0, 17.0))
                x += 4
                y += h
                pieces.append(box(x, x + 7, y, DEEP, "stone"))
                x += 7
            elif kind == "seesaw":
                # A plank on a hinge over a pit, resting with its near end down.
                w = seg[1]
                gimmicks.append(self.seesaw("Seesaw%d" % n, X(x + w * 0.55), y - 0.3, w))
                self.pit(x, x + w, y - 1.5, after_checkpoint, gimmicks, n)
                x += w
                y -= 1.0
                pieces.append(box(x, x + 7, y, DEEP))
                x += 7
            elif kind == "gate":
                # A lava pit too wide for any stroke; its bridge rises when the
                # button on the ledge above the approach is pressed.
                bx = x + 2.5
                pieces.append(box(x, x + 11, y, DEEP))
                pieces.append(ledge(bx, bx + 4.5, y + 3.2, thick=0.9))
                plan.append("stroke %s to %s bulge 1.2" % (when(bx - 2.6), to(bx + 1.3, y + 4.3)))
                bridge = "Bridge%d" % n
                w = 12.0
                gimmicks.append(self.bridge(bridge, X(x + 11 + w / 2), y, w))
                gimmicks.append(self.button("Button%d" % n, X(bx + 3.0), y + 3.2, bridge))
                self.pit(x + 11, x + 11 + w, y, after_checkpoint, gimmicks, n)
                x += 11 + w
                pieces.append(box(x, x + 6, y, DEEP))
                x += 6
            elif kind == "ferry":
                # A raft going to and fro over a hazard pit: draw onto it, ride, draw off.
                w = seg[1]
                gimmicks.append(self.lift("Ferry%d" % n, X(x + 1.6), y - 0.25, [(d * (w - 3.2), 0.0)],
                                          speed=1.2, wait=False, pause=1.0, width=3.0))
                self.pit(x, x + w, y - 1.0, after_checkpoint, gimmicks, n)
                x += w
                pieces.append(box(x, x + 6, y, DEEP))
                x += 6
            elif kind == "checkpoint":
                respawns.append((X(x - 1.0), y + 1.2))
                after_checkpoint = True
                n -= 1
            else:
                raise ValueError(kind)
        goal = (X(x + 4.0), y)
        pieces.append(box(x, x + self.end_len, y, DEEP))
        if self.leftward:
            pieces = [Piece([(-px, py) for px, py in reversed(pc.points)], pc.kind, name=pc.name, grass=pc.grass)
                      for pc in pieces]
        # A cat house over the flag: the goal then comes from the trigger.
        house = (X(x) + 0.0, X(x) + 10.0, y, 3.4) if self.house and not self.leftward else None
        stage = Stage(self.name, self.theme, start=(0, 1.2), goal=goal, fail=self.fail, pieces=pieces,
                      respawns=respawns, seed=self.seed, house=house, trigger_top=2.2)
        stage.extra = gimmicks
        self.plan = plan
        return stage

    # ------------------------------------------------------------ objects
    def pit(self, x0, x1, top, open_fall, out, n):
        """The pit's bottom: open after the checkpoint, else a hazard pool."""
        if open_fall:
            return
        d = -1 if self.leftward else 1
        cx = d * (x0 + x1) / 2
        w = x1 - x0
        y = top - 2.2
        lava = self.hazard == "lava"
        col = "#ff6a1f" if lava else "#2f9fd6"
        deep = "#b3260c" if lava else "#1d5f9c"
        kids = [obj("Surface", [stroke([(-w / 2, 0.05), (w / 2, 0.05)], 0.16, 46, "#ffd27a" if lava else "#bfe8ff")])]
        for k in range(int(w / 1.6)):
            bx = -w / 2 + 0.8 + k * 1.6
            kids.append(obj("Glint%d" % k, [circle(0.09, 47, alpha("#fff3c0" if lava else "#ffffff", 0.8),
                                                   center=(bx, -0.35 - 0.25 * (k % 2)))]))
        out.append(obj("Hazard%d" % n, [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w + 0.2, 1.6], "offset": [0, -0.6]},
            {"type": "GimmickHazard"},
            rrect((w + 0.4, 14.0), 0, 45, alpha(col, 0.92), gradient=True, bottomColor=alpha(deep, 0.98),
                  center=(0, -7.0))], kids, pos=(cx, y), layer="Ignore Raycast"))

    def spring(self, name, x, y):
        return obj(name, [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [1.3, 0.6], "offset": [0, 0.3]},
            {"type": "GimmickSpring", "launchSpeed": 11.5, "cap": ref(self.name + "/Gimmicks/" + name + "/Cap")},
        ], [
            obj("Base", [rrect((1.5, 0.22), 0.06, 8, "#5b6470", "#2b2f36", 0.04, center=(0, 0.11))]),
            obj("Coil", [stroke([(-0.4, 0.22), (0.4, 0.34), (-0.4, 0.46), (0.4, 0.58)], 0.07, 8, "#c9ced6")]),
            obj("Cap", [rrect((1.4, 0.18), 0.08, 9, "#ff5a6e", "#8c1d2c", 0.04, center=(0, 0.66))]),
        ], pos=(x, y), layer="Ignore Raycast")

    def lift(self, name, x, y, points, speed=1.6, wait=True, pause=1.5, width=2.8):
        return obj(name, [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": [width, 0.5], "sharedMaterial": {"friction": 0.9, "bounciness": 0.0}},
            {"type": "MovingPlatform", "points": [list(p) for p in points], "speed": speed, "pauseTime": pause,
             "waitForRider": wait},
            rrect((width, 0.5), 0.1, 6, "#c98d52", "#5a3a22", 0.05),
        ], [obj("Stripe", [stroke([(-width / 2 + 0.2, 0.0), (width / 2 - 0.2, 0.0)], 0.08, 7, "#f0c27a")])],
            pos=(x, y - 0.25 if wait else y))

    def wind(self, name, x, y, w, h, force):
        kids = []
        for k in range(4):
            sx = -w / 2 + 0.5 + k * (w - 1.0) / 3
            kids.append(obj("Streak%d" % k, [stroke([(sx, -h / 2 + 0.4 + 0.3 * (k % 2)), (sx + 0.15, -h / 2 + 2.0),
                                                     (sx - 0.1, h / 2 - 1.2)], 0.06, -20, alpha("#ffffff", 0.55))]))
        return obj(name, [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [w, h]},
            {"type": "GimmickWind", "force": [0.0, force]},
            rrect((w, h), 0.3, -21, alpha("#dff4ff", 0.22)),
        ], kids, pos=(x, y), layer="Ignore Raycast")

    def seesaw(self, name, x, y, w):
        d = -1 if self.leftward else 1
        near, far = -0.55 * w * d, 0.45 * w * d
        a, b = min(near, far), max(near, far)
        return obj(name, [
            {"type": "Rigidbody2D", "angularDrag": 2.0},
            {"type": "PolygonCollider2D", "points": [[a, -0.15], [b, -0.15], [b, 0.15], [a, 0.15]], "density": 0.6,
             "sharedMaterial": {"friction": 0.9, "bounciness": 0.0}},
            {"type": "HingeJoint2D", "useLimits": True, "limits": {"min": -12, "max": 12}},
            poly([(a, -0.15), (b, -0.15), (b, 0.15), (a, 0.15)], 6, "#c98d52", "#5a3a22", 0.05),
        ], [obj("Pivot", [circle(0.22, 7, "#6d7480", "#2b2f36", 0.04)])], pos=(x, y))

    def bridge(self, name, x, y, w):
        """A deck waiting under the pit's surface; opening raises it level with the course."""
        depth = 3.2
        return obj(name, [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": [w, 0.5], "offset": [0, -0.25],
             "sharedMaterial": {"friction": 0.9, "bounciness": 0.0}},
            {"type": "GimmickGate", "openOffset": [0.0, depth], "openTime": 1.2},
            rrect((w, 0.5), 0.08, 44, "#8a5a36", "#3a2416", 0.05, center=(0, -0.25)),
        ], [obj("Plank%d" % k, [stroke([(-w / 2 + 0.6 + k * 1.2, -0.45), (-w / 2 + 0.6 + k * 1.2, -0.05)], 0.05, 44,
                                       "#5a3a22")]) for k in range(int(w / 1.2))], pos=(x, y - depth))

    def gate(self, name, x, y):
        return obj(name, [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "BoxCollider2D", "size": [0.6, 3.6]},
            {"type": "GimmickGate", "openOffset": [0.0, 3.8], "openTime": 0.7},
            rrect((0.6, 3.6), 0.08, 6, "#8a93a0", "#2b2f36", 0.05),
        ], [obj("Bar%d" % k, [stroke([(-0.22, -1.4 + k * 0.9), (0.22, -1.4 + k * 0.9)], 0.08, 7, "#f2c94c")])
            for k in range(4)], pos=(x, y + 1.8))

    def button(self, name, x, y, gate):
        return obj(name, [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [1.2, 0.8], "offset": [0, 0.4]},
            {"type": "GimmickButton", "gates": [ref(self.name + "/Gimmicks/" + gate, "GimmickGate")],
             "cap": ref(self.name + "/Gimmicks/" + name + "/Cap")},
        ], [
            obj("Base", [rrect((1.1, 0.14), 0.04, 8, "#5b6470", "#2b2f36", 0.04, center=(0, 0.07))]),
            obj("Cap", [rrect((0.8, 0.18), 0.08, 9, "#f2c94c", "#8a6d12", 0.04, center=(0, 0.22))]),
        ], pos=(x, y), layer="Ignore Raycast")
