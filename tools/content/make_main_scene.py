#!/usr/bin/env python3
"""Writes content/Scenes/Main.json: the play scene's camera, controller and UI.

Run from the repository root. The layout is in reference pixels of a
1080 x 1920 portrait screen; the canvas scaler fits other screens.
"""
import json

GM = {"ref": "GameManager", "component": "GameManager"}
SAFE = "Canvas/SafeArea"
# Height of the ad banner strip at the bottom of the screen, in canvas units.
BANNER = 150
# "SkinPreview" in content/settings/layers.json: the skin list's preview vehicle,
# drawn by the dialog's own camera only.
SKIN_PREVIEW_LAYER = 10


def rt(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def stretch(inset=(0, 0)):
    return rt((0, 0), (1, 1), size=inset)


def text(name, s, size, color="#FFFFFF", t=None, bold=True, shadow=True, outline=0, kind="Text", extra=None):
    comps = [{"type": kind, "text": s, "fontSize": size, "color": color, "alignment": "MiddleCenter",
              "fontStyle": "Bold" if bold else "Normal", "raycastTarget": False,
              "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow", **(extra or {})}]
    if outline:
        # Legible over white clouds and bright skies alike.
        comps.append({"type": "Outline", "effectColor": "#2B1D3ACC", "effectDistance": [outline, -outline]})
        comps.append({"type": "Shadow", "effectColor": "#00000066", "effectDistance": [outline + 2, -(outline + 4)]})
    elif shadow:
        comps.append({"type": "Shadow", "effectColor": "#00000055", "effectDistance": [3, -4]})
    return {"name": name, "transform": t or rt(), "components": comps}


def image(name, color, t, raycast=True, children=None, active=True, filled=False):
    img = {"type": "Image", "color": color, "raycastTarget": raycast}
    if filled:
        img.update({"imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 0})
    o = {"name": name, "transform": t, "components": [img]}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def button(path, name, label, t, method, color="#FF8A3D", active=True, size=64, outline=0):
    return {"name": name, "active": active, "transform": t,
            "components": [{"type": "Image", "color": color},
                           {"type": "Button", "targetGraphic": {"ref": path + "/" + name, "component": "Image"},
                            "onClick": [{"target": GM, "method": method}] if method else []},
                           # The label follows the button's pressed and disabled tints.
                           {"type": "SyncButtonColor"}, {"type": "SyncButtonPressedColor"}],
            "children": [text("Label", label, size, t=stretch(), outline=outline)]}


# The solid base of the controls over the course, and of the progress bar.
BASE = "#3B2F5CE6"


def stroke_hint():
    """Stage 1's hint: a hand drawing a sample stroke with a dotted trail; lets taps through."""
    path = SAFE + "/StrokeHint"
    dots = [{"name": "Dot%d" % i, "transform": rt(size=(24, 24)),
             "components": [{"type": "Image", "color": "#FFFFFFD9", "raycastTarget": False}]} for i in range(12)]
    hand = {"name": "Hand", "transform": rt(size=(170, 170), pivot=(0.42, 0.97)),
            "components": [{"type": "Text", "text": "☝", "fontSize": 150, "color": "#2B1D3A",
                            "alignment": "UpperCenter", "raycastTarget": False, "horizontalOverflow": "Overflow",
                            "verticalOverflow": "Overflow"},
                           {"type": "Outline", "effectColor": "#FFFFFFF2", "effectDistance": [4, -4]},
                           {"type": "Shadow", "effectColor": "#00000055", "effectDistance": [6, -8]}]}
    return {"name": "StrokeHint", "transform": stretch(),
            "components": [{"type": "FirstStrokeHint", "hand": {"ref": path + "/Hand", "component": "RectTransform"},
                            "dots": [{"ref": path + "/Dot%d" % i, "component": "RectTransform"} for i in range(12)],
                            "path": [[-200, -260], [-110, -140], [0, -80], [120, -90], [240, -160], [330, -270]],
                            "drawTime": 1.6, "holdTime": 0.9, "stage": 1}],
            "children": dots + [hand]}


def share_button(panel):
    # Hidden with the panel's other controls while the picture is taken.
    path = panel + "/ShareButton"
    return {"name": "ShareButton", "transform": rt((0.5, 0.5), None, (0, -530), (360, 110)),
            "components": [{"type": "Image", "color": "#3DA5FF"},
                           {"type": "Button", "targetGraphic": {"ref": path, "component": "Image"}},
                           {"type": "ResultShareButton", "button": {"ref": path, "component": "Button"},
                            "hideDuringCapture": [{"ref": path}, {"ref": panel + "/NextStageButton"},
                                                  {"ref": panel + "/RewardSkinButton"}],
                            "note": {"ref": panel + "/ShareNote", "component": "Text"},
                            "message": "Stage cleared in pathpaw!", "noteSeconds": 4},
                           {"type": "SyncButtonColor"}, {"type": "SyncButtonPressedColor"}],
            "children": [text("Label", "SHARE", 52, t=stretch(), shadow=False)]}


def share_note():
    note = text("ShareNote", "", 30, t=rt((0.5, 0.5), None, (0, -650), (1000, 90)), bold=False)
    note["components"][0]["horizontalOverflow"] = "Wrap"
    note["components"][1].update({"effectColor": "#00000088", "effectDistance": [2, -3]})
    return note


def scale_tween(start, end, seconds, ping_pong=False):
    return {"type": "LocalScaleTo", "playOnEnable": True, "pingPong": ping_pong, "interval": seconds,
            "easingType": "Smooth", "fromLocalScale": [start, start, 1], "targetLocalScale": [end, end, 1]}


def pulse(o):
    o["components"].append(scale_tween(1.0, 1.08, 0.6, ping_pong=True))
    return o


def pop_in(o):
    o["components"].append(scale_tween(0.2, 1.0, 0.35))
    return o


def ui():
    header = {"name": "Header", "transform": rt((0, 1), (1, 1), (0, -40), (0, 220), (0.5, 1)), "children": [
        text("StageCaption", "STAGE", 44, t=rt((0.5, 1), None, (0, -10), (400, 60), (0.5, 1)), outline=3),
        text("StageNumber", "1", 110, t=rt((0.5, 1), None, (0, -60), (400, 130), (0.5, 1)), outline=5)]}
    progress = {"name": "Progress", "transform": rt((0.5, 1), None, (0, -270), (760, 34), (0.5, 1)),
                "components": [{"type": "StageProgress", "enabled": False,
                                "progressImage": {"ref": SAFE + "/Progress/Fill", "component": "Image"}}],
                "children": [
                    image("Back", "#3B2F5CB3", stretch(), raycast=False),
                    image("Fill", "#FFD23F", stretch((-8, -8)), raycast=False, filled=True),
                    text("StartFlag", "●", 40, t=rt((0, 0.5), None, (-30, 0), (40, 40)), shadow=False),
                    text("GoalFlag", "★", 52, "#FFD23F", t=rt((1, 0.5), None, (34, 0), (60, 60)))]}
    title = {"name": "Title", "transform": stretch(), "children": [
        pulse(text("TapToStart", "TAP TO START", 76, t=rt((0.5, 0.5), None, (0, 380), (900, 120)), outline=4)),
        # Typed out on the real clock each time the title shows.
        text("DrawHint", "Draw a path for the cat!", 44, "#FFFFFFDD", t=rt((0.5, 0.5), None, (0, 270), (900, 80)),
             bold=False, outline=2, kind="TextWithCaptionSpeed",
             extra={"beginOnEnable": True, "intervalForCharacterDisplay": 0.04})]}
    # Strokes start only here: below the header, so the controls stay tappable,
    # and above the bottom BANNER units, which the ad banner covers.
    draw_area = image("DrawArea", "#FFFFFF00", rt((0, 0), (1, 1), (0, BANNER), (0, -330 - BANNER), (0.5, 0)),
                      active=False)
    skin_progress_path = SAFE + "/Result/SkinProgress"
    skin_progress = {
        "name": "SkinProgress", "active": False, "transform": rt((0.5, 0.5), None, (0, 40), (760, 420)),
        "components": [{"type": "SkinProgress",
                        "progressText": {"ref": skin_progress_path + "/Percent", "component": "Text"},
                        "gauge": {"ref": skin_progress_path + "/Gauge/Fill", "component": "Image"},
                        "iconPivot": {"ref": skin_progress_path + "/IconPivot"}}],
        "children": [
            image("Card", "#FFFFFFEE", stretch(), raycast=False),
            text("Caption", "NEXT SKIN", 44, "#6C5CE7", t=rt((0.5, 1), None, (0, -30), (700, 60), (0.5, 1)),
                 shadow=False),
            {"name": "IconPivot", "transform": rt((0.5, 0.5), None, (0, 30), (180, 180))},
            {"name": "Gauge", "transform": rt((0.5, 0), None, (0, 70), (600, 44), (0.5, 0)), "children": [
                image("Back", "#DDD6FF", stretch(), raycast=False),
                image("Fill", "#6C5CE7", stretch((-8, -8)), raycast=False, filled=True)]},
            text("Percent", "0%", 48, "#6C5CE7", t=rt((0.5, 0), None, (0, 10), (300, 60), (0.5, 0)), shadow=False,
                 kind="TextWithCountUpInt")]}
    result = image("Result", "#00000066", stretch(), active=False, children=[
        pop_in(text("Clear", "STAGE CLEAR!", 110, "#FFD23F", t=rt((0.5, 0.5), None, (0, 420), (1000, 160)))),
        skin_progress,
        button(SAFE + "/Result", "NextStageButton", "NEXT", rt((0.5, 0.5), None, (0, -330), (520, 160)),
               "OnNextStage", active=False, size=72),
        # The new skin is already equipped; taking it leads on to the next stage.
        button(SAFE + "/Result", "RewardSkinButton", "GET NEW SKIN!", rt((0.5, 0.5), None, (0, -330), (640, 160)),
               "OnNextStage", color="#00B894", active=False, size=60),
        share_button(SAFE + "/Result"),
        share_note()])
    safe = {"name": "SafeArea", "transform": stretch(), "components": [{"type": "SafeArea"}], "children": [
        draw_area, stroke_hint(), header, progress, title,
        button(SAFE, "RetryButton", "↻", rt((0, 1), None, (40, -40), (130, 130), (0, 1)), "OnReset",
               color=BASE, size=80, outline=2),
        button(SAFE, "SkipButton", "SKIP", rt((1, 1), None, (-40, -40), (170, 110), (1, 1)), "OnSkipStage",
               color=BASE, size=44, outline=2),
        button(SAFE, "SkinListButton", "SKINS", rt((0.5, 0), None, (0, BANNER + 40), (420, 140), (0.5, 0)), None,
               color="#6C5CE7"),
        result, save_note()]}
    return {"name": "Canvas", "layer": "UI", "transform": rt((0, 0), None, size=(1080, 1920), pivot=(0, 0)),
            "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 0},
                           {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                            "referenceResolution": [1080, 1920], "screenMatchMode": "MatchWidthOrHeight",
                            "matchWidthOrHeight": 0.5},
                           {"type": "CanvasFitter", "canvasScaler": {"ref": "Canvas", "component": "CanvasScaler"}},
                           {"type": "DeviceOrientationChecker",
                            "onChangeToDeviceOrientationPortrait": [
                                {"target": {"ref": "Canvas", "component": "CanvasFitter"}, "method": "Fit"}],
                            "onChangeToDeviceOrientationLandscape": [
                                {"target": {"ref": "Canvas", "component": "CanvasFitter"}, "method": "FitHeight"}]}],
            "children": [safe]}


def save_note():
    """Shown while the last save of the record stored nothing; hidden once one goes through."""
    label = text("Label", "Progress could not be saved\nIt is tried again at the next save", 34, color="#FFE680",
                 t=stretch(), outline=3, extra={"horizontalOverflow": "Wrap"})
    label["components"][2] = {"type": "Shadow", "effectColor": "#000000AA", "effectDistance": [2, -3]}
    label = {"name": label["name"], "active": False, **{k: v for k, v in label.items() if k != "name"}}
    return {"name": "SaveNote", "transform": rt((0, 1), (1, 1), (0, -360), (-80, 110), (0.5, 1)),
            "components": [{"type": "SaveFailureNote", "note": {"ref": SAFE + "/SaveNote/Label"}}],
            "children": [label]}


def debug_option():
    """The developers' panel on its own canvas; F3 shows its button, nothing is visible before."""
    root = "DebugOption"

    def plain_button(path, name, label, t, on_click=None):
        b = {"type": "Button", "targetGraphic": {"ref": path + "/" + name, "component": "Image"}}
        if on_click:
            b["onClick"] = on_click
        return {"name": name, "transform": t, "components": [{"type": "Image", "color": "#FFFFFF55"}, b],
                "children": [text("Label", label, 40, t=stretch(), shadow=False)]}

    panel_path = root + "/Panel"
    info = {"name": "Info", "transform": rt((0, 0), (1, 1), (0, 60), (-80, -200)),
            "components": [{"type": "Text", "text": "", "fontSize": 40, "color": "#FFFFFF", "alignment": "UpperLeft",
                            "raycastTarget": False, "horizontalOverflow": "Wrap", "verticalOverflow": "Truncate"}]}
    panel = {"name": "Panel", "active": False, "transform": rt((0, 0), (1, 1), size=(-120, -600)),
             "components": [{"type": "Image", "color": "#000000CC"},
                            {"type": "DebugOptionManager",
                             "infoText": {"ref": panel_path + "/Info", "component": "Text"},
                             "backButton": {"ref": panel_path + "/BackButton", "component": "Button"},
                             "resetButton": {"ref": panel_path + "/ResetButton", "component": "Button"}}],
             "children": [info,
                          plain_button(panel_path, "BackButton", "CLOSE", rt((0.5, 0), None, (-180, 40), (300, 110), (0.5, 0))),
                          plain_button(panel_path, "ResetButton", "RETRY", rt((0.5, 0), None, (180, 40), (300, 110), (0.5, 0)),
                                       [{"target": GM, "method": "OnReset"}])]}
    open_button = {"name": "DebugButton", "active": False, "transform": rt((0, 0), None, (30, 30), (200, 90), (0, 0)),
                   "components": [{"type": "Image", "color": "#00000099"},
                                  {"type": "Button", "targetGraphic": {"ref": root + "/DebugButton", "component": "Image"}}],
                   "children": [text("Label", "DEBUG", 36, t=stretch(), shadow=False)]}
    return {"name": root, "layer": "UI", "transform": rt((0, 0), None, size=(1080, 1920), pivot=(0, 0)),
            "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 100},
                           {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                            "referenceResolution": [1080, 1920], "screenMatchMode": "MatchWidthOrHeight",
                            "matchWidthOrHeight": 0.5},
                           {"type": "DebugOptionButton",
                            "debugButton": {"ref": root + "/DebugButton", "component": "Button"},
                            "debugOptionManager": {"ref": panel_path, "component": "DebugOptionManager"}}],
            "children": [open_button, panel]}


def cloud_layer():
    # Behind the stage's own clouds (-96) and in front of its sky (-100) and
    # sun (-98); wide enough for any zoom of the camera; high in the sky,
    # below the header and above the title texts. Scaled time: it slows
    # down with the slow motion.
    return {"name": "CloudLayer", "transform": {"position": [0, 5.6, 10], "scale": [4.8, 1, 1]},
            "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Textures/CloudLayer"},
                            "material": {"asset": "Materials/CloudLayer"}, "color": "#FFFFFFB0",
                            "sortingOrder": -97},
                           {"type": "ImageScroller", "speedX": 0.01}]}


def scene():
    camera = {"name": "CameraPivot",
              "components": [{"type": "CameraPivot", "size": 9.6, "sizeMagnification": 1,
                              "mainCamera": {"ref": "CameraPivot/Main Camera", "component": "Camera"},
                              # Lead toward the goal; tall screens show more sky, not more ground.
                              "lookAhead": 2.2, "groundBias": 0.7}],
              "children": [{"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 3.0, -10]},
                            "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 9.6,
                                            "backgroundColor": "#8FD3F4", "clearFlags": "SolidColor",
                                            # Everything but the preview vehicle, which would
                                            # be built for this camera too, and never seen.
                                            "cullingMask": ~(1 << SKIN_PREVIEW_LAYER)}],
                            "children": [cloud_layer()]}]}
    gm = {"name": "GameManager", "components": [{
        "type": "GameManager",
        "slowTimeScale": 0.1, "drawDestroyDistance": 1, "showFailDelay": 1, "maxDrawLength": 20,
        "cameraSeekPower": 0.1, "skinProgressDelay": 1.2,
        "strokeLineTemplate": {"asset": "Ui/StrokeLine"},
        "stageTexts": [{"ref": SAFE + "/Header/StageNumber", "component": "Text"}],
        "drawArea": {"ref": SAFE + "/DrawArea"},
        "tapToStart": {"ref": SAFE + "/Title"},
        "stageProgress": {"ref": SAFE + "/Progress", "component": "StageProgress"},
        "cameraPivot": {"ref": "CameraPivot", "component": "CameraPivot"},
        "drawCamera": {"ref": "CameraPivot/Main Camera", "component": "Camera"},
        "canvas": {"ref": "Canvas", "component": "Canvas"},
        "result": {"ref": SAFE + "/Result"},
        "skinListButton": {"ref": SAFE + "/SkinListButton", "component": "Button"},
        "skinProgress": {"ref": SAFE + "/Result/SkinProgress", "component": "SkinProgress"},
        "nextStageButton": {"ref": SAFE + "/Result/NextStageButton", "component": "Button"},
        "getRewardSkinButton": {"ref": SAFE + "/Result/RewardSkinButton", "component": "Button"}}]}
    # Measures the frame rate; a slow machine renders smaller from the next stage on.
    resolution = {"name": "ResolutionAdjustment", "components": [
        {"type": "ResolutionAdjustment", "isLoadOnly": False, "offsetTime": 2, "measurementFrameCount": 90}]}
    return {"objects": [{"name": "EventSystem", "components": [{"type": "EventSystem"}]}, camera, resolution, gm, ui(),
                        debug_option(),
                        # Sparkles behind the pen while a stroke is drawn, and a ripple at every tap.
                        {"instance": "Effects/StrokeSparkle"},
                        {"name": "TouchEffectManager", "components": [
                            {"type": "TouchEffectManager", "effect": {"asset": "Effects/TapRipple"}}]},
                        # In Main, so the screen opens from the fade colour at launch and at every reload.
                        {"name": "FadeManager", "components": [{"type": "FadeManager", "isAutoFadeIn": True,
                                                                "fadeColor": "#1B2433"}]}]}


if __name__ == "__main__":
    import sound_ui
    with open("content/Scenes/Main.json", "w", encoding="utf-8") as f:
        f.write(json.dumps(sound_ui.add(scene()), indent=1, ensure_ascii=False) + "\n")
