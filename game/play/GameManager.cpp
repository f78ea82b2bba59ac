/*
 * Runs one play of a stage from loading to the result panel. ChangeState installs the action that
 * Update then calls every frame, and the vehicle and stage report falls and goals back through
 * callbacks. Loading places the stage before the vehicle, whose variant and start depend on it; in
 * play, finger samples become strokes that are handed to the vehicle as path moves. A fall leads
 * back into play after a delay, while the goal sets a flag that blocks further state changes.
 * Progress is raised in the shared game data at the goal and saved when the player moves on or
 * leaves the application.
 */
#include "game/play/GameManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <sstream>

#include "engine/core/Instantiate.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/PlayFeedback.h"
#include "game/data/AvatarData.h"
#include "game/data/ComponentCatalogExtensions.h"
#include "game/data/Const.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/data/SpreadsheetDataManager.h"
#include "game/data/StageData.h"
#include "game/play/StageRepeat.h"
#include "game/play/TimeManager.h"
#include "game/services/AdManager.h"
#include "game/shell/TransitionManager.h"
#include "game/skins/SkinListDialogManager.h"
#include "game/toolkit/ActionExtensions.h"
#include "game/toolkit/CameraExtensions.h"
#include "game/toolkit/TimedCallExtensions.h"
#include "game/toolkit/Vector3Extensions.h"

using Velta::Utilities::Draw::DrawPositionData;

namespace {
std::string FloatText(float f) {
  std::ostringstream s;
  s << f;
  return s.str();
}

void SendProgression(ProgressionStatus status, int stage) {
  Analytics::NewProgressionEvent(status, GameManager::ProgressionName(stage));
}

void ResetTime() {
  if (TimeManager* t = TimeManager::Instance()) t->Reset();
}
}  // namespace

// Pads to three digits without cutting longer numbers: 7 gives Level_007 and 1234 gives
// Level_1234.
std::string GameManager::ProgressionName(int stage) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Level_%03d", stage);
  return buf;
}

// Maps a stage number to a table row. Numbers within the table map directly, so 3 of 10 rows gives
// index 2, and larger ones are left to StageRepeat. The 0 returned for an empty table is not a
// usable index, so callers check for that first.
size_t GameManager::StageRowIndex(int n, size_t count) {
  if (count == 0) return 0;
  if (n > static_cast<int>(count)) return StageRepeat::Row(n, count);
  // Stage numbers start at 1; the modulo stays in range for any n.
  const long long c = static_cast<long long>(count);
  // The count is made signed because a negative n - 1 would wrap in unsigned arithmetic. For n = 0
  // and 10 rows, -1 % 10 is -1, and adding 10 before the second modulo gives 9.
  return static_cast<size_t>(((static_cast<long long>(n) - 1) % c + c) % c);
}

void GameManager::SetActive(const Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.Get()) g->SetActive(on);
}

// ---------------------------------------------------------------- moments

void GameManager::Awake() {
  // Update calls the action without testing it, so it must be callable from the start; idle states
  // use the empty action rather than a null one.
  updateAction_ = ActionExtensions::EmptyAction();
  ChangeState(GameState::Loading);
  GameData& data = GameDataManager::GameData();
  // A damaged or hostile record must not pick a stage before the first, nor
  // one so large that the goal's increment overflows.
  if (data.stage < 1 || data.stage > MaxStage) {
    const int sane = data.stage < 1 ? 1 : MaxStage;
    Log::Warning("saved stage " + std::to_string(data.stage) + " is out of range; playing stage " +
                 std::to_string(sane));
    data.stage = sane;
  }
  for (auto& t : stageTexts)
    if (Text* text = t.Get()) text->SetText(std::to_string(data.stage));
  if (Button* b = skinListButton.Get()) {
    // On the first stage the skin list is not offered; from stage 2 on the button stays and gets
    // its listener.
    if (data.stage < 2)
      b->gameObject()->SetActive(false);
    else
      b->onClick().AddListener([this] { OnTransitionToSkinList(); });
  }
}

void GameManager::Start() {
  ResetTime();
  // Loads directly instead of waiting for the first Update. LoadContents empties the action that
  // the Loading state installed, so the frame loop does not load a second time.
  LoadContents();
}

void GameManager::Update() {
  auto action = updateAction_;  // a state change may replace it while it runs
  action();
}

// Moves the camera pivot after the frame's updates. Once the front is at or below the fail height
// the pivot stays put, so the camera does not follow the vehicle down.
void GameManager::LateUpdate() {
  Cat* c = cat_.Get();
  Stage* s = stage_.Get();
  CameraPivot* pivot = cameraPivot.Get();
  if (!c || !s || !pivot) return;
  const Vector3 front = c->FrontPosition();
  if (front.y <= s->FailHeight()) return;
  Transform* t = pivot->transform();
  // Covers a fixed share of the remaining gap per frame: with a power of 0.1 and a gap of 10 it
  // moves 1, then 0.9, easing in without overshooting.
  t->SetPosition(t->position() + (front - t->position()) * cameraSeekPower);
}

// ---------------------------------------------------------------- states

void GameManager::ChangeState(GameState next) {
  // After the goal nothing may reopen play over the result panel.
  if (next == gameState_ || isGoaled_) return;
  // Set before the work of the new state, because callbacks and nested calls below compare against
  // it.
  gameState_ = next;
  switch (next) {
    case GameState::Loading:
      updateAction_ = [this] { LoadContents(); };
      break;
    case GameState::Title:
      updateAction_ = [this] { TitleUpdate(); };
      break;
    case GameState::InGame: {
      isDraw_ = false;
      SetActive(tapToStart, false);
      SetActive(drawArea, true);
      if (Button* b = skinListButton.Get()) b->gameObject()->SetActive(false);
      Stage* s = stage_.Get();
      Cat* c = cat_.Get();
      if (s) s->BeginPlay();
      if (c) {
        Ref<GameManager> self = this;
        // Entered from the title and again after a fall, so the callbacks are handed over each
        // time. They act just while play runs, which keeps a late report during the respawn delay
        // from starting a second respawn, and they test self because the vehicle may hold them
        // after the manager is gone.
        c->Initialize(
            [self] {
              if (self && self->gameState_ == GameState::InGame) self->ChangeState(GameState::Respawn);
            },
            [self] {
              if (self && self->gameState_ == GameState::InGame) self->ChangeState(GameState::Goal);
            });
        c->BeginMove();
      }
      if (StageProgress* p = stageProgress.Get(); p && c && s) {
        p->SetEnabled(true);
        p->Initialize(c->Front() ? c->Front()->transform() : c->transform(), c->FrontPosition(), s->GoalPosition());
      }
      updateAction_ = [this] { InGameUpdate(); };
      break;
    }
    case GameState::Respawn:
      // A fall can come in the middle of a stroke, so the drawing flags, the scratch loop and,
      // further down, slow motion are all ended here; the stroke is abandoned without a move.
      isSuccess_ = isDraw_ = isTapping_ = false;
      PlayFeedback::StopLoop(DrawLoop);
      PlayFeedback::SE("Se/Fall");
      PlayFeedback::Voice("Voice/MeowFall");
      PlayFeedback::Vibrate(VibrationType::DoubleStrong);
      updateAction_ = ActionExtensions::EmptyAction();
      SetActive(drawArea, false);
      if (Cat* c = cat_.Get()) c->StopMove();
      // The handle is kept so that reaching the goal or skipping can cancel the pending return to
      // play. It is cleared first thing when the delay ends, as there is nothing left to cancel.
      respawnRoutine_ = TimedCallExtensions::CallWaitForSeconds(this, showFailDelay, [this] {
        respawnRoutine_ = {};
        ChangeState(GameState::InGame);
        Respawn();
      });
      ResetTime();
      break;
    case GameState::Goal:
      Goal();
      break;
    // These states install no action, so the previous one stays in place.
    case GameState::None:
    case GameState::Lose:
      break;
  }
}

void GameManager::TitleUpdate() {
  if (Input::GetMouseButtonDown(0) && CheckTap(Input::mousePosition())) {
    PlayFeedback::SE("Se/Tap");
    ChangeState(GameState::InGame);
    // The title tap is how play starts, so it reports the start as OnPlay does.
    SendProgression(ProgressionStatus::Start, GameDataManager::GameData().stage);
  }
}

// Prefers the drawing camera over the main one. Without a camera the pixel coordinates are used as
// world coordinates; z is 0 in either case, so strokes stay flat.
Vector3 GameManager::ScreenToWorld(Vector2 screen) const {
  Camera* cam = drawCamera.Get() ? drawCamera.Get() : Camera::main();
  if (!cam) return Vector3(screen.x, screen.y, 0);
  return Vector3Extensions::SetZ(cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0)), 0.0f);
}

// One frame of play: start a stroke, extend or finish it, then test the front for a fall or the
// goal. The stroke part comes first, so a stroke finished in this frame is handed over before the
// state may change.
void GameManager::InGameUpdate() {
  const Vector2 pointer = Input::mousePosition();
  if (!isTapping_) {
    // isTapping_ means the finger is down on a stroke, while isDraw_ marks a stroke not yet
    // accepted or rejected. A press counts just when it lands on the draw area, so other controls
    // do not start strokes.
    if (!isDraw_ && Input::GetMouseButtonDown(0) && CheckTapDrawArea(pointer)) {
      isTapping_ = true;
      isDraw_ = true;
      DestroyStrokeLine();
      if (LineRenderer* tmpl = strokeLineTemplate.Get())
        strokeLine_ = Instantiate(tmpl, canvas ? canvas->transform() : nullptr);
      drawPositionData_ = std::make_shared<DrawPositionData>();
      // The spacing has to be set before sampling, since Drawing throws without it. A fresh object
      // per stroke also keeps the current stroke at index 0, which the code below relies on.
      drawPositionData_->Initialize(0.1f);
      drawPositionData_->BeginDraw(ScreenToWorld(pointer));
      PlayFeedback::StartLoop(DrawLoop);
      if (TimeManager* t = TimeManager::Instance()) t->ChangeTimeScale(slowTimeScale);
    }
  }
  // A second test instead of an else, so the frame of the press already samples and can even end
  // the stroke.
  if (isTapping_) {
    DrawPositionData& d = *drawPositionData_;
    // A point that cannot be sampled ends the stroke where it got to, rather
    // than failing every frame with slow motion never ending.
    bool sampled = true;
    try {
      d.Drawing(ScreenToWorld(pointer));
    } catch (const std::exception& e) {
      Log::Warning(e.what());
      sampled = false;
    }
    if (!sampled || Input::GetMouseButtonUp(0) || d.GetLength(0) >= maxDrawLength) {
      isTapping_ = false;
      PlayFeedback::StopLoop(DrawLoop);
      // The order matters: EndDraw turns the working buffer into a completed stroke, and just a
      // completed one can be shifted to the origin, where the path move expects it to start.
      // Shifting leaves the length unchanged.
      d.EndDraw();
      ResetTime();
      d.MoveShiftZeroOrigin(0);
      const float length = d.GetLength(0);
      // Short strokes are treated as accidental taps. With a limit of 0.5, a stroke of 0.3 is
      // dropped with its line, and isDraw_ is cleared so that the next press can draw.
      if (length >= drawDestroyDistance) {
        BeginDrawMove();
      } else {
        isDraw_ = false;
        if (strokeLine_) {
          Log::Debug(FloatText(length));
          DestroyStrokeLine();
        }
      }
    } else if (LineRenderer* line = strokeLine_.Get()) {
      // The buffer holds room for 512 points or more, so just the stroke's own points go to the
      // line; passing it whole would draw the unused entries too.
      const int n = d.GetPositionCount(0);
      const auto& points = d.GetPositions(0);
      line->SetPositions(std::vector<Vector3>(points.begin(), points.begin() + std::min<size_t>(n, points.size())));
    }
  }
  // The fall wins over the goal when both hold.
  Cat* c = cat_.Get();
  Stage* s = stage_.Get();
  if (!c || !s) return;
  const Vector3 front = c->FrontPosition();
  if (front.y <= s->FailHeight())
    ChangeState(GameState::Respawn);
  else if (s->CheckGoal(front))
    ChangeState(GameState::Goal);
}

// ---------------------------------------------------------------- loading

void GameManager::LoadContents() {
  updateAction_ = ActionExtensions::EmptyAction();
  // The stage must exist before the skin is applied: its direction picks the vehicle's variant and
  // its respawn point places it. If the tables are not available, the title is still reached.
  LoadStage();
  GameData& data = GameDataManager::GameData();
  SpreadsheetDataManager* sheets = SpreadsheetDataManager::Instance();
  if (!sheets) {
    ChangeState(GameState::Title);
    return;
  }
  auto rows = sheets->GetBaseDataList<AvatarData>(Const::AvatarDataSheet);
  auto it = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r->id == data.skinId; });
  if (it == rows.end()) {
    // A record naming a skin the table does not have plays the default skin.
    Log::Warning("saved skin " + std::to_string(data.skinId) + " is not in the table; using the default skin");
    it = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r->id == Const::DefaultSkinId; });
    // The choice falls from the saved skin to the default one and then to the first row. The
    // record is corrected to the row found, so later reads of skinId agree with the vehicle in
    // play; an empty table leaves both untouched.
    if (it == rows.end()) it = rows.begin();
    if (it != rows.end()) data.skinId = (*it)->id;
  }
  if (it != rows.end()) ChangeSkin(**it);
  ChangeState(GameState::Title);
}

// A missing table, an empty one or a template without a Stage returns early with stage_ unset by
// this call. The rest of the class therefore tests stage_ before using it.
void GameManager::LoadStage() {
  SpreadsheetDataManager* sheets = SpreadsheetDataManager::Instance();
  if (!sheets) return;
  auto rows = sheets->GetBaseDataList<StageData>(Const::StageDataSheet);
  if (rows.empty()) {
    Log::Error("the stage table is empty");
    return;
  }
  const StageData& row = *rows[StageRowIndex(GameDataManager::GameData().stage, rows.size())];
  Stage* tmpl = ComponentCatalogExtensions::LoadComponent<Stage>(this, row.StagePrefabPath());
  if (!tmpl) {
    Log::Error("stage template '" + row.StagePrefabPath() + "' has no Stage");
    return;
  }
  stage_ = Instantiate(tmpl);
  stage_->Initialize();
  if (CameraPivot* p = cameraPivot.Get()) p->SetCourseDirection(stage_->IsRightward() ? 1.0f : -1.0f);
  // A hazard ends the attempt; only while it runs.
  stage_->SetFailAction([this] {
    if (gameState_ == GameState::InGame) Fail();
  });
}

void GameManager::ChangeSkin(const AvatarData& skinData) {
  // On a leftward course the vehicle is its mirror image, facing the goal.
  const Stage* s = stage_.Get();
  const std::string path =
      s && !s->IsRightward() ? skinData.MirroredAvatarPrefabPath() : skinData.AvatarPrefabPath();
  Cat* tmpl = ComponentCatalogExtensions::LoadComponent<Cat>(this, path);
  if (!tmpl) {
    Log::Error("vehicle template '" + path + "' has no Cat");
    return;
  }
  OnUpdateSkin(Instantiate(tmpl));
}

void GameManager::OnUpdateSkin(Cat* newCar) {
  // The old vehicle is destroyed before the new one is placed, so the two do not stand at the same
  // point.
  if (Cat* old = cat_.Get()) Object::DestroyImmediate(old->gameObject());
  cat_ = newCar;
  if (!newCar) return;
  if (Stage* s = stage_.Get())
    newCar->transform()->SetPositionAndRotation(s->GetRespawnPosition(newCar, true), Quaternion::identity());
  // The pivot jumps to the new vehicle; otherwise LateUpdate would glide there from its old place.
  // The vehicle is then braked until entering play calls BeginMove.
  if (CameraPivot* p = cameraPivot.Get()) p->transform()->SetPosition(newCar->FrontPosition());
  newCar->Brake();
  if (Scene* main = SceneManager::GetSceneByName(SceneName(GameScenes::Main)))
    SceneManager::MoveGameObjectToScene(newCar->gameObject(), main);
}

// ---------------------------------------------------------------- taps

bool GameManager::CheckTap(Vector2 screenPosition) {
  raycastResults_.clear();
  EventSystem::RaycastAllCanvases(screenPosition, raycastResults_);
  return raycastResults_.empty();
}

// Accepts the point when a hit object's name contains DrawArea, even if other elements lie over
// it. Renaming that object in the scene would stop drawing.
bool GameManager::CheckTapDrawArea(Vector2 screenPosition) {
  raycastResults_.clear();
  EventSystem::RaycastAllCanvases(screenPosition, raycastResults_);
  return std::any_of(raycastResults_.begin(), raycastResults_.end(), [](const RaycastResult& r) {
    return r.gameObject && r.gameObject->name().find("DrawArea") != std::string::npos;
  });
}

// The physics counterpart of the test above: returns the first accepted collider hit on the
// DrawArea layer with its point at z = 0. With isOnlyDrawArea the object's name must match as well
// as its layer.
std::pair<bool, Vector3> GameManager::CheckTapDrawArea(Vector2 screenPosition, bool isOnlyDrawArea) const {
  Camera* cam = drawCamera.Get();
  if (!cam) return {false, Vector3::zero()};
  for (const auto& hit : CameraExtensions::ScreenPointToRaycastAll(*cam, screenPosition, Mathf::Infinity,
                                                                    LayerMask::GetMask({"DrawArea"}))) {
    Collider2D* col = hit.collider.Get();
    if (!col) continue;
    if (isOnlyDrawArea && col->name().find("DrawArea") == std::string::npos) continue;
    return {true, Vector3Extensions::SetZ(Vector3(hit.point), 0.0f)};
  }
  return {false, Vector3::zero()};
}

// ---------------------------------------------------------------- play

void GameManager::DestroyStrokeLine() {
  if (LineRenderer* l = strokeLine_.Get()) Object::Destroy(l->gameObject());
  strokeLine_ = nullptr;
}

void GameManager::BeginDrawMove() {
  isDraw_ = false;
  Cat* c = cat_.Get();
  if (!c || !drawPositionData_) return;
  PlayFeedback::SE("Se/StrokeAccepted");
  Ref<GameManager> self = this;
  // The final true lets the stroke wait when the vehicle is airborne or still travelling. The
  // points are copied by the call, so the next stroke may replace drawPositionData_ meanwhile.
  c->BeginDrawMove(*drawPositionData_, [self] {
    if (!self) return;
    Cat* cat = self->cat_.Get();
    // When another stroke is waiting, strokeLine_ already shows that newer one, so it stays until
    // its own move has ended.
    if (self->strokeLine_ && cat && !cat->HasNextDrawAction()) self->DestroyStrokeLine();
  }, true);
}

void GameManager::Goal() {
  // One goal per scene: a later goal report (the goal trigger after a skip)
  // must not raise the stage a second time, and a pending respawn must not
  // reopen play over the result.
  if (isGoaled_) return;
  isGoaled_ = true;
  PlayFeedback::StopLoop(DrawLoop);
  PlayFeedback::Vibrate(VibrationType::OnceStrong);
  TimedCallExtensions::SafeStopRoutine(this, respawnRoutine_);
  respawnRoutine_ = {};
  updateAction_ = ActionExtensions::EmptyAction();
  isSuccess_ = true;
  SetActive(result, true);
  GameData& data = GameDataManager::GameData();
  // The cleared number is kept before the stage is raised, because the report and the skin
  // progress refer to the stage just played while the saved data must name the next.
  const int cleared = data.stage;
  Log::Debug("stage " + std::to_string(cleared) + " cleared");
  SendProgression(ProgressionStatus::Complete, cleared);
  // The last stage repeats rather than overflowing.
  if (data.stage < MaxStage) data.stage += 1;

  std::vector<std::shared_ptr<const AvatarData>> stageSkins;
  if (SpreadsheetDataManager* sheets = SpreadsheetDataManager::Instance())
    for (auto& r : sheets->GetBaseDataList<AvatarData>(Const::AvatarDataSheet))
      if (r->AcquisitionCondition() == AcquisitionCondition::Stage) stageSkins.push_back(r);
  // Finds the first stage skin not yet passed, which relies on the rows being in rising order of
  // value. With values 3, 7 and 12 and stage 5 cleared, the target is 7 and the progress runs from
  // 3.
  auto target = std::find_if(stageSkins.begin(), stageSkins.end(), [&](const auto& r) { return r->value >= cleared; });
  if (target == stageSkins.end()) {
    if (Button* b = nextStageButton.Get()) b->gameObject()->SetActive(true);
  } else {
    std::shared_ptr<const AvatarData> skin = *target;
    const int prev = target == stageSkins.begin() ? 0 : (*(target - 1))->value;
    TimedCallExtensions::CallWaitForSeconds(this, skinProgressDelay, [this, skin, prev, cleared] {
      auto done = [this, skin] {
        // The stage has already been raised, so a strict comparison is right: clearing stage 7
        // makes it 8 and earns the skin with value 7, while clearing 5 makes it 6 and does not.
        const bool earned = skin->AcquisitionCondition() == AcquisitionCondition::Stage &&
                            skin->value < GameDataManager::GameData().stage;
        Button* b = earned ? getRewardSkinButton.Get() : nextStageButton.Get();
        if (b) b->gameObject()->SetActive(true);
        if (earned) PlayUnlockFeedback();
      };
      // Without a progress display the ending is run directly; otherwise neither the reward nor
      // the next-stage button would appear and the player would be stuck on the panel.
      if (SkinProgress* p = skinProgress.Get())
        p->Show(prev, cleared, *skin, done);
      else
        done();
    });
    // The skin is granted now and not after the progress display, so a save made during the delay
    // already contains it.
    if (skin->CheckGetAvatar(data)) {
      data.AddSkin(skin->id);
      data.ChangeSkin(skin->id);
    }
  }

  SetActive(drawArea, false);
  if (Stage* s = stage_.Get()) s->Goal();
  if (Cat* c = cat_.Get()) c->Goal();
  if (StageProgress* p = stageProgress.Get()) {
    p->ImmediateGoal();
    p->SetEnabled(false);
  }
  ResetTime();
}

void GameManager::Respawn() {
  Cat* c = cat_.Get();
  Stage* s = stage_.Get();
  // The vehicle's root is placed before its own Respawn runs, so that it restarts from the new
  // position.
  if (c && s) c->transform()->SetPositionAndRotation(s->GetRespawnPosition(c, false), Quaternion::identity());
  if (c) c->Respawn();
  PlayFeedback::SE("Se/Respawn");
  DestroyStrokeLine();
  if (s) s->Respawn();
  ResetTime();
}

void GameManager::Fail() {
  // With the empty action, drawing and the checks for fall and goal stop at once. No return to
  // play is scheduled here, unlike in the Respawn state.
  updateAction_ = ActionExtensions::EmptyAction();
  PlayFeedback::StopLoop(DrawLoop);
  PlayFeedback::SE("Se/Fall");
  PlayFeedback::Vibrate(VibrationType::DoubleStrong);
  SetActive(drawArea, false);
  if (Cat* c = cat_.Get()) c->Goal();
  ResetTime();
  SendProgression(ProgressionStatus::Fail, GameDataManager::GameData().stage);
}

// ---------------------------------------------------------------- controls

void GameManager::OnPlay() {
  ChangeState(GameState::InGame);
  SendProgression(ProgressionStatus::Start, GameDataManager::GameData().stage);
}

void GameManager::OnReset() {
  if (TransitionManager* t = TransitionManager::Instance()) t->LoadScene(GameScenes::Main);
}

void GameManager::SaveClearedStage() {
  // Pausing, losing focus and quitting can follow one another for a single exit, so the flag
  // limits this to one save per scene. Without a cleared stage there is no new progress to write.
  if (!isSuccess_ || isClearSaved_) return;
  isClearSaved_ = true;
  GameDataManager::SaveGameData();
}

void GameManager::OnApplicationQuit() { SaveClearedStage(); }

void GameManager::OnDestroy() {
  // The sound manager outlives Main: a reload mid-stroke must not leave the scratch looping.
  PlayFeedback::StopLoop(DrawLoop);
  SingletonBehaviour<GameManager>::OnDestroy();
}

void GameManager::PlayUnlockFeedback() {
  PlayFeedback::SE("Se/SkinUnlock");
  PlayFeedback::Voice("Voice/MeowSkin");
  PlayFeedback::Vibrate(VibrationType::Triple);
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) SaveClearedStage();
}

void GameManager::OnApplicationFocus(bool focused) {
  if (!focused) SaveClearedStage();
}

void GameManager::OnNextStage() {
  // Saved before the scene is reloaded, so the raised stage number is stored before the next play
  // begins.
  if (isSuccess_) GameDataManager::SaveGameData();
  if (TransitionManager* t = TransitionManager::Instance()) t->LoadScene(GameScenes::Main);
  if (AdManager* a = AdManager::Instance()) a->ShowInterstitial();
}

// Treats the current stage as cleared from any state in which play could run: it stops what is
// under way, puts the vehicle past the goal and calls Goal directly. It does nothing during
// loading or after a goal, so one stage cannot be skipped twice.
void GameManager::OnSkipStage() {
  if (isGoaled_ || gameState_ == GameState::None || gameState_ == GameState::Loading) return;
  // A skip from the title starts play first, so the prompt goes and the
  // start event precedes the complete event.
  if (gameState_ == GameState::Title) OnPlay();
  if (gameState_ == GameState::Respawn) {
    // Goal would cancel the pending respawn as well, but the vehicle is moved before that, so the
    // timer is stopped first.
    TimedCallExtensions::SafeStopRoutine(this, respawnRoutine_);
    respawnRoutine_ = {};
  }
  Cat* c = cat_.Get();
  Stage* s = stage_.Get();
  // The vehicle is moved whole: a path move left running would go on from
  // wherever it was, on a vehicle placed somewhere else.
  if (c) c->EndDrawMove();
  DestroyStrokeLine();
  isTapping_ = isDraw_ = false;
  if (c && s) {
    const Vector3 goal = s->GoalPosition();
    // Four units to the right of the goal: a goal at x = 50 puts the vehicle at 54. Reset follows
    // the placement so that the segments gather at the new root.
    c->transform()->SetPositionAndRotation(Vector3(goal.x + 4.0f, goal.y, 0.0f), Quaternion::identity());
  }
  if (c) c->Reset();
  if (s) s->Respawn();
  Goal();
}

void GameManager::OnTransitionToSkinList() {
  SkinListDialogManager::ShowDialog(ActionExtensions::EmptyAction());
}
