#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/Text.h"
#include "game/play/CameraPivot.h"
#include "game/play/Cat.h"
#include "game/play/DrawPositionData.h"
#include "game/play/GameState.h"
#include "game/play/Stage.h"
#include "game/play/StageProgress.h"
#include "game/shell/SingletonBehaviour.h"
#include "game/skins/SkinProgress.h"

class AvatarData;
class StageData;

// Runs one attempt at one stage: loads the stage and the vehicle, waits for
// the first tap, turns strokes in the draw area into paths for the vehicle,
// watches for the fall and the goal, respawns, and at the goal raises the
// stage and unlocks the next skin. Lives in Main; every reload makes it anew.
class GameManager : public SingletonBehaviour<GameManager> {
 public:
  // Tuning.
  float slowTimeScale = 0.1f;
  float drawDestroyDistance = 1.0f;
  float showFailDelay = 1.0f;
  float maxDrawLength = 20.0f;
  float cameraSeekPower = 0.1f;
  float skinProgressDelay = 2.0f;
  // Scene references.
  Ref<LineRenderer> strokeLineTemplate;
  std::vector<Ref<Text>> stageTexts;
  Ref<GameObject> drawArea;
  Ref<GameObject> tapToStart;
  Ref<StageProgress> stageProgress;
  Ref<CameraPivot> cameraPivot;
  Ref<Camera> drawCamera;
  Ref<Canvas> canvas;
  Ref<GameObject> result;
  Ref<Button> skinListButton;
  Ref<SkinProgress> skinProgress;
  Ref<Button> nextStageButton;
  Ref<Button> getRewardSkinButton;

  GameState gameState() const { return gameState_; }
  Stage* stage() const { return stage_.Get(); }
  Cat* cat() const { return cat_.Get(); }
  LineRenderer* strokeLine() const { return strokeLine_.Get(); }
  bool isSuccess() const { return isSuccess_; }
  // The goal ran (reached or skipped): the result shows and play is over.
  bool isGoaled() const { return isGoaled_; }
  bool isDraw() const { return isDraw_; }
  bool isTapping() const { return isTapping_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  // A cleared stage is stored when the app quits or goes to the background,
  // not only by NEXT.
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

  void ChangeState(GameState nextState);
  void LoadContents();
  void LoadStage();
  void ChangeSkin(const AvatarData& skinData);
  void OnUpdateSkin(Cat* newCar);
  bool CheckTap(Vector2 screenPosition);
  bool CheckTapDrawArea(Vector2 screenPosition);
  std::pair<bool, Vector3> CheckTapDrawArea(Vector2 screenPosition, bool isOnlyDrawArea) const;
  void BeginDrawMove();
  void Goal();
  void Respawn();
  void Fail();

  // Control handlers, bound in scene data.
  void OnPlay();
  void OnReset();
  void OnNextStage();
  void OnSkipStage();
  void OnTransitionToSkinList();

  // Saved stage numbers are held to [1, MaxStage]: the goal's increment can
  // never overflow, and a player would need years of play to reach the cap.
  static constexpr int MaxStage = 1'000'000;

  // The stage row that stage number n plays (past the table, see StageRepeat).
  static size_t StageRowIndex(int n, size_t count);
  // "Level_" and the stage number in at least three digits.
  static std::string ProgressionName(int stage);

  template <class F>
  static void Fields(F& f) {
    f.Add("slowTimeScale", &GameManager::slowTimeScale);
    f.Add("drawDestroyDistance", &GameManager::drawDestroyDistance);
    f.Add("showFailDelay", &GameManager::showFailDelay);
    f.Add("maxDrawLength", &GameManager::maxDrawLength);
    f.Add("cameraSeekPower", &GameManager::cameraSeekPower);
    f.Add("skinProgressDelay", &GameManager::skinProgressDelay);
    f.Add("strokeLineTemplate", &GameManager::strokeLineTemplate);
    f.Add("stageTexts", &GameManager::stageTexts);
    f.Add("drawArea", &GameManager::drawArea);
    f.Add("tapToStart", &GameManager::tapToStart);
    f.Add("stageProgress", &GameManager::stageProgress);
    f.Add("cameraPivot", &GameManager::cameraPivot);
    f.Add("drawCamera", &GameManager::drawCamera);
    f.Add("canvas", &GameManager::canvas);
    f.Add("result", &GameManager::result);
    f.Add("skinListButton", &GameManager::skinListButton);
    f.Add("skinProgress", &GameManager::skinProgress);
    f.Add("nextStageButton", &GameManager::nextStageButton);
    f.Add("getRewardSkinButton", &GameManager::getRewardSkinButton);
    f.Method("OnPlay", &GameManager::OnPlay);
    f.Method("OnReset", &GameManager::OnReset);
    f.Method("OnNextStage", &GameManager::OnNextStage);
    f.Method("OnSkipStage", &GameManager::OnSkipStage);
    f.Method("OnTransitionToSkinList", &GameManager::OnTransitionToSkinList);
  }

 private:
  static constexpr const char* DrawLoop = "Se/Draw";  // the scratch while a stroke is drawn
  void PlayUnlockFeedback();
  void TitleUpdate();
  void InGameUpdate();
  Vector3 ScreenToWorld(Vector2 screen) const;
  void DestroyStrokeLine();
  void SaveClearedStage();
  static void SetActive(const Ref<GameObject>& go, bool on);

  GameState gameState_ = GameState::None;
  std::function<void()> updateAction_;
  std::vector<RaycastResult> raycastResults_;
  bool isTapping_ = false;
  bool isDraw_ = false;
  std::shared_ptr<Velta::Utilities::Draw::DrawPositionData> drawPositionData_;
  Ref<LineRenderer> strokeLine_;
  Ref<Stage> stage_;
  Ref<Cat> cat_;
  bool isSuccess_ = false;
  bool isGoaled_ = false;        // the goal ran; the scene's state is final
  bool isClearSaved_ = false;    // the cleared stage was stored by a quit or background save
  RoutineHandle respawnRoutine_;
};
