"""The stage courses, in the order of the stage table (rising difficulty)."""
from stagebuild import Stage, box, ground, ledge, Piece

STAGES = []


def add(s):
    STAGES.append(s)
    return s


# 1. One gap: drive, draw a bridge, drive on.
add(Stage("Stage001", "meadow", start=(0, 1.2), goal=(26, 0), fail=-8, pieces=[
    box(-12, 10, 0, -14),
    box(14, 40, 0, -14),
]))
