#!/usr/bin/env python3
"""Writes the skin list dialog: content/Scenes/SkinListDialog.json, its page and
cell templates (content/Ui/SkinListPage.json, content/Ui/SkinNode.json) and its
animation controller (content/Animations/SkinListDialog.controller.json).

Run from the repository root. Layout in reference pixels of a 1080 x 1920
portrait screen, like the main scene.
"""
import json
import os

from make_main_scene import rt, stretch, text, image, SKIN_PREVIEW_LAYER
from sound_ui import add_click_receivers

DIALOG = "Canvas/Dialog"
CARD = DIALOG + "/Card"
VIEW = CARD + "/ListView"
CELL = 270          # one cell of the 3 x 3 grid
GAP = 24
PAGE = 3 * CELL + 2 * GAP + 40
PIVOT_Y = -1000.0   # far below every course
PREVIEW_LAYER = SKIN_PREVIEW_LAYER  # only the preview camera draws it


def mgr(method):
    return {"target": {"ref": DIALOG, "component": "SkinListDialogManager"}, "method": method}


def arrow(name, label, x):
    o = image(name, "#FF8A3D", rt((0.5, 0), pos=(x, 62), size=(150, 96)))
    o["components"].append({"type": "Button"})
    o["children"] = [text("Label", label, 84, t=stretch())]
    return o


def dialog_canvas(dialog):
    """The overlay canvas a dialog scene sits on: over Main, scaled like it."""
    return {"name": "Canvas", "layer": "UI",
            "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
                          "anchoredPosition": [0, 0], "sizeDelta": [1080, 1920], "pivot": [0, 0]},
            "components": [{"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 10},
                           {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                            "referenceResolution": [1080, 1920], "screenMatchMode": "MatchWidthOrHeight",
                            "matchWidthOrHeight": 0.5},
                           {"type": "CanvasFitter", "canvasScaler": {"ref": "Canvas", "component": "CanvasScaler"}}],
            "children": [dialog]}


def scene():
    preview_camera = {
        "name": "SkinPreviewCamera",
        # Frames the vehicle as its icons do: tail tip to whiskers, wheels to ears.
        "transform": {"position": [-0.08, PIVOT_Y + 0.4, -10]},
        "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 1.3, "depth": -10,
                        "backgroundColor": "#00000000", "clearFlags": "SolidColor",
                        "cullingMask": 1 << PREVIEW_LAYER},
                       # A soft golden glow around the chosen skin.
                       {"type": "OutlineFilter", "color": [1.0, 0.8, 0.25, 1.0], "width": 13, "cutOut": 1,
                        "outlineLayer": 1 << PREVIEW_LAYER}]}
    pivot = {"name": "SkinPivot", "layer": "SkinPreview", "transform": {"position": [0, PIVOT_Y, 0]}}

    header = image("Header", "#FF8A3D", rt((0, 1), (1, 1), pos=(0, 0), size=(0, 150), pivot=(0.5, 1)), raycast=False,
                   children=[text("Title", "SKINS", 70, t=stretch())])
    close = image("CloseButton", "#E0413A", rt((1, 1), pos=(-20, -20), size=(120, 120), pivot=(1, 1)))
    close["components"].append({"type": "Button", "onClick": [mgr("OnHide")]})
    close["children"] = [text("Label", "\u00d7", 96, t=stretch())]

    preview_back = image("PreviewBack", "#CDEBFA", rt((0.5, 1), pos=(0, -180), size=(520, 420), pivot=(0.5, 1)),
                         raycast=False)
    preview = {"name": "Preview", "transform": rt((0.5, 1), pos=(0, -170), size=(440, 440), pivot=(0.5, 1)),
               "components": [{"type": "RawImage", "raycastTarget": False}]}

    content = {"name": "Content",
               "transform": rt((0, 0), (0, 1), pos=(0, 0), size=(PAGE, 0), pivot=(0, 0.5)),
               "components": [{"type": "GridLayoutGroup", "cellSize": [PAGE, PAGE], "spacing": [0, 0],
                               "constraint": "FixedRowCount", "constraintCount": 1},
                              {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]}
    view = {"name": "ListView", "transform": rt((0.5, 0), pos=(0, 130), size=(PAGE, PAGE), pivot=(0.5, 0)),
            "components": [{"type": "Image", "color": "#FFFFFF00", "raycastTarget": True},
                           {"type": "RectMask2D"},
                           {"type": "PageScrollView", "content": {"ref": VIEW + "/Content", "component": "RectTransform"},
                            "horizontal": True, "vertical": False, "movementType": "Elastic", "duration": 0.2,
                            "prevButton": {"ref": CARD + "/PrevButton", "component": "Button"},
                            "nextButton": {"ref": CARD + "/NextButton", "component": "Button"},
                            "onPageChanged": [{"target": {"ref": CARD + "/PageDots", "component": "PageIndicator"},
                                               "method": "SetPage"}]}],
            "children": [content]}
    dots = {"name": "PageDots", "transform": rt((0.5, 0), pos=(0, 62), size=(360, 40)),
            "components": [{"type": "HorizontalLayoutGroup", "spacing": 28, "childAlignment": "MiddleCenter",
                            "childForceExpandWidth": False, "childForceExpandHeight": False,
                            "childControlWidth": False, "childControlHeight": False},
                           {"type": "PageIndicator", "scrollView": {"ref": VIEW, "component": "PageScrollView"},
                            "dotTemplate": {"ref": CARD + "/DotTemplate", "component": "Image"},
                            "onColor": "#FF8A3D", "offColor": "#E2D3C0"}]}
    dot_template = image("DotTemplate", "#E2D3C0", rt(size=(30, 30)), raycast=False, active=False)

    card = image("Card", "#FFF6E8", rt(pos=(0, -30), size=(PAGE + 60, 1620)),
                 children=[header, close, preview_back, preview, view,
                           arrow("PrevButton", "\u2039", -300), arrow("NextButton", "\u203a", 300), dots,
                           dot_template])
    backdrop = image("Backdrop", "#101820B0", stretch())

    dialog = {
        "name": "Dialog", "transform": stretch(),
        "components": [
            {"type": "CanvasGroup"},
            {"type": "Animator", "controller": {"asset": "Animations/SkinListDialog.controller"},
             "updateMode": "UnscaledTime"},
            {"type": "SkinListDialogManager",
             "dialogAnimator": {"ref": DIALOG, "component": "Animator"},
             "pagePanelPrefab": {"asset": "Ui/SkinListPage"},
             "skinNodePrefab": {"asset": "Ui/SkinNode"},
             "listPageScrollView": {"ref": VIEW, "component": "PageScrollView"},
             "listContent": {"ref": VIEW + "/Content"},
             "skinPivot": {"ref": "SkinPivot"}},
            {"type": "SkinPreview", "previewCamera": {"ref": "SkinPreviewCamera", "component": "Camera"},
             "image": {"ref": CARD + "/Preview", "component": "RawImage"}, "size": [512, 512]}],
        "children": [backdrop, card]}
    canvas = dialog_canvas(dialog)
    # Every button clicks, as in the main scene.
    add_click_receivers(canvas)
    return {"objects": [preview_camera, pivot, canvas]}


def page():
    return {"name": "SkinListPage", "transform": rt(size=(PAGE, PAGE)),
            "components": [{"type": "GridLayoutGroup", "cellSize": [CELL, CELL], "spacing": [GAP, GAP],
                            "constraint": "FixedColumnCount", "constraintCount": 3, "childAlignment": "UpperCenter",
                            "padding": {"left": 20, "right": 20, "top": 20, "bottom": 20}}]}


def node():
    root = "SkinNode"
    lock_parts = [
        image("Shackle", "#F2C230", rt(pos=(0, 52), size=(70, 70)), raycast=False,
              children=[image("Hole", "#5A4636", rt(pos=(0, -6), size=(38, 50)), raycast=False)]),
        image("Body", "#F2C230", rt(pos=(0, 0), size=(110, 84)), raycast=False,
              children=[image("Keyhole", "#5A4636", rt(pos=(0, 4), size=(18, 34)), raycast=False)]),
    ]
    return {
        "name": root, "transform": rt(size=(CELL, CELL)),
        "components": [
            {"type": "Button", "targetGraphic": {"ref": root + "/Back", "component": "Image"}},
            {"type": "SkinNode", "button": {"ref": root, "component": "Button"},
             "selectObject": {"ref": root + "/Select"}, "iconPivot": {"ref": root + "/IconPivot"},
             "lockObject": {"ref": root + "/Lock"}, "adIcon": {"ref": root + "/AdBadge"},
             "nameText": {"ref": root + "/Name", "component": "Text"}}],
        "children": [
            image("Select", "#FF8A3D", stretch(), raycast=False, active=False),
            image("Back", "#FFFFFF", stretch((-16, -16))),
            {"name": "IconPivot", "transform": rt(pos=(0, 22), size=(214, 214))},
            text("Name", "", 34, color="#5A4636", t=rt((0.5, 0), pos=(0, 30), size=(CELL - 20, 44)), shadow=False),
            image("Lock", "#3A2B2BA6", stretch((-16, -16)), raycast=False, active=False, children=lock_parts),
            image("AdBadge", "#3AA76D", rt((1, 1), pos=(-2, -2), size=(112, 60), pivot=(1, 1)), raycast=False,
                  active=False, children=[text("Label", "\u25b6 AD", 30, t=stretch(), shadow=False)]),
        ]}


def curve(path, prop, keys, component=None):
    c = {"path": path, "property": prop, "keys": [[t, v] for t, v in keys]}
    if component:
        c["component"] = component
    return c


def controller():
    def look(alpha_keys, scale_keys):
        return [curve("", "alpha", alpha_keys, "CanvasGroup"),
                curve("Card", "localScale.x", scale_keys), curve("Card", "localScale.y", scale_keys)]
    clips = {
        "Open": {"length": 0.22, "loop": False, "curves": look([(0, 0), (0.16, 1), (0.22, 1)],
                                                               [(0, 0.86), (0.16, 1.03), (0.22, 1)])},
        "Shown": {"length": 1.0, "loop": True, "curves": look([(0, 1), (1, 1)], [(0, 1), (1, 1)])},
        "Hide": {"length": 0.15, "loop": False, "curves": look([(0, 1), (0.15, 0)], [(0, 1), (0.15, 0.92)])},
    }
    return {"parameters": [{"name": "Hide", "type": "Trigger"}],
            "clips": clips,
            "layers": [{"name": "Base Layer", "defaultState": "Open", "states": [
                {"name": "Open", "clip": "Open",
                 "transitions": [{"to": "Shown", "hasExitTime": True, "exitTime": 1.0, "duration": 0.0}]},
                {"name": "Shown", "clip": "Shown"},
                {"name": "Hide", "clip": "Hide"}],
                "anyState": [{"to": "Hide", "conditions": [{"parameter": "Hide", "mode": "If"}], "duration": 0.0,
                              "canTransitionToSelf": False}]}]}


def write(path, doc):
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(doc, indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    write(os.path.join("content", "Scenes", "SkinListDialog.json"), scene())
    write(os.path.join("content", "Ui", "SkinListPage.json"), page())
    cell = node()
    add_click_receivers(cell)
    write(os.path.join("content", "Ui", "SkinNode.json"), cell)
    write(os.path.join("content", "Animations", "SkinListDialog.controller.json"), controller())
