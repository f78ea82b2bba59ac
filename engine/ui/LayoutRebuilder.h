#pragma once

class GameObject;

// The layout pass over a tree of UI elements: layout elements total their
// sizes bottom-up, then controllers set sizes and positions top-down (on
// each object the one sizing itself first), all widths before any heights,
// since a text's height depends on the width it was given.
namespace LayoutRebuilder {
void ForceRebuildLayoutImmediate(GameObject* root);
// Every root canvas (the UI system runs this every frame).
void RebuildAllCanvases();
}  // namespace LayoutRebuilder
