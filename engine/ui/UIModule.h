#pragma once

// Registers the UI component types (RectTransform, Canvas, CanvasScaler,
// CanvasGroup, Image, RawImage, Text, UiLabel, WorldLabel, Shadow, Outline, RectMask2D,
// EventSystem, Button, Toggle, ToggleGroup, Slider, ScrollRect, the layout
// groups, LayoutElement, ContentSizeFitter); with a current engine also the
// Font asset type (.ttf, .otf) and a UISystem, unless it has one.
void RegisterUIComponents();
