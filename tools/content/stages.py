"""The stage courses, in the order of the stage table (rising difficulty).

Units are world units (the vehicle is about 1.9 long and drives 2.4 per
second; a screen shows about 10.8 across). Ground tops are mostly at y = 0.
Walls of 0.5 and more stop the vehicle; it climbs slopes up to about 45
degrees. A fall respawns at the first respawn point ahead of the fall (or
the last one), so the last obstacle of a course always lies beyond the last
respawn point: driving alone never gets there.
"""
from courses import Course
from stagebuild import Piece, Stage, box, ground, ledge

STAGES = []
DEEP = -30  # cliffs reach below every fail height


def add(s):
    STAGES.append(s)
    return s


def floor(x0, x1, top, kind="ground"):
    return box(x0, x1, top, DEEP, kind)


def flip(pieces):
    """Pieces mirrored about x = 0: leftward courses are drawn rightward and flipped."""
    return [Piece([(-x, y) for x, y in reversed(pc.points)], pc.kind, name=pc.name, grass=pc.grass)
            for pc in pieces]


def lip(x0, x1, base, height=1.2):
    """A stone block on a platform's edge that the vehicle drives into and stops at."""
    return box(x0, x1, base + height, base - 0.3, "stone")


# 1. One gap: drive, draw a bridge, drive on to the flag.
add(Stage("Stage001", "meadow", start=(0, 1.2), goal=(26, 0), fail=-8, pieces=[
    floor(-12, 10, 0),
    floor(14, 40, 0),
], seed=1))

# 2. Two gaps, the second wider.
add(Stage("Stage002", "meadow", start=(0, 1.2), goal=(36, 0), fail=-8, pieces=[
    floor(-12, 8, 0),
    floor(11.5, 20, 0),
    floor(24.5, 48, 0),
], seed=2))

# 3. A cliff to climb, then a gap down to lower ground.
add(Stage("Stage003", "meadow", start=(0, 1.2), goal=(38, 1.0), fail=-8, pieces=[
    floor(-12, 12, 0),
    floor(12, 22, 2.2),
    floor(25.5, 50, 1.0),
], seed=3))

# From stage 4 on the courses are composed of segments (courses.py): every
# pit before a checkpoint holds water or lava that ends the attempt, so a fall
# is never a way forward, and the gaps are wider than a short stroke reaches.
G = 7.7
COURSES = [
    # 4-6: one wide gap and a step or a wall.
    Course("Stage004", "autumn", [("plat", 3), ("wall", 1.5), ("gap", G, 0)], seed=4),
    Course("Stage005", "autumn", [("gap", G, 1.0), ("wall", 2.0)], leftward=True, seed=5),
    Course("Stage006", "autumn", [("gap", G, 0), ("wall", 2.5)], seed=6, house=True),
    # 7-9: the sea.
    Course("Stage007", "beach", [("gap", G, 0), ("ledge", 3, 2.4, 3, 0.5, 0)], seed=7),
    Course("Stage008", "beach", [("wall", 3.5), ("gap", G, -1.0)], seed=8),
    Course("Stage009", "beach", [("gap", G, 0), ("checkpoint",), ("gap", 4, 0), ("gap", 4, 0.5)],
           leftward=True, seed=9),
    # 10-12: snow.
    Course("Stage010", "snow", [("wall", 2.5), ("wall", 2.5), ("gap", G, 1.0)], seed=10),
    Course("Stage011", "snow", [("ledge", 3, 2.4, 3.2, 0.5, 1.0), ("gap", G, 0)], seed=11),
    Course("Stage012", "snow", [("wall", 3.0), ("gap", G, -0.5)], seed=12, house=True),
    # 13-15: dusk.
    Course("Stage013", "dusk", [("gap", G, 0), ("wall", 2.5), ("checkpoint",), ("gap", 4.5, 0), ("wall", 2.0)],
           seed=13),
    Course("Stage014", "dusk", [("wall", 3.0), ("gap", G, -1.0), ("wall", 2.5)], leftward=True, seed=14),
    Course("Stage015", "dusk", [("ledge", 3, 2.2, 3, 1.0, 2.0), ("wall", 2.5), ("gap", G, 0)], seed=15,
           house=True),
    # 16-20: one gimmick each.
    Course("Stage016", "meadow", [("wall", 2.0), ("spring", 4.0), ("gap", G, 0)], seed=16),
    Course("Stage017", "meadow", [("gap", G, 0), ("lift", 4.5)], seed=17),
    Course("Stage018", "beach", [("seesaw", 8), ("gap", G, 0)], leftward=True, seed=18),
    Course("Stage019", "autumn", [("gate",), ("gap", G, 0)], seed=19),
    Course("Stage020", "snow", [("wind", 4.0), ("gap", G, 0.5)], seed=20),
    # 21-25: gimmicks together, over lava.
    Course("Stage021", "volcano", [("gap", G, 0), ("spring", 4.0), ("gap", G, -1.0)], hazard="lava", seed=21),
    Course("Stage022", "volcano", [("lift", 4.0), ("gap", G, 0), ("wall", 2.5)], hazard="lava", leftward=True,
           seed=22),
    Course("Stage023", "dusk", [("seesaw", 8), ("wall", 3.0), ("gap", G, 0)], seed=23),
    Course("Stage024", "volcano", [("gate",), ("wind", 4.0), ("gap", G, 0)], hazard="lava", seed=24),
    Course("Stage025", "snow", [("ledge", 3, 2.4, 3, 1.0, 0.5), ("lift", 4.0), ("gap", G, 0)], leftward=True,
           seed=25),
    # 26-30: long runs with a checkpoint.
    Course("Stage026", "beach", [("gap", G, 1.0), ("spring", 4.0), ("seesaw", 8), ("checkpoint",), ("gap", 4.5, 0)],
           seed=26),
    Course("Stage027", "volcano", [("wall", 3.0), ("gap", G, 0), ("gate",), ("checkpoint",), ("gap", 4, 0),
                                   ("wall", 2.0)], hazard="lava", seed=27),
    Course("Stage028", "meadow", [("wind", 4.0), ("ledge", 3, 2.2, 3, 0.5, 1.0), ("gap", G, 0)], leftward=True,
           seed=28),
    Course("Stage029", "dusk", [("gap", G, 0.5), ("lift", 4.0), ("seesaw", 8), ("wall", 3.0), ("checkpoint",),
                                ("gap", 5, 0)], seed=29),
    Course("Stage030", "volcano", [("ledge", 3, 2.2, 3, 1.0, 0.5), ("spring", 4.0), ("gap", G, -1.0), ("gate",),
                                   ("wall", 2.5)], hazard="lava", seed=30, house=True),
]
for c in COURSES:
    add(c.build())
