#!/usr/bin/env python3
"""Writes the settings dialog: content/Scenes/SettingsDialog.json and its
animation controller (content/Animations/SettingsDialog.controller.json).

Run from the repository root. Layout in reference pixels of a 1080 x 1920
portrait screen, like the main scene; the switches and sliders are the ones
of sound_ui.py, the opening and closing look that of the skin list.
"""
import os

import make_main_scene as m
import make_skin_list_dialog as skins
from sound_ui import add_click_receivers, slider, toggle

DIALOG = "Canvas/Dialog"
CARD = DIALOG + "/Card"


def mgr(method):
    return {"target": {"ref": DIALOG, "component": "SettingsDialogManager"}, "method": method}


def scene():
    ok = m.button(CARD, "CloseButton", "OK", m.rt((0.5, 0), None, (0, 50), (360, 130), (0.5, 0)), None)
    ok["components"][1]["onClick"] = [mgr("OnHide")]
    card = m.image("Card", "#FFF8EC", m.rt((0.5, 0.5), None, (0, 0), (860, 1260)), children=[
        m.text("Caption", "SETTINGS", 72, "#3A2E5C", m.rt((0.5, 1), None, (0, -50), (700, 100), (0.5, 1)),
               shadow=False),
        toggle(CARD, "Music", "Music", -190),
        toggle(CARD, "Effects", "Sound effects", -320),
        toggle(CARD, "Voice", "Cat voice", -450),
        toggle(CARD, "Vibration", "Vibration", -580),
        slider(CARD, "MusicVolume", "Music volume", -720),
        slider(CARD, "EffectsVolume", "Effects volume", -890),
        ok])
    # Blocks taps on the title below.
    backdrop = m.image("Backdrop", "#000000AA", m.stretch())
    dialog = {
        "name": "Dialog", "transform": m.stretch(),
        "components": [
            {"type": "CanvasGroup"},
            {"type": "Animator", "controller": {"asset": "Animations/SettingsDialog.controller"},
             "updateMode": "UnscaledTime"},
            {"type": "SettingsDialogManager",
             "dialogAnimator": {"ref": DIALOG, "component": "Animator"},
             "bgmToggle": {"ref": CARD + "/Music/Switch", "component": "Toggle"},
             "seToggle": {"ref": CARD + "/Effects/Switch", "component": "Toggle"},
             "voiceToggle": {"ref": CARD + "/Voice/Switch", "component": "Toggle"},
             "vibrationToggle": {"ref": CARD + "/Vibration/Switch", "component": "Toggle"},
             "bgmSlider": {"ref": CARD + "/MusicVolume/Bar", "component": "Slider"},
             "seSlider": {"ref": CARD + "/EffectsVolume/Bar", "component": "Slider"}}],
        "children": [backdrop, card]}
    canvas = skins.dialog_canvas(dialog)
    add_click_receivers(canvas)
    return {"objects": [canvas]}


if __name__ == "__main__":
    skins.write(os.path.join("content", "Scenes", "SettingsDialog.json"), scene())
    skins.write(os.path.join("content", "Animations", "SettingsDialog.controller.json"), skins.controller())
