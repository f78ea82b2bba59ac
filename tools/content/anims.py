"""Animation controllers: the cat ("Animations/Cat.controller") and the stage goal
("Animations/Goal.controller")."""
import math

HEAD = "Front/Art/Head"


def curve(path, prop, keys, interp=None):
    c = {"path": path, "property": prop, "keys": [[round(t, 4), round(v, 4)] for t, v in keys]}
    if interp:
        c["interpolation"] = interp
    return c


def wave(length, period, center, amp, phase=0.0, steps_per_period=8):
    """Keys of a sine wave that fits the clip length exactly."""
    n = max(1, int(round(length / period)))
    period = length / n
    keys = []
    total = n * steps_per_period
    for i in range(total + 1):
        t = length * i / total
        keys.append((t, center + amp * math.sin(2 * math.pi * t / period + phase)))
    return keys


def eyes(open_, happy):
    return [curve(HEAD + "/Eyes", "active", [(0, 1 if open_ else 0)]),
            curve(HEAD + "/HappyEyes", "active", [(0, 1 if happy else 0)])]


def blink(length, at):
    return curve(HEAD + "/Eyes", "localScale.y",
                 [(0, 1), (at, 1), (at + 0.06, 0.12), (at + 0.14, 1), (length, 1)], "Linear")


def cat_controller():
    idle_len = 3.0
    walk_len = 2.4
    clips = {
        "Idle": {"length": idle_len, "loop": True, "curves": eyes(True, False) + [
            blink(idle_len, 2.2),
            curve("Back/Tail", "localEulerAngles.z", wave(idle_len, 3.0, 0, 6), "Smooth"),
            curve(HEAD, "localPosition.y", [(0, 0.34), (idle_len, 0.34)]),
            curve(HEAD, "localEulerAngles.z", [(0, 0), (idle_len, 0)]),
            curve(HEAD + "/EarL", "localEulerAngles.z", [(0, 0), (1.4, 0), (1.5, 10), (1.62, 0), (idle_len, 0)]),
            curve(HEAD + "/EarR", "localEulerAngles.z", [(0, 0), (idle_len, 0)]),
        ]},
        "Walk": {"length": walk_len, "loop": True, "curves": eyes(True, False) + [
            blink(walk_len, 1.7),
            curve("Back/Tail", "localEulerAngles.z", wave(walk_len, 0.8, 4, 12), "Smooth"),
            curve(HEAD, "localPosition.y", wave(walk_len, 0.4, 0.345, 0.012), "Smooth"),
            curve(HEAD, "localEulerAngles.z", wave(walk_len, 0.8, 0, 2.5, 1.0), "Smooth"),
            curve(HEAD + "/EarL", "localEulerAngles.z", [(0, 0), (walk_len, 0)]),
            curve(HEAD + "/EarR", "localEulerAngles.z", [(0, 0), (walk_len, 0)]),
        ]},
        # Sounds come through the ClipEventReceiver on the cat's root: the
        # stretch once per loop (restarting, never stacking), the goal's
        # fanfare and cheer.
        "Stretch": {"length": 0.6, "loop": True, "events": [
            {"time": 0.01, "function": "OnPlaySEMaxCount", "string": "Se/Stretch", "int": 1}],
                    "curves": eyes(True, False) + [
            curve(HEAD + "/Eyes", "localScale.y", [(0, 1.12), (0.6, 1.12)]),
            curve("Back/Tail", "localEulerAngles.z", [(0, -28), (0.3, -22), (0.6, -28)], "Smooth"),
            curve(HEAD, "localPosition.y", [(0, 0.33), (0.6, 0.33)]),
            curve(HEAD, "localEulerAngles.z", [(0, -4), (0.6, -4)]),
            curve(HEAD + "/EarL", "localEulerAngles.z", [(0, 22), (0.6, 22)]),
            curve(HEAD + "/EarR", "localEulerAngles.z", [(0, 16), (0.6, 16)]),
        ]},
        "Goal": {"length": 0.5, "loop": False, "events": [
            {"time": 0.01, "function": "OnPlaySE", "string": "Se/Fanfare"},
            {"time": 0.2, "function": "OnPlayVoice", "string": "Voice/MeowGoal"}],
                 "curves": eyes(False, True) + [
            curve("Back/Tail", "localEulerAngles.z", [(0, 10), (0.25, 30), (0.5, 22)], "Smooth"),
            curve(HEAD, "localPosition.y", [(0, 0.34), (0.2, 0.37), (0.5, 0.34)], "Smooth"),
            curve(HEAD, "localEulerAngles.z", [(0, 0), (0.15, 9), (0.35, -6), (0.5, 0)], "Smooth"),
            curve(HEAD + "/EarL", "localEulerAngles.z", [(0, 0), (0.5, 0)]),
            curve(HEAD + "/EarR", "localEulerAngles.z", [(0, 0), (0.5, 0)]),
        ]},
        "Cheer": {"length": 1.2, "loop": True, "curves": eyes(False, True) + [
            curve("Back/Tail", "localEulerAngles.z", wave(1.2, 0.4, 22, 10), "Smooth"),
            curve(HEAD, "localPosition.y", [(0, 0.34), (1.2, 0.34)]),
            curve(HEAD, "localEulerAngles.z", wave(1.2, 1.2, 0, 4), "Smooth"),
            curve(HEAD + "/EarL", "localEulerAngles.z", [(0, 0), (1.2, 0)]),
            curve(HEAD + "/EarR", "localEulerAngles.z", [(0, 0), (1.2, 0)]),
        ]},
    }

    def to(state, trigger, duration=0.12):
        return {"to": state, "conditions": [{"parameter": trigger, "mode": "If"}], "duration": duration,
                "canTransitionToSelf": True}

    # A path move sets "Stretch" and then "Idle" in the same frame; with
    # "Idle" first the stretch wins on the next update and holds.
    any_state = [to("Idle", "Idle"), to("Walk", "Walk"), to("Stretch", "Stretch", 0.08), to("Goal", "Goal", 0.05)]
    return {
        "parameters": [{"name": n, "type": "Trigger"} for n in ("Walk", "Idle", "Stretch", "Goal")],
        "clips": clips,
        "layers": [{
            "name": "Base Layer",
            "defaultState": "Idle",
            "states": [
                {"name": "Idle", "clip": "Idle"},
                {"name": "Walk", "clip": "Walk"},
                {"name": "Stretch", "clip": "Stretch"},
                {"name": "Goal", "clip": "Goal",
                 "transitions": [{"to": "Cheer", "hasExitTime": True, "exitTime": 1.0, "duration": 0.1}]},
                {"name": "Cheer", "clip": "Cheer"},
            ],
            "anyState": any_state,
        }],
    }


def goal_controller():
    idle_len = 1.6
    stars = ["Stars/Star%d" % i for i in range(5)]
    idle_curves = [
        curve("Flag/Pennant", "localScale.x", wave(idle_len, 0.8, 0.93, 0.07), "Smooth"),
        curve("Flag/Pennant", "localEulerAngles.z", wave(idle_len, 0.8, 0, 3, 1.2), "Smooth"),
        curve("Halo", "localScale.x", wave(idle_len, 1.6, 1.06, 0.06), "Smooth"),
        curve("Halo", "localScale.y", wave(idle_len, 1.6, 1.06, 0.06), "Smooth"),
        curve("Flag", "localPosition.y", [(0, 0), (idle_len, 0)]),
        curve("Stars", "active", [(0, 0)]),
        curve("Effects", "active", [(0, 0)]),
    ]
    goal_curves = [
        curve("Flag", "localPosition.y", [(0, 0), (0.18, 0.35), (0.4, 0), (0.55, 0.12), (0.7, 0)], "Smooth"),
        curve("Flag/Pennant", "localScale.x", [(0, 0.9), (0.3, 1.15), (0.7, 1.0)], "Smooth"),
        curve("Halo", "localScale.x", [(0, 1.0), (0.35, 1.6), (0.9, 1.2)], "Smooth"),
        curve("Halo", "localScale.y", [(0, 1.0), (0.35, 1.6), (0.9, 1.2)], "Smooth"),
        curve("Stars", "active", [(0, 1)]),
        curve("Effects", "active", [(0, 1)]),
        curve("Stars", "localEulerAngles.z", [(0, 0), (0.9, 40)]),
    ]
    for s in stars:
        goal_curves.append(curve(s, "localScale.x", [(0, 0), (0.3, 1.3), (0.9, 1.0)], "Smooth"))
        goal_curves.append(curve(s, "localScale.y", [(0, 0), (0.3, 1.3), (0.9, 1.0)], "Smooth"))
    cleared_curves = [
        curve("Flag/Pennant", "localScale.x", wave(1.2, 0.4, 0.95, 0.08), "Smooth"),
        curve("Flag/Pennant", "localEulerAngles.z", wave(1.2, 0.4, 0, 4, 1.2), "Smooth"),
        curve("Halo", "localScale.x", wave(1.2, 0.6, 1.2, 0.08), "Smooth"),
        curve("Halo", "localScale.y", wave(1.2, 0.6, 1.2, 0.08), "Smooth"),
        curve("Flag", "localPosition.y", [(0, 0), (1.2, 0)]),
        curve("Stars", "active", [(0, 1)]),
        curve("Effects", "active", [(0, 1)]),
        curve("Stars", "localEulerAngles.z", [(0, 40), (1.2, 100)]),
    ]
    for s in stars:
        cleared_curves.append(curve(s, "localScale.x", wave(1.2, 0.6, 1.0, 0.15), "Smooth"))
        cleared_curves.append(curve(s, "localScale.y", wave(1.2, 0.6, 1.0, 0.15), "Smooth"))
    return {
        "parameters": [{"name": "Goal", "type": "Trigger"}],
        "clips": {
            "Idle": {"length": idle_len, "loop": True, "curves": idle_curves},
            "Goal": {"length": 0.9, "loop": False, "curves": goal_curves},
            "Cleared": {"length": 1.2, "loop": True, "curves": cleared_curves},
        },
        "layers": [{
            "name": "Base Layer",
            "defaultState": "Idle",
            "states": [
                {"name": "Idle", "clip": "Idle"},
                {"name": "Goal", "clip": "Goal",
                 "transitions": [{"to": "Cleared", "hasExitTime": True, "exitTime": 1.0, "duration": 0.0}]},
                {"name": "Cleared", "clip": "Cleared"},
            ],
            "anyState": [{"to": "Goal", "conditions": [{"parameter": "Goal", "mode": "If"}], "duration": 0.0,
                          "canTransitionToSelf": False}],
        }],
    }
