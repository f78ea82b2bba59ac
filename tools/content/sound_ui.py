"""Sound and vibration in the Main scene: a click and a light vibration on
every button, the title music, and the settings panel behind a gear button
on the title screen. make_main_scene.py applies it to the scene it builds.
"""
import make_main_scene as m

SAFE = "Canvas/SafeArea"
SP = {"ref": SAFE + "/Settings", "component": "SettingsPanel"}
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
                m.text("Label", label, 56, "#3A2E5C", m.rt((0, 0.5), None, (0, 0), (460, 100), (0, 0.5)), shadow=False),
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


def settings_panel():
    panel_path = SAFE + "/Settings/Panel"
    card_path = panel_path + "/Card"
    settings = {
        "name": "Settings", "transform": m.stretch(),
        "components": [{"type": "SettingsPanel",
                        "panel": {"ref": panel_path},
                        "bgmToggle": {"ref": card_path + "/Music/Switch", "component": "Toggle"},
                        "seToggle": {"ref": card_path + "/Effects/Switch", "component": "Toggle"},
                        "voiceToggle": {"ref": card_path + "/Voice/Switch", "component": "Toggle"},
                        "vibrationToggle": {"ref": card_path + "/Vibration/Switch", "component": "Toggle"},
                        "bgmSlider": {"ref": card_path + "/MusicVolume/Bar", "component": "Slider"},
                        "seSlider": {"ref": card_path + "/EffectsVolume/Bar", "component": "Slider"},
                        "openButton": {"ref": SAFE + "/Settings/SettingsButton"},
                        "visibleWith": {"ref": SAFE + "/Title/TapToStart"}}],
        "children": [
            m.button(SAFE + "/Settings", "SettingsButton", "⚙", m.rt((1, 0), None, (-40, 140), (140, 140), (1, 0)),
                     None, color="#6C5CE7", size=80),
            m.image("Panel", "#000000AA", m.stretch(), active=False, children=[
                m.image("Card", "#FFF8EC", m.rt((0.5, 0.5), None, (0, 0), (860, 1260)), children=[
                    m.text("Caption", "SETTINGS", 72, "#3A2E5C", m.rt((0.5, 1), None, (0, -50), (700, 100), (0.5, 1)),
                           shadow=False),
                    toggle(card_path, "Music", "Music", -190),
                    toggle(card_path, "Effects", "Sound effects", -320),
                    toggle(card_path, "Voice", "Cat voice", -450),
                    toggle(card_path, "Vibration", "Vibration", -580),
                    slider(card_path, "MusicVolume", "Music volume", -720),
                    slider(card_path, "EffectsVolume", "Effects volume", -890),
                    m.button(card_path, "CloseButton", "OK", m.rt((0.5, 0), None, (0, 50), (360, 130), (0.5, 0)), None),
                ])])]}
    # Wire the buttons: the gear opens, OK closes; both click like every button.
    settings["children"][0]["components"][1]["onClick"] = [{"target": SP, "method": "Open"}]
    close = settings["children"][1]["children"][0]["children"][-1]
    close["components"][1]["onClick"] = [{"target": SP, "method": "Close"}]
    add_click_receivers(settings)
    return settings


def add(doc):
    for root in doc["objects"]:
        add_click_receivers(root)
    canvas = next(o for o in doc["objects"] if o["name"] == "Canvas")
    safe = next(c for c in canvas["children"] if c["name"] == "SafeArea")
    safe["children"].append(settings_panel())
    doc["objects"].append({"name": "Music", "components": [{"type": "PlayBGMOnStart", "filePath": "Bgm/Title"}]})
    return doc
