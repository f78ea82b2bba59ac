#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

// Copies up to three animatable colours into the materials of the renderer
// on its object whenever they change. Our renderers draw with one material,
// so color2 and color3 only count for renderers that have more.
class MaterialColorChanger : public Behaviour {
 public:
  Color color1 = Color::white();
  Color color2 = Color::white();
  Color color3 = Color::white();
  Color prevColor1 = Color::white();
  Color prevColor2 = Color::white();
  Color prevColor3 = Color::white();

  void Awake() override;
  void LateUpdate() override;

  template <class F>
  static void Fields(F& f) {
    f.Add("color1", &MaterialColorChanger::color1);
    f.Add("color2", &MaterialColorChanger::color2);
    f.Add("color3", &MaterialColorChanger::color3);
  }

 private:
  // The renderer's materials: at most one here.
  int MaterialCount() const;
  Ref<Renderer> renderer_;
};
