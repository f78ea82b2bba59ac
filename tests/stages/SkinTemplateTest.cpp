// Every skin row has a sound vehicle template and an icon, and the skins
// look different from each other.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "game/data/AvatarData.h"
#include "game/data/JsonHelper.h"
#include "game/data/SpreadsheetDataManager.h"
#include "game/skins/SkinNameTable.h"
#include "tools/stagecheck/StageLint.h"
#include "tools/stagecheck/StageTable.h"
#include "tests/support/JoinLines.h"

namespace {
// The engine lives only for the length of this call. The rows come back by value, so callers can
// keep them after it is gone and can then construct an engine of their own.
std::vector<AvatarData> Rows() {
  Engine engine(EngineOptions{DefaultContentRoot(), nullptr});
  return JsonHelper::JsonToArray<AvatarData>(SpreadsheetDataManager::LoadData("AvatarData"));
}

// Walks the rows in table order, so the order of the stage rows matters as well as their values.
// Row 0 must be the default skin, and rows with another condition take no part in the threshold
// checks.
TEST(SkinTable, RowsFollowTheUnlockScheme) {
  const auto rows = Rows();
  ASSERT_GT(rows.size(), 9u) << "more than one page of nine in the skin list";
  EXPECT_EQ(rows[0].AcquisitionCondition(), AcquisitionCondition::Default);
  // Both start at zero, so the first stage value must be positive and itself counts as the first
  // step. Values 5, 10, 20 pass with steps 5, 5, 10; values 5, 10, 12 fail because the step of 2
  // is smaller than the 5 before it.
  int previous = 0, lastStep = 0, notAvailable = 0, byStage = 0;
  std::set<std::string> names;
  for (const AvatarData& r : rows) {
    EXPECT_TRUE(names.insert(r.prefabName).second) << "two rows share " << r.prefabName;
    if (r.AcquisitionCondition() == AcquisitionCondition::NotAvailable) ++notAvailable;
    if (r.AcquisitionCondition() != AcquisitionCondition::Stage) continue;
    ++byStage;
    EXPECT_GT(r.value, previous) << r.prefabName << ": stage values must ascend";
    // The curve never steepens back: each step is at least the one before.
    EXPECT_GE(r.value - previous, lastStep) << r.prefabName << ": threshold steps must not shrink";
    lastStep = r.value - previous;
    previous = r.value;
  }
  // Integer division rounds down: with 11 rows, 5 stage rows are enough.
  EXPECT_GE(byStage, static_cast<int>(rows.size()) / 2);
  EXPECT_GE(notAvailable, 1);
}

TEST(SkinTable, EveryRowHasAnIconAndAName) {
  const std::filesystem::path root = DefaultContentRoot();
  std::ifstream in(root / "Text" / "SkinNames.json");
  ASSERT_TRUE(in) << "the skin name table";
  std::stringstream text;
  text << in.rdbuf();
  const auto names = SkinNameTable::Parse(text.str(), "Text/SkinNames");
  for (const AvatarData& r : Rows()) {
    SCOPED_TRACE(r.prefabName);
    EXPECT_TRUE(std::filesystem::exists(root / (r.AvatarIconPrefabPath() + ".json")));
    EXPECT_TRUE(std::filesystem::exists(root / "Textures" / "SkinIcons" / (r.prefabName + ".png")));
    // A missing name stops the whole test, since the iterator is dereferenced next; a missing icon
    // file above is only recorded and the remaining rows are still checked.
    auto it = names.find(r.nameId);
    ASSERT_NE(it, names.end()) << "nameId " << r.nameId;
    EXPECT_FALSE(it->second.empty());
  }
}

TEST(SkinTemplates, EveryRowHasASoundVehicle) {
  for (const AvatarData& r : Rows()) {
    SCOPED_TRACE(r.prefabName);
    const auto problems = LintSkin(DefaultContentRoot(), r.prefabName);
    EXPECT_TRUE(problems.empty()) << Join(problems);
  }
}

// Mean absolute difference of two same-sized images, 0..255.
double Difference(const Texture2D& a, const Texture2D& b) {
  // Sums the red, green and blue differences and leaves alpha out. The loops use the size of a for
  // both images, so the caller must check that the sizes match first. A single pixel that differs
  // by 12 in red alone gives 12 / 3 = 4.0.
  double sum = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const Color32 p = a.GetPixel32(x, y), q = b.GetPixel32(x, y);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
  return sum / (3.0 * a.width() * a.height());
}

// Rows() has already destroyed its engine when this test constructs its own. The render and UI
// types are registered before the first template is loaded, and each icon is then followed from
// template root to Image to sprite to texture. Every link is asserted because the next one
// dereferences it.
TEST(SkinIcons, EveryRowHasAnIconAndTheIconsDiffer) {
  const auto rows = Rows();
  Engine engine(EngineOptions{DefaultContentRoot(), nullptr});
  RegisterRenderComponents();
  RegisterRenderAssetTypes(engine.assets());
  RegisterUIComponents();
  std::vector<std::pair<std::string, std::shared_ptr<Texture2D>>> pictures;
  for (const AvatarData& r : rows) {
    SCOPED_TRACE(r.prefabName);
    auto tmpl = engine.assets().Load<TemplateAsset>(r.AvatarIconPrefabPath());
    ASSERT_NE(tmpl, nullptr) << engine.assets().lastError();
    GameObject* root = tmpl->root();
    ASSERT_NE(dynamic_cast<RectTransform*>(root->transform()), nullptr) << "an icon is a UI element";
    Image* image = root->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    ASSERT_NE(image->sprite(), nullptr);
    auto tex = std::dynamic_pointer_cast<Texture2D>(image->sprite()->texture());
    ASSERT_NE(tex, nullptr);
    EXPECT_GE(tex->width(), 128);
    // The shared pointer keeps the texture alive for the comparison below, after the template has
    // gone out of scope at the end of this pass.
    pictures.emplace_back(r.prefabName, tex);
  }
  // Starting j at i + 1 compares each pair once and no icon with itself; 12 icons make 66
  // comparisons.
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      const auto& [na, a] = pictures[i];
      const auto& [nb, b] = pictures[j];
      ASSERT_EQ(a->width(), b->width());
      ASSERT_EQ(a->height(), b->height());
      // The limit is strict. Two icons that differ by 100 in all three channels over 4% of their
      // pixels average exactly 4.0 and still count as alike.
      EXPECT_GT(Difference(*a, *b), 4.0) << na << " and " << nb << " look alike";
    }
}
}  // namespace

#include "engine/anim/Animator.h"
#include "game/play/Cat.h"
#include "game/play/GameManager.h"
#include "tools/stagecheck/StageRun.h"

namespace {
// The cat's animation states follow what the vehicle does: walking while it
// drives, stretching while it travels a path (the move sets "Stretch" and
// "Idle" in the same frame), hopping with happy eyes after the goal.
TEST(CatAnimation, StatesFollowTheVehicleThroughAnAttempt) {
  StageRunOptions o;
  o.stage = 1;
  o.contentRoot = DefaultContentRoot();
  o.script = ReadSolution(o.contentRoot, "Stage001");
  o.stopAtGoal = false;
  // Runs 150 frames past the script's quit frame, with the stop at the goal turned off, so there
  // is time for the goal animation to be seen.
  o.maxFrames = ScriptQuitFrame(o.script) + 150;
  int walking = 0, walkingAsWalk = 0, stretching = 0, stretchingAsStretch = 0, cheering = 0;
  CarState last = CarState::Stop;
  int sameFor = 0;
  o.observe = [&](long long, GameManager& gm) {
    Cat* cat = gm.cat();
    if (!cat || !cat->animator) return;
    // Zero on the frame where the state changes, then one more for each frame it holds. With the
    // limit of 15 below, the sixteenth frame in a state is the first one sampled. The state has to
    // be stored before that early return, or the count would never build up.
    sameFor = cat->state == last ? sameFor + 1 : 0;
    last = cat->state;
    const AnimatorStateInfo info = cat->animator->GetCurrentAnimatorStateInfo(0);
    // Past the cross-fade after each change of motion.
    if (sameFor < 15) return;
    if (cat->state == CarState::Move && !cat->IsGoaled()) {
      ++walking;
      walkingAsWalk += info.IsName("Walk") ? 1 : 0;
    }
    // Both directions of travel must show the same animation, but going from one to the other
    // restarts the settling count.
    if (cat->state == CarState::Lengthen || cat->state == CarState::Shorten) {
      ++stretching;
      stretchingAsStretch += info.IsName("Stretch") ? 1 : 0;
    }
    if (cat->IsGoaled() && (info.IsName("Goal") || info.IsName("Cheer"))) {
      Transform* happy = cat->transform()->Find("Front/Art/Head/HappyEyes");
      if (happy && happy->gameObject()->activeSelf()) ++cheering;
    }
  };
  const StageRunResult r = RunStage(o);
  ASSERT_TRUE(r.goal);
  // The minimum counts keep the equalities from passing on no samples. After that a single sampled
  // frame in the wrong animation fails the test.
  ASSERT_GT(walking, 100);
  EXPECT_EQ(walkingAsWalk, walking);
  ASSERT_GT(stretching, 20);
  EXPECT_EQ(stretchingAsStretch, stretching);
  EXPECT_GT(cheering, 0) << "no happy hop after the goal";
  EXPECT_TRUE(r.errors.empty());
}
}  // namespace
