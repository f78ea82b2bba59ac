#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/toolkit/ActionExtensions.h"

// Cross-fades its sprite renderer, or else its UI image, into another sprite
// through a material whose shader blends "_MainTex" and "_SubTex" by
// "_TexLerp" (0: main, 1: sub), such as content's Shaders/CustomFade. A
// change cut short by disabling still finishes: the new sprite shows and the
// callback runs.
class CustomFadeMaterial : public Behaviour {
 public:
  void Awake() override;
  void OnDisable() override;

  void Change(std::shared_ptr<Sprite> sprite, float duration,
              std::function<void()> callback = ActionExtensions::EmptyAction());
  // At once; no callback.
  void ChangeImmidiate(std::shared_ptr<Sprite> sprite);

  Material* material() const { return material_.get(); }

 private:
  void ShowAtOnce(const std::shared_ptr<Sprite>& sprite);
  // The renderer or image draws the sprite: it is what they bind as "_MainTex".
  void ShowSprite(const std::shared_ptr<Sprite>& sprite);

  std::shared_ptr<Material> material_;
  Ref<SpriteRenderer> spriteRenderer_;
  Ref<Image> image_;
  RoutineHandle change_;
  std::function<void()> changeCallback_ = ActionExtensions::EmptyAction();
};
