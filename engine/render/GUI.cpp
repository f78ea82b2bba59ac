/*
 * Keeps the overlay pass's state in file-level variables and turns GUI draws into batch quads.
 * BeginPass() supplies the batch, SetCurrent() sets the event, and EndPass() clears both.
 */
#include "engine/render/GUI.h"

#include "engine/core/Log.h"
#include "engine/render/Batch2D.h"
#include "engine/render/Texture.h"

namespace {
Event* g_current = nullptr;
Batch2D* g_batch = nullptr;
float g_height = 0.0f;
Color g_color = Color::white();
}  // namespace

Event* Event::current() { return g_current; }
void Event::SetCurrent(Event* e) {
  g_current = e;
  g_color = Color::white();
}

Color GUI::color() { return g_color; }
void GUI::SetColor(Color c) { g_color = c; }

void GUI::BeginPass(Batch2D* batch, float h) {
  g_batch = batch;
  g_height = h;
}
void GUI::EndPass() {
  g_batch = nullptr;
  g_current = nullptr;
}

void GUI::DrawTexture(const Rect& r, Texture* texture) {
  if (!g_current) {
    Log::Error("GUI.DrawTexture called outside OnGUI");
    return;
  }
  // Other events return silently, so OnGUI can make the same calls for each event.
  if (!g_batch || g_current->type() != EventType::Repaint) return;
  // The pass's projection puts y = 0 at the top, so GUI rectangles go in as they are.
  const Vector3 c[4] = {{r.x, r.yMax(), 0}, {r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}};
  // With y down, yMax() is the bottom edge, which gives DrawQuad its bottom-left corner first.
  g_batch->DrawQuad(c, Rect(0, 0, 1, 1), Color32(g_color), texture);
}
