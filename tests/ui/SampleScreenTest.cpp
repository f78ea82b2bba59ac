#include <filesystem>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UIFixture.h"

// The sample screen of content/Ui: it loads without errors, its controls
// work, and it is drawn to ui-sample.png in the working directory (the
// picture in docs/ comes from there).
TEST_F(UITest, SampleScreenLoadsWorksAndIsDrawn) {
  Open(540, 960);
  Log::Clear();
  auto tmpl = engine_->assets().Load<TemplateAsset>("Ui/SampleScreen");
  ASSERT_TRUE(tmpl) << engine_->assets().lastError();
  GameObject* screen = Instantiate(tmpl->root());
  engine_->RunFrames(2);
  for (const auto& entry : Log::Recent()) EXPECT_NE(entry.level, LogLevel::Error) << entry.text;

  auto find = [&](const char* path) { return screen->transform()->Find(path)->gameObject(); };
  auto* play = find("Buttons/Play")->GetComponent<Button>();
  int plays = 0;
  play->onClick().AddListener([&] { ++plays; });
  Click(play->GetComponent<Image>()->rectTransform()->worldRect().center());
  EXPECT_EQ(plays, 1);
  auto* shop = find("Buttons/Shop")->GetComponent<Button>();
  EXPECT_FALSE(shop->IsInteractable());

  auto* list = find("SkinList")->GetComponent<ScrollRect>();
  ASSERT_NE(list->content(), nullptr);
  // Eight cells of 150 with 18 between and 30 each side.
  EXPECT_FLOAT_EQ(list->content()->rect().width, 8 * 150 + 7 * 18 + 60);
  EXPECT_TRUE(find("Settings/Vibration")->GetComponent<Toggle>()->isOn());
  EXPECT_FLOAT_EQ(find("Settings/Volume")->GetComponent<Slider>()->value(), 0.7f);

  // Hold the skins button down for the picture, so one control shows its pressed tint.
  const Vector2 skins = find("Buttons/SkinsButton")->GetComponent<Image>()->rectTransform()->worldRect().center();
  pointer_->Press(skins);
  engine_->RunFrames(10);
  render_->RequestScreenshot(std::filesystem::current_path() / "ui-sample.png");
  engine_->RunFrame();
  EXPECT_TRUE(std::filesystem::exists("ui-sample.png"));
  pointer_->Release(skins);
  engine_->RunFrame();
}
