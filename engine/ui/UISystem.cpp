/*
 * Drives the UI at several points of a frame: canvases are laid out, the pointer and fades are
 * handled after Update, and a hook in the render system lays out again and draws. Drawing walks
 * the collected canvas items, builds each graphic's mesh in local units, transforms and tints it
 * on the CPU and hands it to the batch. The item, mesh and vertex lists are shared scratch
 * storage, refilled on each use.
 */
#include "engine/ui/UISystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/render/Batch2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputPointer.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace {
// The system constructed last. The destructor clears it only if it still points to itself, so
// destroying an older system leaves a newer one current.
UISystem* g_current = nullptr;
}

UISystem::UISystem() : UISystem(std::make_unique<InputPointer>()) {}

UISystem::UISystem(std::unique_ptr<PointerInput> pointer) : pointer_(std::move(pointer)) {
  g_current = this;
  Hook();
}

UISystem::~UISystem() {
  // The stored pointer is only compared until it proves to be the current render system, since the
  // one hooked earlier may be gone by now.
  if (hooked_ && RenderSystem::Current() == hooked_) hooked_->RemoveCanvasHook(hookId_);
  if (g_current == this) g_current = nullptr;
}

UISystem* UISystem::Current() { return g_current; }

// Runs in the constructor and again each frame, so a render system created or replaced later is
// picked up; for one already hooked it does nothing. The callback captures this, which is why the
// destructor has to remove it.
void UISystem::Hook() {
  RenderSystem* r = RenderSystem::Current();
  if (!r || r == hooked_) return;
  hookId_ = r->AddCanvasHook(0, [this](Batch2D& batch) { DrawCanvases(batch); });
  hooked_ = r;
}

Vector2 UISystem::ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void UISystem::UpdateCanvases() {
  const Vector2 screen = ScreenSize();
  Scratch<std::vector<Canvas*>> canvases;
  Canvas::All(*canvases);
  for (Canvas* c : *canvases) {
    if (!c->isTopLevel()) continue;
    // The scaler acts before the canvas is fitted, and layouts are rebuilt only once the loop has
    // dealt with each top-level canvas.
    if (CanvasScaler* s = c->GetComponent<CanvasScaler>(); s && s->isActiveAndEnabled()) s->Handle(screen);
    if (c->renderMode() == RenderMode::WorldSpace) {
      if (RectTransform* rt = c->rectTransform()) rt->Refresh();
    } else {
      c->FitToScreen(screen);
    }
  }
  LayoutRebuilder::RebuildAllCanvases();
}

void UISystem::PollInput() {
  Hook();
  UpdateCanvases();
}

void UISystem::AfterUpdate() {
  Hook();
  // The pointer is read every frame, so its press and release edges are
  // never carried over to a frame with an event system again.
  if (pointer_) {
    const PointerSample sample = pointer_->Sample();
    if (EventSystem* es = EventSystem::current()) es->Process(sample);
  }
  Selectable::allSelectables(selectables_);
  for (Selectable* s : selectables_) s->RefreshState();
  // The walk only finds the graphics to step; most frames have no fade at all.
  if (Graphic::fadingCount() == 0) return;
  const float dt = Time::deltaTime(), udt = Time::unscaledDeltaTime();
  CollectCanvasItems(items_);
  for (const CanvasItem& item : items_) item.graphic->StepFade(dt, udt);
}

void UISystem::DrawCanvases(Batch2D& batch) {
  UpdateCanvases();
  stats_ = {};
  // The lists live in the system, so a steady frame reuses their storage.
  UIMesh& mesh = mesh_;
  std::vector<Vertex2D>& vertices = vertices_;
  CollectCanvasItems(items_);
  for (const CanvasItem& item : items_) {
    Graphic* g = item.graphic;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    if (item.clip && (item.clip->width <= 0.0f || item.clip->height <= 0.0f)) continue;
    g->BuildMesh(mesh);
    if (mesh.indices.empty()) continue;
    Color tint = g->tintColor();
    // The item's alpha multiplies the graphic's own: 0.5 under 0.5 draws at 0.25. At zero the
    // graphic is skipped and left out of the counters.
    tint.a *= item.alpha;
    if (tint.a <= 0.0f) continue;
    const Matrix4x4 m = rt->localToWorldMatrix();
    // One output vertex per mesh vertex in the same order, so the mesh's indices can be used
    // unchanged.
    vertices.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const UIVertex& v = mesh.vertices[i];
      Vector3 p = m.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0.0f));
      p.z = 0.0f;  // canvases are flat; depth plays no part in their order
      vertices[i] = {p, v.uv, Color32(v.color * tint)};
    }
    batch.SetClipRect(item.clip);
    const std::span<const uint32_t> all(mesh.indices);
    if (mesh.runs.empty()) {
      batch.DrawTriangles(vertices, all, g->mainTexture(), g->material().get());
    } else {
      for (size_t r = 0; r < mesh.runs.size(); ++r) {
        const size_t begin = mesh.runs[r].firstIndex;
        // A run reaches to the start of the next, the last one to the end of the indices: runs
        // starting at 0 and 6 among 18 indices cover 0 to 5 and 6 to 17.
        const size_t end = r + 1 < mesh.runs.size() ? mesh.runs[r + 1].firstIndex : mesh.indices.size();
        if (end > begin) batch.DrawTriangles(vertices, all.subspan(begin, end - begin), mesh.runs[r].texture, g->material().get());
      }
    }
    ++stats_.graphics;
    stats_.triangles += static_cast<int>(mesh.indices.size() / 3);
  }
  // Lifts the last item's clip so that it does not cut what is drawn into the batch afterwards.
  batch.SetClipRect(std::nullopt);
}
