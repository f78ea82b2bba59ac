"""Sound and vibration in the Main scene: a click and a light vibration on
every button, the title music, and the gear on the title screen that opens
the settings dialog. make_main_scene.py applies it to the scene it builds;
make_settings_dialog.py builds the dialog from the switches and sliders here.
"""
import make_main_scene as m

SAFE = "Canvas/SafeArea"
SB = {"ref": SAFE + "/Settings", "component": "SettingsButton"}
CLICK = {"type": "ButtonEventReceiver", "onClickPlaySEFilename": "Se/Click", "vibrationType": "OnceWeak"}


def walk(o):
    yield o
    for c in o.get("children", []):
        yield from walk(c)


def add_click_receivers(o):
    for x in walk(o):
        types = [c["type"] for c in x.get("components", [])]
        if "Button" in types and "ButtonEventReceiver" not in types:
            x["components"].append(dict(CLICK))


def toggle(path, name, label, y):
    tpath = path + "/" + name
    return {"name": name, "transform": m.rt((0.5, 1), None, (0, y), (720, 110), (0.5, 1)),
            "children": [
                m.text("Label", label, 56, "#3A2E5C", m.rt((0, 0.5), None, (0, 0), (460, 100), (0, 0.5)), shadow=False,
                       extra={"alignment": "MiddleLeft"}),
                {"name": "Switch", "transform": m.rt((1, 0.5), None, (0, 0), (110, 110), (1, 0.5)),
                 "components": [{"type": "Image", "color": "#D9D2F0"},
                                {"type": "Toggle", "isOn": True, "toggleTransition": "None",
                                 "targetGraphic": {"ref": tpath + "/Switch", "component": "Image"},
                                 "graphic": {"ref": tpath + "/Switch/Check", "component": "Image"}},
                                {"type": "ToggleEventReceiver", "onClickPlaySEFilename": "Se/Click",
                                 "vibrationType": "OnceWeak"}],
                 "children": [m.image("Check", "#6C5CE7", m.rt((0.5, 0.5), None, (0, 0), (70, 70)), raycast=False)]}]}


def slider(path, name, label, y):
    spath = path + "/" + name + "/Bar"
    return {"name": name, "transform": m.rt((0.5, 1), None, (0, y), (720, 150), (0.5, 1)),
            "children": [
                m.text("Label", label, 48, "#3A2E5C", m.rt((0, 1), None, (0, 0), (720, 60), (0, 1)), shadow=False),
                {"name": "Bar", "transform": m.rt((0, 0), (1, 0), (0, 20), (0, 40), (0.5, 0)),
                 "components": [{"type": "Image", "color": "#D9D2F0"},
                                {"type": "Slider", "value": 1,
                                 "fillRect": {"ref": spath + "/Fill", "component": "RectTransform"},
                                 "handleRect": {"ref": spath + "/HandleArea/Handle", "component": "RectTransform"}},
                                {"type": "SliderEventReceiver", "onClickPlaySEFilename": "Se/Tap"}],
                 "children": [
                     m.image("Fill", "#6C5CE7", m.rt((0, 0), (1, 1), size=(0, 0)), raycast=False),
                     {"name": "HandleArea", "transform": m.rt((0, 0), (1, 1), size=(0, 0)),
                      "children": [m.image("Handle", "#3A2E5C", m.rt((0, 0.5), (0, 0.5), (0, 0), (60, 80)),
                                           raycast=False)]}]}]}


def settings_button():
    """The gear that opens the settings dialog (make_settings_dialog.py)."""
    settings = {
        "name": "Settings", "transform": m.stretch(),
        "components": [{"type": "SettingsButton",
                        "openButton": {"ref": SAFE + "/Settings/SettingsButton"},
                        "visibleWith": {"ref": SAFE + "/Title/TapToStart"}}],
        "children": [
            m.button(SAFE + "/Settings", "SettingsButton", "\u2699", m.rt((1, 0), None, (-40, 140), (140, 140), (1, 0)),
                     None, color="#6C5CE7", size=80)]}
    settings["children"][0]["components"][1]["onClick"] = [{"target": SB, "method": "Open"}]
    add_click_receivers(settings)
    return settings


def add(doc):
    for root in doc["objects"]:
        add_click_receivers(root)
    canvas = next(o for o in doc["objects"] if o["name"] == "Canvas")
    safe = next(c for c in canvas["children"] if c["name"] == "SafeArea")
    safe["children"].append(settings_button())
    doc["objects"].append({"name": "Music", "components": [{"type": "PlayBGMOnStart", "filePath": "Bgm/Title"}]})
    return doc
