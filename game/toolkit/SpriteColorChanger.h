#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/ActionExtensions.h"

// Sets or fades the colour of every sprite below its object (its own
// renderer is not one of them). The fade runs on scaled time.
class SpriteColorChanger : public Behaviour {
 public:
  void ChangeColor(Color color);
  void ChangeColorFade(Color color, float duration,
                       std::function<void()> callback = ActionExtensions::EmptyAction());

 private:
  std::vector<SpriteRenderer*> Descendants() const;

  RoutineHandle fade_;
  std::vector<std::pair<Ref<SpriteRenderer>, Color>> recorded_;
};
