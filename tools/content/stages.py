"""The stage courses, in the order of the stage table (rising difficulty).

Units are world units (the vehicle is about 1.9 long and drives 2.4 per
second; a screen shows about 10.8 across). Ground tops are mostly at y = 0.
Walls of 0.5 and more stop the vehicle; it climbs slopes up to about 45
degrees. A fall respawns at the first respawn point ahead of the fall (or
the last one), so the last obstacle of a course always lies beyond the last
respawn point: driving alone never gets there.
"""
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

# 4. Two high steps, a floating ledge, and a checkpoint on the ledge.
add(Stage("Stage004", "autumn", start=(0, 1.2), goal=(46, 1.5), fail=-8, pieces=[
    floor(-12, 8, 0),
    floor(8, 14, 1.5),
    floor(14, 20, 3.0),
    ledge(24, 30, 2.5),
    floor(34, 58, 1.5),
], respawns=[(26, 3.7)], seed=4))

# 5. Leftward: the vehicle faces left; a gap, a step up, a gap down.
add(Stage("Stage005", "autumn", start=(0, 1.2), goal=(-34, 0.5), fail=-9, pieces=flip([
    floor(-12, 8, 0),
    floor(12, 18, 1.5),
    floor(22, 46, 0.5),
]), seed=5))

# 6. A gap, a step, and the flag inside a cat house: under its roof the goal
# counts when the vehicle drives into it.
add(Stage("Stage006", "autumn", start=(0, 1.2), goal=(31, 1.0), fail=-8, pieces=[
    floor(-12, 10, 0),
    floor(14.5, 21, 0),
    floor(21, 46, 1.0),
], house=(26, 36, 1.0, 3.4), trigger_top=2.2, seed=6))

# 7. Island hopping over the sea: four gaps, two checkpoints.
add(Stage("Stage007", "beach", start=(0, 1.2), goal=(52, 0.5), fail=-7, pieces=[
    floor(-12, 6, 0),
    ledge(10, 15, 0.5),
    floor(19, 27, 0),
    ledge(31.5, 36, 1.0),
    floor(40, 64, 0.5),
], respawns=[(21, 1.2), (33, 2.2)], water=True, seed=7))

# 8. A tall sea cliff, a narrow rock ledge, and a last gap.
add(Stage("Stage008", "beach", start=(0, 1.2), goal=(38, 1.5), fail=-7, pieces=[
    floor(-12, 8, 0),
    floor(8, 16, 3.5),
    ledge(20, 22.6, 2.5),
    floor(26.6, 50, 1.5),
], respawns=[(13, 4.7)], water=True, seed=8))

# 9. Leftward over the sea: two rocky coves that trap a short jump (the
# vehicle must draw its way out), a checkpoint, then two gaps of open sea
# whose falls go back to the checkpoint.
add(Stage("Stage009", "beach", start=(0, 1.2), goal=(-44, 0.5), fail=-7, pieces=flip([
    floor(-12, 6, 0),
    floor(6, 10, -2.5),
    floor(10, 14.5, 1.0),
    floor(14.5, 18.5, -2.5),
    floor(18.5, 24, 0),
    ledge(28, 31, 1.5),
    floor(35, 56, 0.5),
]), respawns=[(-21.5, 1.2)], water=True, seed=9))

# 10. Up a snowy gorge on floating ledges; only the last jump reaches the top.
add(Stage("Stage010", "snow", start=(0, 1.2), goal=(37, 8.0), fail=-8, pieces=[
    floor(-12, 6, 0),
    ledge(8, 12, 2.5),
    ledge(14.5, 18.5, 5.0),
    ledge(21, 25, 7.0),
    floor(27.5, 48, 8.0),
], respawns=[(9.5, 3.7), (16, 6.2)], seed=10))

# 11. Five narrow ledges at different heights: land and draw again at once.
add(Stage("Stage011", "snow", start=(0, 1.2), goal=(41, 1.0), fail=-8, pieces=[
    floor(-12, 5, 0),
    ledge(8, 10.4, 0.5),
    ledge(13.6, 16.0, 1.5),
    ledge(19.2, 21.6, 0.5),
    ledge(24.6, 27.0, 2.0),
    floor(30.4, 52, 1.0),
], respawns=[(14.6, 2.7), (25.6, 3.2)], seed=11))

# 12. A wall, a narrow ledge over the gap, and a snowy cat house at the top
# that holds the flag.
add(Stage("Stage012", "snow", start=(0, 1.2), goal=(33, 3.0), fail=-8, pieces=[
    floor(-12, 8, 0),
    floor(8, 15, 3.0),
    ledge(18.4, 20.8, 4.0),
    floor(24, 46, 3.0),
], house=(28, 38, 3.0, 3.4), respawns=[(12.5, 4.2)], trigger_top=2.2, seed=12))

# 13. A long evening run: gap, wall, two gaps around a narrow ledge, a wall.
add(Stage("Stage013", "dusk", start=(0, 1.2), goal=(53, 6.0), fail=-8, pieces=[
    floor(-12, 6, 0),
    floor(10, 16, 0),
    floor(16, 24, 2.5),
    ledge(28.5, 31, 2.0),
    floor(35, 42, 3.5),
    floor(42, 64, 6.0),
], respawns=[(12, 1.2), (21, 3.7), (29.5, 3.2)], seed=13))

# 14. Leftward and upward: a wall, a gap to a lower shelf, a gap and a wall.
add(Stage("Stage014", "dusk", start=(0, 1.2), goal=(-38, 4.0), fail=-8, pieces=flip([
    floor(-12, 6, 0),
    floor(6, 13, 3.0),
    floor(17, 22, 2.0),
    floor(26, 30, 2.0),
    floor(30, 50, 4.0),
]), seed=14))

# 15. The finale: narrow ledges, a high wall, two gaps and the flag in a house.
add(Stage("Stage015", "dusk", start=(0, 1.2), goal=(53, 2.5), fail=-8, pieces=[
    floor(-12, 5, 0),
    ledge(8, 10.4, 1.0),
    ledge(13.6, 15.8, 2.5),
    floor(18.8, 30, 4.5),
    ledge(33.8, 36, 3.5),
    floor(39.6, 64, 2.5),
], house=(48, 58, 2.5, 3.5), respawns=[(9.2, 2.2), (25, 5.7), (34.9, 4.7)],
   trigger_top=2.2, seed=15))
