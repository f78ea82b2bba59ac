#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/play/Cat.h"
#include "game/shell/DialogManagerParent.h"
#include "game/skins/PageScrollView.h"
#include "game/skins/SkinNode.h"

class AvatarData;
class GameData;

// The skin list dialog: every skin as a cell on pages of nine, a still
// preview of the vehicle in the chosen skin, and a tap on an owned skin
// chooses it at once (the record's skin changes and the play vehicle is
// rebuilt, and the record is saved). It opens through the
// dialog queue as an additive scene and closes by the back key or its close
// button, both through the back stack.
class SkinListDialogManager : public DialogManagerParent {
 public:
  static constexpr int MaxNodeCount = 9;
  static constexpr const char* CallbackTag = "SkinListDialogCallback";
  // Tap on an earned skin the player does not own yet (the cell with the
  // advertisement badge). By default it offers a rewarded video.
  using EarnedSkinAction = std::function<void(const AvatarData&)>;

  Ref<GameObject> pagePanelPrefab;
  Ref<SkinNode> skinNodePrefab;
  Ref<PageScrollView> listPageScrollView;
  Ref<Transform> listContent;
  Ref<Transform> skinPivot;

  // Queues the opening (the dialog's scene loads additively over Main). The
  // callback is accepted and not used.
  static void ShowDialog(std::function<void()> callback);
  // Null restores the default offer.
  static void SetEarnedSkinAction(EarnedSkinAction action);
  // The default offer: a rewarded video, and when its reward arrives the skin
  // is the player's (GrantEarnedSkin). Closing early changes nothing.
  static void OfferRewardVideo(const AvatarData& skinData);
  // Adds the skin to the record, chooses it (in the open dialog, if any) and saves.
  static void GrantEarnedSkin(int skinId);

  void Hide() override;
  // For the close button: pops and runs the top back action (this dialog's Hide).
  void OnHide();
  void UpdatePageIcon(int /*page*/) {}

  // Pages for n rows: (n - 1) / 9 + 1, so 1 for none.
  static int PageCountFor(int rowCount);
  // The rows in list order: conditions ascending, then value, ratio and id.
  static std::vector<std::shared_ptr<const AvatarData>> SortedRows(std::vector<std::shared_ptr<const AvatarData>> rows);

  const std::vector<Ref<SkinNode>>& nodeList() const { return nodeList_; }
  int maxPage() const { return maxPage_; }
  int lastPage() const { return lastPage_; }
  Cat* skin() const { return skin_.Get(); }

  void Awake() override;

  template <class F>
  static void Fields(F& f) {
    DialogManagerParent::Fields(f);
    f.Add("pagePanelPrefab", &SkinListDialogManager::pagePanelPrefab);
    f.Add("skinNodePrefab", &SkinListDialogManager::skinNodePrefab);
    f.Add("listPageScrollView", &SkinListDialogManager::listPageScrollView);
    f.Add("listContent", &SkinListDialogManager::listContent);
    f.Add("skinPivot", &SkinListDialogManager::skinPivot);
    f.Method("OnHide", &SkinListDialogManager::OnHide);
  }

 private:
  std::vector<std::shared_ptr<const AvatarData>> GetSortedAvatarDataList() const;
  void InstantiateNodes();
  void InitializeNode(SkinNode* node, const GameData& gameData, std::shared_ptr<const AvatarData> skinData);
  void SelectAvatar(const AvatarData& skinData);
  Cat* ChangeAvatar(const AvatarData& skinData);
  static void ShowStill(Cat* preview);
  void OnHided();
  static EarnedSkinAction& earnedSkinAction();

  std::vector<Ref<SkinNode>> nodeList_;
  int maxPage_ = 0;
  int lastPage_ = -1;
  Ref<Cat> skin_;
};
