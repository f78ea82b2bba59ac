/*
 * Fills a paged list with a cell per avatar row, shows the chosen cat on a pivot and writes the
 * choice to the game record. Awake sets up the preview from the saved skin id and then builds the
 * cells. A tap on an owned cell leads to SelectAvatar; a tap on an earned but unowned one runs a
 * replaceable action, by default a reward video that leads to GrantEarnedSkin. The list can be
 * rebuilt while the dialog is open, with lastPage_ carrying the page across. Closing goes through
 * the back action stack to Hide, and the scene is unloaded a frame later.
 */
#include "game/skins/SkinListDialogManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/audio/PlayFeedback.h"
#include "game/data/AvatarData.h"
#include "game/data/ComponentCatalogExtensions.h"
#include "game/data/Const.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/data/SpreadsheetDataManager.h"
#include "game/play/Cat.h"
#include "game/play/GameManager.h"
#include "game/services/AdManager.h"
#include "game/shell/BackButtonManager.h"
#include "game/shell/DialogManager.h"
#include "game/shell/TransitionManager.h"
#include "game/skins/SkinNameTable.h"
#include "game/skins/SkinPreview.h"
#include "game/toolkit/ListExtensions.h"
#include "game/toolkit/NodeExtensions.h"
#include "game/toolkit/TimedCallExtensions.h"

namespace {
void SetLayerRecursively(GameObject* go, int layer) {
  go->SetLayer(layer);
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}
}  // namespace

// A function static, so it is built on first use and shared by all instances of the dialog.
SkinListDialogManager::EarnedSkinAction& SkinListDialogManager::earnedSkinAction() {
  static EarnedSkinAction action = &SkinListDialogManager::OfferRewardVideo;
  return action;
}

// An empty action restores the video offer, so a tap can call the stored one without testing it.
// Cells look the action up when tapped, so a change also reaches cells already built.
void SkinListDialogManager::SetEarnedSkinAction(EarnedSkinAction action) {
  earnedSkinAction() = action ? std::move(action) : &SkinListDialogManager::OfferRewardVideo;
}

void SkinListDialogManager::OfferRewardVideo(const AvatarData& skinData) {
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  // By id: the row and the dialog may both be gone when the video ends.
  const int id = skinData.id;
  ads->ShowRewardVideo([id](bool rewarded) {
    if (rewarded) GrantEarnedSkin(id);
  });
}

void SkinListDialogManager::GrantEarnedSkin(int skinId) {
  // Holds the row itself, so it stays valid while the list is rebuilt below. An id missing from
  // the table ends the call before the record is touched.
  std::shared_ptr<const AvatarData> row;
  if (SpreadsheetDataManager* sheets = SpreadsheetDataManager::Instance())
    for (const auto& r : sheets->GetBaseDataList<AvatarData>(Const::AvatarDataSheet))
      if (r->id == skinId) row = r;
  if (!row) {
    Log::Error("skin " + std::to_string(skinId) + " is not in the table");
    return;
  }
  GameData& record = GameDataManager::GameData();
  // The test keeps a skin that is granted twice from being added twice.
  if (!record.HasSkin(skinId)) record.AddSkin(skinId);
  SkinListDialogManager* open = FindObjectOfType<SkinListDialogManager>();
  // A closing dialog still exists until its scene is unloaded. It is treated as absent, so the
  // skin is applied directly instead of through cells about to go.
  if (open && !open->isHiding()) {
    // Rebuilt, so the cell is owned: badge gone, a tap chooses it (and saves).
    open->InstantiateNodes();
    open->SelectAvatar(*row);
  } else {
    // Without a dialog, this branch does the parts of SelectAvatar that still matter: the record,
    // the cat in play, the voice and the save.
    record.ChangeSkin(skinId);
    if (GameManager* gm = GameManager::Instance()) gm->ChangeSkin(*row);
    PlayFeedback::Voice("Voice/MeowSkin");
    GameDataManager::SaveGameData();
  }
  PlayFeedback::SE("Se/SkinUnlock");
}

void SkinListDialogManager::ShowDialog(std::function<void()> callback) {
  (void)callback;
  if (!SceneManager::IsInBuild(SceneName(GameScenes::SkinListDialog))) {
    Log::Warning("the skin list dialog is not in this build");
    return;
  }
  // The request may wait behind another dialog, so the transition manager is looked up when it
  // runs, not now.
  DialogManager::ShowDialog(
      [] {
        if (TransitionManager* t = TransitionManager::Instance())
          t->LoadSceneAdditive(GameScenes::SkinListDialog, SceneType::Default);
      },
      DialogCategory::Other);
}

// Rounds up: exactly MaxNodeCount rows make one page and one row more makes two. With MaxNodeCount
// above 1, zero rows still give one page, because -1 / MaxNodeCount truncates to 0.
int SkinListDialogManager::PageCountFor(int rowCount) { return (rowCount - 1) / MaxNodeCount + 1; }

std::vector<std::shared_ptr<const AvatarData>> SkinListDialogManager::SortedRows(
    std::vector<std::shared_ptr<const AvatarData>> rows) {
  // One key, compared in order: condition, value, ratio (larger first), id.
  // std::sort needs a consistent order; a comparison that looks at only one
  // side's value would not be one, and could run past the range.
  std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    if (a->acquisitionCondition != b->acquisitionCondition) return a->acquisitionCondition < b->acquisitionCondition;
    if (a->value != b->value) return a->value < b->value;
    if (a->ratio != b->ratio) return a->ratio > b->ratio;
    // std::sort may reorder equal elements, so the id settles ties and the cells keep their places
    // from one build to the next.
    return a->id < b->id;
  });
  return rows;
}

std::vector<std::shared_ptr<const AvatarData>> SkinListDialogManager::GetSortedAvatarDataList() const {
  SpreadsheetDataManager* sheets = SpreadsheetDataManager::Instance();
  // An empty list still builds a dialog, with a single page and no cells.
  if (!sheets) return {};
  return SortedRows(sheets->GetBaseDataList<AvatarData>(Const::AvatarDataSheet));
}

void SkinListDialogManager::Awake() {
  DialogManagerParent::Awake();
  GameData& record = GameDataManager::GameData();
  std::shared_ptr<const AvatarData> chosen;
  if (SpreadsheetDataManager* sheets = SpreadsheetDataManager::Instance())
    for (const auto& r : sheets->GetBaseDataList<AvatarData>(Const::AvatarDataSheet))
      if (r->id == record.skinId) chosen = r;
  // A saved id that is not in the table leaves the pivot without a preview; the list is built all
  // the same.
  if (chosen) {
    // Runs before this dialog's cells are built, so the chosen cell is marked later, by
    // InstantiateNodes.
    skin_ = ChangeAvatar(*chosen);
    ShowStill(skin_.Get());
    if (SkinPreview* p = GetComponent<SkinPreview>()) p->Show(chosen->AvatarPrefabPath());
  }
  InstantiateNodes();
  PlayFeedback::SE("Se/DialogOpen");
  if (BackButtonManager* b = BackButtonManager::Instance()) {
    // A weak handle, so the action does nothing if the dialog has been destroyed by the time it
    // runs.
    Ref<SkinListDialogManager> self = this;
    // The owner is cast to the base because DialogManagerParent::OnDestroy passes its own this to
    // DestroyActionsOf, and the two are compared as untyped pointers.
    b->SetAction(
        [self] {
          if (self) self->Hide();
        },
        static_cast<const DialogManagerParent*>(this));
  }
}

void SkinListDialogManager::InstantiateNodes() {
  // Emptied before the early returns, so ChangeAvatar does not go through the cells of an earlier
  // build.
  nodeList_.clear();
  Transform* content = listContent.Get();
  if (!content) {
    Log::Error(gameObject()->path() + ": SkinListDialogManager has no listContent");
    return;
  }
  NodeExtensions::DestroyAllChildrens(content);
  const GameData& record = GameDataManager::GameData();
  const auto rows = GetSortedAvatarDataList();
  const int n = static_cast<int>(rows.size());
  maxPage_ = PageCountFor(n);
  for (int i = 0; i < maxPage_; ++i) {
    GameObject* panel = pagePanelPrefab ? Instantiate(pagePanelPrefab.Get(), content) : nullptr;
    if (!panel) {
      Log::Error(gameObject()->path() + ": SkinListDialogManager has no pagePanelPrefab");
      return;
    }
    // Page i takes the rows from i * MaxNodeCount up to the next page's first, cut off at n on the
    // last page.
    for (int r = i * MaxNodeCount; r < std::min((i + 1) * MaxNodeCount, n); ++r) {
      SkinNode* node = skinNodePrefab ? Instantiate(skinNodePrefab.Get(), panel->transform()) : nullptr;
      if (!node) continue;
      InitializeNode(node, record, rows[r]);
      if (rows[r]->id == record.skinId) {
        node->Selected();
        // Set only while no page is known, so a rebuild does not throw the player back to the
        // chosen skin's page.
        if (lastPage_ < 0) lastPage_ = i;
      }
      nodeList_.emplace_back(node);
    }
  }
  if (!record.newSkinIdList.empty()) {
    // The newest unlocked skin takes precedence over the chosen one for the opening page. If
    // MaxNodeCount were 9, index 13 would open page 1.
    const int newest = ListExtensions::Back(record.newSkinIdList);
    auto it = std::find_if(rows.begin(), rows.end(), [newest](const auto& r) { return r->id == newest; });
    // Not in the table: index -1, page 0.
    const int index = it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
    lastPage_ = index / MaxNodeCount;
  }
  if (PageScrollView* view = listPageScrollView.Get()) {
    // This method runs again after a grant; without the removal each rebuild would leave one more
    // listener behind.
    view->OnPageChanged().RemoveAllListeners();
    view->OnPageChanged().AddListener([this](int page) {
      // A drag that springs back to its page reports it too: no turn.
      if (page != lastPage_) PlayFeedback::SE("Se/PageTurn");
      lastPage_ = page;
    });
  }
  // After one frame, so the pages are laid out; no slide.
  TimedCallExtensions::CallWaitForOneFrame(this, [this] {
    // If no row set lastPage_ and it is still negative, the view clamps it to page 0.
    if (PageScrollView* view = listPageScrollView.Get()) view->ImmediateChangePage(lastPage_);
  });
}

// Sorts a row into one of three cases: owned, where a tap selects it; earned by stage but not
// owned, where a tap runs the offer; or locked, with no action. The stage must be past the row's
// value: a value of 10 is earned at stage 11, not at 10. The tap handlers hold the shared row, so
// it lives as long as they do.
void SkinListDialogManager::InitializeNode(SkinNode* node, const GameData& gameData,
                                           std::shared_ptr<const AvatarData> skinData) {
  const AvatarData& row = *skinData;
  node->SetName(SkinNameTable::NameOf(row.nameId, row.prefabName));
  if (gameData.HasSkin(row.id)) {
    node->Initialize(row, true, false, [this, skinData] { SelectAvatar(*skinData); });
  } else if (row.AcquisitionCondition() == AcquisitionCondition::Stage && row.value < gameData.stage) {
    // Earned but not owned: the badge, and whatever offer is set for it.
    node->Initialize(row, true, false, [skinData] { earnedSkinAction()(*skinData); });
    node->ShowAdIcon();
  } else {
    node->Initialize(row, false, false, nullptr);
  }
}

void SkinListDialogManager::SelectAvatar(const AvatarData& skinData) {
  // Destroyed at once, so the old cat is gone before its replacement is made.
  if (Cat* old = skin_.Get()) Object::DestroyImmediate(old->gameObject());
  skin_ = ChangeAvatar(skinData);
  // Saved now: the game saves only after a clear, and a player who quits
  // before the next one must not lose the choice.
  GameDataManager::SaveGameData();
  ShowStill(skin_.Get());
  if (SkinPreview* p = GetComponent<SkinPreview>()) p->Show(skinData.AvatarPrefabPath());
  PlayFeedback::Voice("Voice/MeowSkin");
}

void SkinListDialogManager::ShowStill(Cat* preview) {
  // ChangeAvatar returns null when the pivot or the cat template is missing, and both callers pass
  // its result straight here.
  if (!preview) return;
  preview->SetSkinDialogModel();
  // Standing still: the preview does not play the idle animation.
  if (Animator* a = preview->animator.Get()) a->SetEnabled(false);
}

// The common part of opening the dialog and choosing a skin. It changes the record but leaves
// saving to the caller. The record and the cell lights change before the template loads, so a
// template that fails to load costs the preview but not the choice.
Cat* SkinListDialogManager::ChangeAvatar(const AvatarData& skinData) {
  GameDataManager::GameData().ChangeSkin(skinData.id);
  for (const Ref<SkinNode>& ref : nodeList_)
    if (SkinNode* node = ref.Get()) node->LightUp(node->Id() == skinData.id);
  Cat* preview = nullptr;
  if (Transform* pivot = skinPivot.Get()) {
    NodeExtensions::DestroyAllChildrens(pivot);
    if (Cat* tmpl = ComponentCatalogExtensions::LoadComponent<Cat>(this, skinData.AvatarPrefabPath())) {
      preview = Instantiate(tmpl, pivot);
      // The preview takes the pivot's layer, which only the preview camera
      // draws; the other cameras never see it, nor it them.
      SetLayerRecursively(preview->gameObject(), pivot->gameObject()->layer());
    } else
      Log::Error("vehicle template '" + skinData.AvatarPrefabPath() + "' has no Cat");
  }
  if (GameManager* gm = GameManager::Instance()) gm->ChangeSkin(skinData);
  return preview;
}

void SkinListDialogManager::Hide() {
  DialogManagerParent::Hide();
  PlayFeedback::SE("Se/DialogClose");
  // Reached through the back stack, which has already removed this dialog's entry by the time the
  // action calls Hide.
  OnHided();
}

void SkinListDialogManager::OnHide() {
  // Closes by popping the stack instead of calling Hide: the popped entry, this dialog's when it
  // is on top, calls Hide itself. A direct call would leave the entry behind until the dialog is
  // destroyed.
  if (BackButtonManager* b = BackButtonManager::Instance()) b->PopAction();
}

void SkinListDialogManager::OnHided() {
  TimedCallExtensions::CallWaitForOneFrame(this, [] {
    // Comes before the unload, so the dialog is already recorded as closed when its OnDestroy
    // reports it gone.
    DialogManager::HideDialog();
    if (TransitionManager* t = TransitionManager::Instance()) t->UnloadScene(GameScenes::SkinListDialog);
  });
}
