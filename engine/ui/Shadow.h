#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/BaseMeshEffect.h"

// Draws the graphic once more underneath, offset by effectDistance (canvas
// units) in effectColor. With useGraphicAlpha the copy keeps each vertex's
// alpha, so it fades with the graphic.
class Shadow : public BaseMeshEffect {
 public:
  Color effectColor() const { return effectColor_; }
  void SetEffectColor(Color c) { effectColor_ = c; }
  Vector2 effectDistance() const { return effectDistance_; }
  void SetEffectDistance(Vector2 d) { effectDistance_ = d; }
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool on) { useGraphicAlpha_ = on; }

  void ModifyMesh(UIMesh& mesh) override;

  // Puts shifted, recoloured copies of the mesh's triangles before them.
  static void AddCopies(UIMesh& mesh, const Vector2* offsets, int count, Color color, bool useGraphicAlpha);

  template <class F>
  static void Fields(F& f) {
    f.Add("effectColor", &Shadow::effectColor_);
    f.Add("effectDistance", &Shadow::effectDistance_);
    f.Add("useGraphicAlpha", &Shadow::useGraphicAlpha_);
  }

 protected:

  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
  bool useGraphicAlpha_ = true;
};

// Four shadows, one toward each diagonal, so the graphic gets a rim.
class Outline : public Shadow {
 public:
  void ModifyMesh(UIMesh& mesh) override;
};
