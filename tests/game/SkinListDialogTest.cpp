#include <string>
#include <vector>

#include <map>

#include "engine/core/SceneManager.h"
#include "engine/anim/Animator.h"
#include "engine/input/KeyCode.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/AvatarData.h"
#include "game/data/GameData.h"
#include "game/shell/BackButtonManager.h"
#include "game/shell/DialogManager.h"
#include "game/skins/PageScrollView.h"
#include "game/skins/SkinListDialogManager.h"
#include "game/skins/SkinPreview.h"
#include "game/shell/TransitionManager.h"
#include "tests/game/GameFixture.h"

namespace {
using T = InputEvent::Type;

// The whole game with a record at a given stage owning some skins, and the
// skin list opened from the title.
class SkinListDialogTest : public GameFixture {
 protected:
  void LaunchWith(int stage, std::vector<int> owned, int chosen) {
    GameData& d = GameDataManager::GameData();
    d.stage = stage;
    for (int id : owned) d.AddSkin(id);
    d.skinId = chosen;
    d.newSkinIdList.clear();
    GameDataManager::SaveGameData();
    DialogManager::ResetAll();
    ASSERT_NO_FATAL_FAILURE(Launch());
  }
  SkinListDialogManager* dialog() const { return FindObjectOfType<SkinListDialogManager>(); }
  PageScrollView* view() const { return dialog() ? dialog()->listPageScrollView.Get() : nullptr; }
  Vector2 Centre(const Component* c) const {
    const Vector3 p = c->transform()->position();
    return {p.x, p.y};
  }
  void TapAt(Vector2 p) { Tap(p.x, p.y); }
  void OpenFromTheTitle() {
    ASSERT_TRUE(gm()->skinListButton->gameObject()->activeInHierarchy());
    TapAt(Centre(gm()->skinListButton.Get()));
    ASSERT_TRUE(WaitFor([&] { return dialog() != nullptr; }, 10)) << "the dialog's scene loaded";
    Frames(2);  // the jump to the chosen skin's page waits one frame
    ASSERT_NE(view(), nullptr);
  }
  SkinNode* Cell(int id) const {
    for (const Ref<SkinNode>& n : dialog()->nodeList())
      if (n && n->Id() == id) return n.Get();
    return nullptr;
  }
  // Drags horizontally across the grid's middle in `frames` steps of `step`
  // pixels, releasing after a last movement of `last`.
  void DragGrid(float step, int frames, float last) {
    const Vector2 c = Centre(view());
    const float y = c.y + 40.0f;
    float x = c.x + 120.0f;
    Push({Ev(T::PointerMove, x, y), Ev(T::PointerDown, x, y)});
    for (int i = 0; i < frames; ++i) {
      x += step;
      Push({Ev(T::PointerMove, x, y)});
    }
    Push({Ev(T::PointerMove, x + last, y), Ev(T::PointerUp, x + last, y)});
    Frames(frames + 2);
  }
  int SettledPage() {
    WaitFor([&] { return !view()->IsSliding(); }, 120);
    return view()->prevPageIndexLate();
  }
  void CloseWithEscape() {
    PressKey(KeyCode::Escape);
    ASSERT_TRUE(WaitFor([&] { return dialog() == nullptr; }, 10));
    Frames(3);
  }
  FrameImage Capture() {
    RenderSystem::Current()->RequestFrameCapture();
    Frames(1);
    return RenderSystem::Current()->capturedFrame();
  }
  static Rect ScreenRect(const Component* c, float inset = 0.0f) {
    const Rect r = static_cast<RectTransform*>(c->transform())->worldRect();
    return Rect(r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset);
  }
  // Pixels of r (screen pixels) that differ between two frames.
  static int Differences(const FrameImage& a, const FrameImage& b, Rect r) {
    int n = 0;
    for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
        n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    return n;
  }
  // The texture behind each skin icon in the list, by the icon's address.
  std::map<std::string, uint64_t> IconTextures() const {
    std::map<std::string, uint64_t> out;
    for (Image* i : dialog()->gameObject()->GetComponentsInChildren<Image>())
      if (const auto& s = i->sprite(); s && s->texture() && s->address().rfind("Textures/SkinIcons/", 0) == 0)
        out[s->address()] = s->texture()->uid();
    return out;
  }
};

TEST_F(SkinListDialogTest, OpensFromTheTitleOnTheChosenSkinsPageAndChoosesAnOwnedSkin) {
  ASSERT_NO_FATAL_FAILURE(LaunchWith(5, {1, 2, 3}, 2));
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  EXPECT_EQ(gm()->gameState(), GameState::Title) << "the button's tap did not start play";
  EXPECT_EQ(dialog()->maxPage(), 2) << "12 skins on pages of nine";
  EXPECT_EQ(dialog()->nodeList().size(), 12u);
  EXPECT_EQ(view()->prevPageIndexLate(), 0);
  ASSERT_NE(dialog()->skin(), nullptr);
  EXPECT_EQ(dialog()->skin()->gameObject()->name(), "Ginger(Clone)") << "the preview shows the chosen skin";

  // Cells at stage 5: 1-3 owned, Calico (6) and later locked.
  EXPECT_FALSE(Cell(1)->IsLocked());
  EXPECT_TRUE(Cell(2)->IsSelected());
  EXPECT_TRUE(Cell(4)->IsLocked());
  EXPECT_FALSE(Cell(4)->HasAdIcon());

  // A tap on the backdrop does not reach the title below.
  Tap(10, 10);
  EXPECT_EQ(gm()->gameState(), GameState::Title);

  // A tap on a locked cell changes nothing.
  Cat* playBefore = gm()->cat();
  TapAt(Centre(Cell(4)));
  EXPECT_EQ(GameDataManager::GameData().skinId, 2);
  EXPECT_TRUE(Cell(2)->IsSelected());
  EXPECT_EQ(gm()->cat(), playBefore);

  // A tap on an owned cell chooses it at once.
  Cat* previewBefore = dialog()->skin();
  TapAt(Centre(Cell(1)));
  EXPECT_EQ(GameDataManager::GameData().skinId, 1);
  EXPECT_TRUE(Cell(1)->IsSelected());
  EXPECT_FALSE(Cell(2)->IsSelected());
  ASSERT_NE(dialog()->skin(), nullptr);
  EXPECT_NE(dialog()->skin(), previewBefore);
  EXPECT_EQ(dialog()->skin()->gameObject()->name(), "Tabby(Clone)");
  ASSERT_NE(gm()->cat(), nullptr);
  EXPECT_EQ(gm()->cat()->gameObject()->name(), "Tabby(Clone)") << "the play vehicle is rebuilt too";
  EXPECT_EQ(gm()->cat()->gameObject()->scene(), SceneManager::GetSceneByName("Main"));

  // Escape closes the dialog once; a second quick Escape finds nothing to close.
  PressKey(KeyCode::Escape);
  PressKey(KeyCode::Escape);
  ASSERT_TRUE(WaitFor([&] { return dialog() == nullptr; }, 10));
  Frames(3);
  EXPECT_FALSE(DialogManager::IsShowing());
  EXPECT_EQ(BackButtonManager::Instance()->actionCount(), 0u);
  EXPECT_EQ(SceneManager::GetSceneByName("SkinListDialog"), nullptr);
  EXPECT_EQ(gm()->gameState(), GameState::Title);
  EXPECT_EQ(gm()->cat()->gameObject()->name(), "Tabby(Clone)") << "the title vehicle keeps the new skin";

  // The next save stores the choice.
  GameDataManager::SaveGameData();
  ForgetProcessState();
  EXPECT_EQ(GameDataManager::GameData().skinId, 1);

  // And it opens again.
  host.reset();
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  EXPECT_TRUE(Cell(1)->IsSelected());
}

// The game saves after a clear; a skin chosen in the list is saved when it
// is chosen, so quitting before the next clear keeps it.
TEST_F(SkinListDialogTest, AChosenSkinSurvivesAQuitBeforeTheNextClear) {
  ASSERT_NO_FATAL_FAILURE(LaunchWith(5, {1, 2, 3}, 2));
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  TapAt(Centre(Cell(3)));
  ASSERT_EQ(GameDataManager::GameData().skinId, 3);
  ASSERT_NO_FATAL_FAILURE(CloseWithEscape());
  ASSERT_NO_FATAL_FAILURE(StartPlay());
  Frames(30);
  ASSERT_EQ(gm()->gameState(), GameState::InGame) << "quit in the middle of the stage";
  host.reset();
  ASSERT_NO_FATAL_FAILURE(Launch());
  EXPECT_EQ(GameDataManager::GameData().skinId, 3);
  EXPECT_EQ(GameDataManager::GameData().stage, 5) << "nothing else moved";
  ASSERT_NE(gm()->cat(), nullptr);
  EXPECT_EQ(gm()->cat()->gameObject()->name(), "Tuxedo(Clone)") << "the title vehicle wears it";
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  EXPECT_TRUE(Cell(3)->IsSelected());
}

TEST_F(SkinListDialogTest, ChosenSkinOnThe2ndPageOpensThereWithoutASlide) {
  ASSERT_NO_FATAL_FAILURE(LaunchWith(26, {1, 2, 3, 11}, 11));
  TapAt(Centre(gm()->skinListButton.Get()));
  ASSERT_TRUE(WaitFor([&] { return dialog() != nullptr; }, 10));
  std::vector<int> events;
  view()->OnPageChanged().AddListener([&](int p) { events.push_back(p); });
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    EXPECT_FALSE(view()->IsSliding()) << "frame " << i;
  }
  EXPECT_EQ(view()->prevPageIndexLate(), 1);
  EXPECT_FLOAT_EQ(view()->content()->anchoredPosition().x, -view()->pageWidth());
  EXPECT_TRUE(events.empty());
  // Earned but not owned: the badge, and a tap offers whatever is set for it.
  SkinNode* smoky = Cell(10);
  ASSERT_NE(smoky, nullptr);
  EXPECT_FALSE(smoky->IsLocked());
  EXPECT_TRUE(smoky->HasAdIcon());
  EXPECT_TRUE(Cell(12)->IsLocked()) << "value 30 not reached at stage 26";
  std::vector<int> offered;
  SkinListDialogManager::SetEarnedSkinAction([&](const AvatarData& row) { offered.push_back(row.id); });
  view()->ImmediateChangePage(0);
  Frames(1);
  TapAt(Centre(smoky));
  SkinListDialogManager::SetEarnedSkinAction(nullptr);
  EXPECT_EQ(offered, (std::vector<int>{10}));
  EXPECT_EQ(GameDataManager::GameData().skinId, 11) << "the earned skin is offered, not chosen";
  EXPECT_FALSE(GameDataManager::GameData().HasSkin(10));
  EXPECT_TRUE(Cell(9)->IsLocked()) << "never available";
}

TEST_F(SkinListDialogTest, OpensWithItsAnimationAndHidesWithTheHideState) {
  ASSERT_NO_FATAL_FAILURE(LaunchWith(5, {1, 2, 3}, 2));
  TapAt(Centre(gm()->skinListButton.Get()));
  ASSERT_TRUE(WaitFor([&] { return dialog() != nullptr; }, 10));
  auto* group = dialog()->GetComponent<CanvasGroup>();
  ASSERT_NE(group, nullptr);
  Animator* animator = dialog()->dialogAnimator.Get();
  ASSERT_NE(animator, nullptr);
  Frames(1);
  EXPECT_LT(group->alpha(), 1.0f) << "fading in";
  Frames(30);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shown"));
  PressKey(KeyCode::Escape);
  Frames(1);
  ASSERT_NE(dialog(), nullptr) << "still there for the frame of the hide";
  EXPECT_TRUE(dialog()->isHiding());
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hide"));
  ASSERT_TRUE(WaitFor([&] { return dialog() == nullptr; }, 10));
}

TEST_F(SkinListDialogTest, DragAndShortFlickOnTheGridTurnToPage2AndTheCloseButtonCloses) {
  ASSERT_NO_FATAL_FAILURE(LaunchWith(5, {1, 2, 3}, 2));
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  const float page = view()->pageWidth();
  ASSERT_GT(page, 0.0f);
  // A long drag: more than half a page (in screen pixels) to the left.
  const float scale = view()->transform()->lossyScale().x;
  DragGrid(-30.0f, static_cast<int>(page * scale * 0.6f / 30.0f) + 1, 0.0f);
  EXPECT_EQ(SettledPage(), 1);
  EXPECT_EQ(GameDataManager::GameData().skinId, 2) << "a drag that starts on a cell does not tap it";

  view()->ImmediateChangePage(0);
  Frames(1);
  // A short flick: 24 pixels over three frames, the last one moving 8.
  DragGrid(-8.0f, 2, -8.0f);
  EXPECT_EQ(SettledPage(), 1);

  // The close button pops and runs the dialog's own Hide.
  SkinListDialogManager* d = dialog();
  Button* close = nullptr;
  for (Button* b : d->gameObject()->GetComponentsInChildren<Button>())
    if (b->gameObject()->name() == "CloseButton") close = b;
  ASSERT_NE(close, nullptr);
  TapAt(Centre(close));
  ASSERT_TRUE(WaitFor([&] { return dialog() == nullptr; }, 10));
  EXPECT_EQ(BackButtonManager::Instance()->actionCount(), 0u);
  Frames(2);
  EXPECT_FALSE(DialogManager::IsShowing());
  EXPECT_EQ(gm()->gameState(), GameState::Title);
}

TEST_F(SkinListDialogTest, OpensAgainFromKeptImagesDrawingAsTheFirstTimeAndDrawsThePreviewOnlyAfterAChange) {
  ASSERT_NO_FATAL_FAILURE(LaunchWith(5, {1, 2, 3}, 2));
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  Frames(40);  // the opening animation is over
  SkinPreview* preview = dialog()->GetComponent<SkinPreview>();
  ASSERT_NE(preview, nullptr);
  ASSERT_NE(preview->image.Get(), nullptr);
  EXPECT_FALSE(preview->drawing()) << "the still preview is not drawn again every frame";
  Transform* card = dialog()->transform()->Find("Card");
  ASSERT_NE(card, nullptr);
  // Inside the card's edge: the title shows through only around it.
  const Rect inCard = ScreenRect(card, 24.0f);
  const Rect inPreview = ScreenRect(preview->image.Get());
  const FrameImage first = Capture();
  ASSERT_EQ(first.width, Screen::width());
  ASSERT_EQ(first.height, Screen::height());
  const auto icons = IconTextures();
  EXPECT_EQ(icons.size(), 12u) << "every skin's icon";

  // The kept preview is what drawing it now gives.
  preview->Redraw();
  const FrameImage redrawn = Capture();
  EXPECT_TRUE(preview->drawing());
  EXPECT_EQ(Differences(first, redrawn, inCard), 0);

  ASSERT_NO_FATAL_FAILURE(CloseWithEscape());
  AssetCatalog& assets = host->engine().assets();
  EXPECT_TRUE(assets.IsRetained("Textures/SkinIcons/Tabby", typeid(Sprite))) << "released with the dialog, kept";
  EXPECT_GT(assets.retainedBytes(), 0u);

  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  Frames(40);
  EXPECT_EQ(IconTextures(), icons) << "the same textures: nothing decoded again";
  const FrameImage second = Capture();
  EXPECT_EQ(Differences(first, second, inCard), 0) << "the reopened dialog draws as the first one";

  // Choosing another skin draws the preview again, then it stops.
  preview = dialog()->GetComponent<SkinPreview>();
  TapAt(Centre(Cell(1)));
  const FrameImage chosen = Capture();
  EXPECT_GT(Differences(second, chosen, inPreview), 500) << "Tabby is drawn in Ginger's place";
  Frames(3);
  EXPECT_FALSE(preview->drawing());
  EXPECT_EQ(Differences(chosen, Capture(), inPreview), 0);

  // Opened again on Tabby: its kept image, not drawn again.
  const RenderTexture* tabby = preview->target();
  ASSERT_NO_FATAL_FAILURE(CloseWithEscape());
  TapAt(Centre(gm()->skinListButton.Get()));
  ASSERT_TRUE(WaitFor([&] { return dialog() != nullptr; }, 10));
  preview = dialog()->GetComponent<SkinPreview>();
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    ASSERT_FALSE(preview->drawing()) << "frame " << i;
  }
  EXPECT_EQ(preview->target(), tabby);
  EXPECT_EQ(Differences(chosen, Capture(), inPreview), 0);

  // A new run has a new GL context, whose targets start empty: drawn again.
  GameDataManager::SaveGameData();
  ASSERT_NO_FATAL_FAILURE(Launch());
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  Frames(40);
  EXPECT_EQ(Differences(chosen, Capture(), inPreview), 0);
}

TEST_F(SkinListDialogTest, ReloadingMainWithTheDialogOpenLeavesNoDialogShowing) {
  ASSERT_NO_FATAL_FAILURE(LaunchWith(5, {1, 2, 3}, 2));
  BackButtonManager* back = BackButtonManager::Instance();
  ASSERT_NE(back, nullptr);
  const size_t backActions = back->actionCount();
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  EXPECT_EQ(back->actionCount(), backActions + 1);
  GameManager* before = gm();
  TransitionManager::Instance()->LoadScene(GameScenes::Main);  // as retry and next stage do
  ASSERT_TRUE(WaitFor([&] { return gm() && gm() != before && gm()->gameState() == GameState::Title; }, 60));
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(SceneManager::GetSceneByName("SkinListDialog"), nullptr);
  EXPECT_FALSE(DialogManager::IsShowing()) << "the dialog went with its scene";
  EXPECT_EQ(back->actionCount(), backActions) << "and so did its back action";
  // Before, the next request waited for ever behind the gone dialog.
  ASSERT_NO_FATAL_FAILURE(OpenFromTheTitle());
  ASSERT_NO_FATAL_FAILURE(CloseWithEscape());
  EXPECT_FALSE(DialogManager::IsShowing());
}
}  // namespace
