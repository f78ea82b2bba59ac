// The whole game idle on the title, and with the skin list open over it,
// runs its frames without a heap allocation once warmed up.
#include <vector>

#include "engine/platform/Reachability.h"
#include "game/data/GameData.h"
#include "game/skins/SkinListDialogManager.h"
#include "tests/game/GameFixture.h"
#include "tests/support/AllocationCounter.h"

namespace {
class IdleFrameAllocationTest : public GameFixture {
 protected:
  // The time check asks a time server in attempts that begin on the real
  // clock (the first two 3 s apart), each with a new worker: by chance inside
  // or outside a counted window. Offline it makes none; nothing drawn changes.
  IdleFrameAllocationTest() { Reachability::SetOverride(false); }
  ~IdleFrameAllocationTest() override { Reachability::SetOverride(std::nullopt); }
  long long AllocationsOver(int frames) {
    const long long before = AllocationCount();
    Frames(frames);
    return AllocationCount() - before;
  }
};

TEST_F(IdleFrameAllocationTest, TheTitleAndTheOpenSkinListDrawWithoutAllocating) {
  GameData& d = GameDataManager::GameData();
  d.stage = 5;
  for (int id : {1, 2, 3}) d.AddSkin(id);
  d.skinId = 2;
  d.newSkinIdList.clear();
  GameDataManager::SaveGameData();
  ASSERT_NO_FATAL_FAILURE(Launch());
  // Four seconds: the fade is over, the banner and the rewarded video have
  // loaded (a second each on the game's clock) and the title's loops run.
  Frames(240);
  EXPECT_EQ(AllocationsOver(120), 0) << "the title";

  const Vector3 button = gm()->skinListButton->transform()->position();
  Tap(button.x, button.y);
  ASSERT_TRUE(WaitFor([] { return FindObjectOfType<SkinListDialogManager>() != nullptr; }, 10));
  Frames(120);  // the opening animation, the page jump, the preview's first frames
  EXPECT_EQ(AllocationsOver(120), 0) << "the skin list, open and idle";
  EXPECT_NE(FindObjectOfType<SkinListDialogManager>(), nullptr) << "still open";
}
}  // namespace
