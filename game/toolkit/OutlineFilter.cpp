#include "game/toolkit/OutlineFilter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "game/toolkit/ShaderExtensions.h"

void OutlineFilter::Awake() {
  camera_ = GetComponent<Camera>();
  if (!camera_) {
    Log::Warning("OutlineFilter on '" + gameObject()->path() + "' has no camera to follow");
    return;
  }
  flatColor_ = Shader::Find("Hidden/VELTALib/Outline/FlatColor");
  blur_ = ShaderExtensions::CreateHiddenMaterial(Shader::Find("Hidden/VELTALib/Outline/Blur"));
  halo_ = ShaderExtensions::CreateHiddenMaterial(Shader::Find("Hidden/VELTALib/Outline/Halo"));
  GameObject* child = GameObject::Create("OutlineRendererTextureCamera", camera_->transform());
  child->SetLayer(gameObject()->layer());
  Camera* mask = child->AddComponent<Camera>();
  mask->SetEnabled(false);  // drawn only from here
  maskCamera_ = mask;
}

void OutlineFilter::OnEnable() {
  if (Camera* c = camera_.Get()) {
    c->AddImageEffect(this);
    added_ = true;
  }
}

void OutlineFilter::OnDisable() {
  if (Camera* c = camera_.Get(); c && added_) c->RemoveImageEffect(this);
  added_ = false;
}

void OutlineFilter::OnRenderImage(RenderTexture& source, RenderTexture* destination) {
  Graphics::Blit(source, destination);
  Camera* cam = camera_.Get();
  Camera* mask = maskCamera_.Get();
  if (!cam || !mask || !flatColor_ || !blur_ || !halo_) return;

  mask->CopyFrom(*cam);
  mask->clearFlags = CameraClearFlags::SolidColor;
  mask->backgroundColor = Color(0, 0, 0, 1);
  mask->rect = Rect(0, 0, 1, 1);
  mask->cullingMask = outlineLayer;
  auto maskImage = RenderTexture::GetTemporary(source.width(), source.height(), 16, RenderTextureFormat::R8);
  mask->targetTexture = maskImage;
  mask->RenderWithShader(flatColor_);
  mask->targetTexture = nullptr;

  // The blur targets take the source's size (the screen's, for a camera
  // drawing to the screen): a camera drawing into a texture of another
  // shape would otherwise get a halo wider one way than the other.
  auto blurA = RenderTexture::GetTemporary(source.width(), source.height(), 0);
  auto blurB = RenderTexture::GetTemporary(source.width(), source.height(), 0);
  vertical_ = Vector4(0, BlurOffset(maskImage->height()), 0, 0);
  blur_->SetVector("_Offsets", vertical_);
  Graphics::Blit(*maskImage, blurA.get(), blur_.get());
  horizontal_ = Vector4(BlurOffset(blurA->height()), 0, 0, 0);
  blur_->SetVector("_Offsets", horizontal_);
  Graphics::Blit(*blurA, blurB.get(), blur_.get());

  halo_->SetTexture("_GlowTex", maskImage);
  halo_->SetColor("_GlowColor", color);
  halo_->SetFloat("_CutOut", cutOut);
  // A texture target is shown later with its own alpha: its see-through
  // parts must take the glow's colour, not a darkened one.
  Graphics::Blit(*blurB, destination, halo_.get(), destination ? BlitBlend::Over : BlitBlend::Alpha);
  halo_->SetTexture("_GlowTex", nullptr);  // the mask goes back to the pool

  RenderTexture::ReleaseTemporary(maskImage);
  RenderTexture::ReleaseTemporary(blurA);
  RenderTexture::ReleaseTemporary(blurB);
}
