"""Particle effect templates (content/Effects/), placed by the stage, skin and
main scene generators as instances.

Kept quiet on purpose: few particles, soft sprites, short lives. The stroke
sparkle and the tap ripple run on real time, so they keep their pace while
the game is in slow motion.
"""
from doc import obj


def keys(*pairs):
    """A curve through (time, value) pairs with flat tangents."""
    return {"keys": [{"time": t, "value": v} for t, v in pairs]}


def fade(*alphas):
    """A gradient of white with these (time, alpha) keys."""
    return {"colorKeys": [{"color": "#FFFFFF", "time": 0}], "alphaKeys": [{"alpha": a, "time": t} for t, a in alphas]}


def particles(**fields):
    ps = {"type": "ParticleSystem", "simulationSpace": "World"}
    ps.update(fields)
    return ps


CONFETTI_COLOURS = [("#ff5d8f", "#ff9f5a"), ("#4cc9f0", "#7b8cff"), ("#ffd84a", "#8ee06a")]


def goal_confetti():
    # Three poppers of two colours each, one burst and a smaller second one.
    pops = []
    for i, (a, b) in enumerate(CONFETTI_COLOURS):
        pops.append(obj("Pop%d" % i, [particles(
            duration=1.0, looping=False, startLifetime=[2.6, 3.6], startSpeed=[8, 13],
            startSize=[0.13, 0.24], startRotation=[0, 360], rotationSpeed=[-420, 420],
            startColor={"min": a, "max": b}, gravityModifier=0.28, drag=1.3, rateOverTime=0,
            bursts=[{"time": 0, "count": 16}, {"time": 0.14, "count": 8}],
            shape={"shapeType": "Cone", "angle": 45, "radius": 0.35, "rotation": (i - 1) * 12},
            colorOverLifetime=fade((0, 1), (0.75, 1), (1, 0)), sprite="Square", maxParticles=40,
            sortingOrder=40, randomSeed=11 + i)], pos=(0, 0.3)))
    return obj("GoalConfetti", [], pops)


def flag_sparkle():
    return obj("FlagSparkle", [particles(
        duration=2.0, looping=True, startLifetime=[0.7, 1.1], startSpeed=[0.05, 0.3], startSize=[0.22, 0.42],
        startRotation=[0, 45], startColor={"min": "#fff1a8", "max": "#ffffff"}, rateOverTime=6,
        shape={"shapeType": "Circle", "radius": 1.25, "radiusThickness": 1},
        sizeOverLifetime=keys((0, 0), (0.3, 1), (1, 0)), colorOverLifetime=fade((0, 0.2), (0.25, 1), (1, 0)),
        sprite="Star", maxParticles=16, sortingOrder=41, randomSeed=7)], pos=(0, 2.4))


def landing_dust():
    # Emitted from code where a wheel touches down; never on its own.
    return obj("LandingDust", [particles(
        playOnAwake=False, emissionEnabled=False, rateOverTime=0, startLifetime=[0.5, 0.9],
        startSpeed=[1.0, 2.4], startSize=[0.5, 0.85], startRotation=[0, 360],
        startColor={"min": "#f4ead6", "max": "#dccaa6"}, gravityModifier=-0.05, drag=3.0,
        shape={"shapeType": "Cone", "angle": 80, "radius": 0.2},
        sizeOverLifetime=keys((0, 0.5), (1, 1.6)), colorOverLifetime=fade((0, 0.9), (0.4, 0.7), (1, 0)),
        sprite="SoftDot", maxParticles=64, sortingOrder=25, randomSeed=5)])


def stroke_sparkle():
    # Follows the pen (StrokeSparkle turns emission on while it is down).
    return obj("StrokeSparkle", [particles(
        useUnscaledTime=True, emissionEnabled=False, rateOverTime=40, startLifetime=[0.45, 0.85],
        startSpeed=[0.2, 0.8], startSize=[0.45, 0.8], startRotation=[0, 90],
        startColor={"min": "#ffb52e", "max": "#ffe680"},
        shape={"shapeType": "Circle", "radius": 0.22},
        sizeOverLifetime=keys((0, 0.3), (0.2, 1), (1, 0)), colorOverLifetime=fade((0, 1), (1, 0)),
        sprite="Star", maxParticles=60, sortingOrder=101, randomSeed=3),
        {"type": "StrokeSparkle", "sparkle": {"ref": "StrokeSparkle", "component": "ParticleSystem"}}])


def tap_ripple():
    # A ring that opens and fades, and a small soft flash at its centre.
    return obj("TapRipple", [particles(
        duration=0.1, looping=False, useUnscaledTime=True, startLifetime=0.45, startSpeed=0, startSize=1.1,
        rateOverTime=0, bursts=[{"time": 0, "count": 1}], shape={"enabled": False},
        sizeOverLifetime=keys((0, 0.25), (1, 1)), colorOverLifetime=fade((0, 0.85), (1, 0)),
        startColor="#ffffff", sprite="Ring", maxParticles=1, sortingOrder=120),
        {"type": "ParticleDestroyer"}], [
        obj("Flash", [particles(
            duration=0.1, looping=False, useUnscaledTime=True, startLifetime=0.25, startSpeed=0, startSize=0.5,
            rateOverTime=0, bursts=[{"time": 0, "count": 1}], shape={"enabled": False},
            sizeOverLifetime=keys((0, 0.6), (1, 1)), colorOverLifetime=fade((0, 0.5), (1, 0)),
            startColor="#ffffff", sprite="SoftDot", maxParticles=1, sortingOrder=119)])])


ALL = {"GoalConfetti": goal_confetti, "FlagSparkle": flag_sparkle, "LandingDust": landing_dust,
       "StrokeSparkle": stroke_sparkle, "TapRipple": tap_ripple}
