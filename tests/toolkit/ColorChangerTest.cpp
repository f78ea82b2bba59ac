/*
 * Checks the components that change colours and sprites over time: a tint on the sprites below an
 * object, a colour written into a renderer's material, and a cross-fade between two sprites. Most
 * tests step a small world by frames and read the values between steps; the last one draws a
 * canvas and reads its pixels. Common to the material tests is that a shared material stays as it
 * was, since the component works on its own copy. Order matters in the setup: the material is set
 * before the component that takes it is added.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/toolkit/CustomFadeMaterial.h"
#include "game/toolkit/MaterialColorChanger.h"
#include "game/toolkit/SpriteColorChanger.h"
#include "tests/toolkit/ToolkitWorld.h"
#include "tests/ui/UIFixture.h"

namespace {
class ColorChangerTest : public ToolkitWorld {};

TEST_F(ColorChangerTest, SpriteFadeTintsTheSpritesBelowButNotItsOwn) {
  GameObject* root = GameObject::Create("Root");
  auto* own = root->AddComponent<SpriteRenderer>();
  GameObject* child = GameObject::Create("Child", root->transform());
  auto* a = child->AddComponent<SpriteRenderer>();
  auto* b = GameObject::Create("Grandchild", child->transform())->AddComponent<SpriteRenderer>();
  b->color = Color::black();
  auto* changer = root->AddComponent<SpriteColorChanger>();
  int done = 0;
  changer->ChangeColorFade(Color::red(), 1.0f, [&] { ++done; });
  Frames(2);
  // Two frames are half of the fade. Each sprite blends from the colour it had: white to red gives
  // (1, 0.5, 0.5), black to red gives (0.5, 0, 0).
  EXPECT_EQ(a->color, Color(1, 0.5f, 0.5f, 1));
  EXPECT_EQ(b->color, Color(0.5f, 0, 0, 1));
  Frames(2);
  EXPECT_EQ(a->color, Color::red());
  EXPECT_EQ(b->color, Color::red());
  EXPECT_EQ(own->color, Color::white());
  EXPECT_EQ(done, 1);

  // Setting at once stops a running fade.
  changer->ChangeColorFade(Color::blue(), 1.0f, [&] { ++done; });
  Frames(1);
  changer->ChangeColor(Color::green());
  // Four frames would have been enough for the stopped fade to finish. The colour stays green and
  // done stays 1, so its callback is dropped, not run early.
  Frames(4);
  EXPECT_EQ(a->color, Color::green());
  EXPECT_EQ(done, 1);
}

// A material whose shader has a _Color uniform, set to gray so that it differs from the changer's
// white default.
std::shared_ptr<Material> ColorMaterial() {
  auto shader = std::make_shared<Shader>("Tint", "uniform vec4 _Color;\n#ifdef VERTEX\nvoid main(){}\n#endif\n");
  auto m = std::make_shared<Material>(shader);
  m->SetColor(Color::gray());
  return m;
}

TEST_F(ColorChangerTest, MaterialColourIsWrittenOnlyWhenItChanges) {
  GameObject* go = GameObject::Create("Renderer");
  auto* r = go->AddComponent<SpriteRenderer>();
  auto shared = ColorMaterial();
  // The changer reads the material's colour when it is added, as prevColor1 shows, so the material
  // has to be there first.
  r->SetSharedMaterial(shared);
  auto* changer = go->AddComponent<MaterialColorChanger>();
  EXPECT_EQ(changer->prevColor1, Color::gray());
  // Nothing changed (color1 still white, different from gray, counts as a change).
  changer->color1 = Color::gray();
  Frames(1);
  // The pointers are compared: writing a colour gives the renderer a material of its own, so the
  // same pointer means that nothing was written.
  EXPECT_EQ(r->sharedMaterial(), shared) << "an unchanged colour must not copy the material";
  changer->color1 = Color::red();
  // A renderer with one material leaves the second and third colours unwritten.
  changer->color2 = Color::blue();
  changer->color3 = Color::green();
  Frames(1);
  EXPECT_NE(r->sharedMaterial(), shared);
  EXPECT_EQ(r->sharedMaterial()->color(), Color::red());
  // The red went into the renderer's copy. Other users of the shared material would still see
  // gray.
  EXPECT_EQ(shared->color(), Color::gray());
  EXPECT_EQ(changer->prevColor1, Color::red());
  // prevColor2 still holds the white default although color2 is blue, because there is no second
  // material to write to.
  EXPECT_EQ(changer->prevColor2, Color::white());
}

class CustomFadeTest : public ToolkitWorld {
 protected:
  // The shader declares the three uniforms the fade works with. Sprite and material are set before
  // CustomFadeMaterial is added, so that it finds both.
  CustomFadeTest() {
    auto shader = std::make_shared<Shader>("Fade",
                                           "uniform sampler2D _MainTex;\nuniform sampler2D _SubTex;\n"
                                           "uniform float _TexLerp;\n");
    go->AddComponent<SpriteRenderer>()->SetSharedMaterial(std::make_shared<Material>(shader));
    renderer = go->GetComponent<SpriteRenderer>();
    renderer->sprite = first;
    fade = go->AddComponent<CustomFadeMaterial>();
  }
  static std::shared_ptr<Sprite> MakeSprite() {
    auto t = std::make_shared<Texture2D>(2, 2);
    return Sprite::Create(t, Rect(0, 0, 2, 2));
  }
  // These members are initialised in this order before the constructor's body runs, and after the
  // base class has set up the world the object is created in.
  GameObject* go = GameObject::Create("Fading");
  std::shared_ptr<Sprite> first = MakeSprite(), second = MakeSprite();
  SpriteRenderer* renderer = nullptr;
  CustomFadeMaterial* fade = nullptr;
};

TEST_F(CustomFadeTest, ChangeBlendsToTheNewSpriteThenShowsIt) {
  int done = 0;
  fade->Change(second, 1.0f, [&] { ++done; });
  Material* m = fade->material();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->GetTexture("_SubTex"), second->texture());
  // During the fade the renderer keeps the old sprite; the new one is present only as the
  // material's second texture.
  EXPECT_EQ(renderer->sprite, first);
  Frames(1);
  const float mid = m->GetFloat("_TexLerp");
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 1.0f);
  Frames(10);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(renderer->sprite, second);
  EXPECT_EQ(m->GetTexture("_MainTex"), second->texture());
  // At the end the new texture takes the main place and the blend returns to 0, which leaves the
  // material ready for the next change.
  EXPECT_EQ(m->GetFloat("_TexLerp"), 0.0f);
}

TEST_F(CustomFadeTest, InactiveObjectSwitchesAtOnceAndDisablingFinishesAChange) {
  // An inactive object has no frames to fade in, so Change has to finish within the call.
  go->SetActive(false);
  int done = 0;
  fade->Change(second, 1.0f, [&] { ++done; });
  EXPECT_EQ(done, 1);  // before returning
  EXPECT_EQ(renderer->sprite, second);

  go->SetActive(true);
  // Adding 10 keeps the callbacks apart: 11 means that each ran once, while a second run of this
  // one would give 21.
  fade->Change(first, 1.0f, [&] { done += 10; });
  Frames(1);
  go->SetActive(false);  // cut short: the new sprite still shows, the callback still runs
  EXPECT_EQ(done, 11);
  EXPECT_EQ(renderer->sprite, first);
  go->SetActive(true);
  // Becoming active again must not resume the change that was cut short, nor call back a second
  // time.
  Frames(8);
  EXPECT_EQ(done, 11);

  fade->ChangeImmidiate(second);
  EXPECT_EQ(renderer->sprite, second);
  EXPECT_EQ(fade->material()->GetTexture("_MainTex"), second->texture());
}
// The content's cross-fade shader on a UI image, drawn: the image's own
// material is the one that fades (a copy: another image sharing it does not),
// and the change lasts its duration before the callback.
class ImageCrossFadeTest : public UITest {
 protected:
  static std::shared_ptr<Sprite> Flat(Color c) {
    auto t = std::make_shared<Texture2D>(2, 2);
    t->Fill(c);
    t->Apply();
    return Sprite::Create(t, Rect(0, 0, 2, 2));
  }
};

TEST_F(ImageCrossFadeTest, AnImageWithTheFadeMaterialReallyFadesAndCallsBackAtTheEnd) {
  auto shader = Shader::Find("CustomFade");
  ASSERT_TRUE(shader);
  const auto red = Flat(Color::red()), blue = Flat(Color::blue());
  // Its values set, as a material file sets them: a draw with the same shader
  // keeps the uniforms another material left behind.
  auto shared = std::make_shared<Material>(shader);
  shared->SetFloat("_TexLerp", 0.0f);
  shared->SetTexture("_SubTex", red->texture());
  // The images are 80 wide and centred 50 to either side of the canvas centre. The pixels read at
  // x 50 and x 150 are their middles, well away from the edges.
  Canvas* canvas = MakeCanvas();
  Image* image = MakeImage(canvas->transform(), "Fading", {-50, 0}, {80, 80});
  Image* other = MakeImage(canvas->transform(), "Sharing", {50, 0}, {80, 80});
  for (Image* i : {image, other}) {
    i->SetSprite(red);
    i->SetMaterial(shared);
  }
  // Added after the material is set, because it makes its copy of the image's material at this
  // point.
  auto* fade = image->gameObject()->AddComponent<CustomFadeMaterial>();
  ASSERT_NE(fade->material(), nullptr) << "the image's material is taken";
  EXPECT_NE(fade->material(), shared.get()) << "as a copy of its own";
  EXPECT_TRUE(Near(Frame().at(50, 100), Color32(255, 0, 0)));

  int done = 0;
  fade->Change(blue, 1.0f, [&] { ++done; });
  EXPECT_EQ(done, 0) << "not at once";
  FrameImage f;
  // About half of the one second fade. Red and blue should both be near the middle, and the wide
  // bounds of 60 and 195 leave room for timing and blending.
  for (int i = 0; i < 30; ++i) f = Frame();
  const Color32 mid = f.at(50, 100);
  EXPECT_GT(mid.r, 60);
  EXPECT_LT(mid.r, 195);
  EXPECT_GT(mid.b, 60);
  EXPECT_LT(mid.b, 195);
  EXPECT_TRUE(Near(f.at(150, 100), Color32(255, 0, 0))) << "the other image does not fade along";
  EXPECT_EQ(done, 0);
  // Together with the 30 frames above this makes 59, just short of a second. The loop ends early
  // if the callback runs, and the next check then fails.
  for (int i = 0; i < 29 && done == 0; ++i) f = Frame();
  EXPECT_EQ(done, 0) << "still fading before a second has passed";
  // Up to three more frames are allowed for the callback, so rounding in the summed frame times
  // does not decide the result.
  for (int i = 0; i < 3 && done == 0; ++i) f = Frame();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(image->sprite(), blue) << "the image shows the new sprite";
  EXPECT_TRUE(Near(Frame().at(50, 100), Color32(0, 0, 255)));
  EXPECT_TRUE(Near(Frame().at(50, 100), Color32(0, 0, 255))) << "and stays on it";
}
}  // namespace
