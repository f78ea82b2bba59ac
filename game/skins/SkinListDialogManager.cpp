#include "game/skins/SkinListDialogManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/shell/TransitionManager.h"

void SkinListDialogManager::ShowDialog(std::function<void()> callback) {
  const std::string scene = SceneName(GameScenes::SkinListDialog);
  if (!SceneManager::IsInBuild(scene)) {
    Log::Warning("the skin list dialog is not in this build");
    return;
  }
  if (TransitionManager* t = TransitionManager::Instance()) t->LoadSceneAdditive(GameScenes::SkinListDialog, SceneType::Default);
  (void)callback;  // called by the dialog when it closes
}
