/*
 * Runs the settings dialog from queueing to unloading. ShowDialog queues a callback that loads the
 * scene, Awake registers Hide as the back action, and Start fills the controls before wiring them
 * to the managers. Toggles save directly, while sliders park their value in pendingBGM_ and
 * pendingSE_ until SavePendingVolumes stores it. Closing goes from OnHide through the back stack
 * to Hide, then OnHided, which unloads the scene a frame later.
 */
#include "game/audio/SettingsDialogManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/audio/PlayFeedback.h"
#include "game/audio/RequiredManagers.h"
#include "game/shell/BackButtonManager.h"
#include "game/shell/DialogManager.h"
#include "game/shell/GameScenes.h"
#include "game/shell/TransitionManager.h"
#include "game/toolkit/TimedCallExtensions.h"

void SettingsDialogManager::ShowDialog() {
  // Checked before queueing, so a build without the scene leaves no entry in the dialog queue.
  if (!SceneManager::IsInBuild(SceneName(GameScenes::SettingsDialog))) {
    Log::Warning("the settings dialog is not in this build");
    return;
  }
  DialogManager::ShowDialog(
      [] {
        if (TransitionManager* t = TransitionManager::Instance())
          t->LoadSceneAdditive(GameScenes::SettingsDialog, SceneType::Default);
      },
      DialogCategory::Other);
}

void SettingsDialogManager::Awake() {
  DialogManagerParent::Awake();
  PlayFeedback::SE("Se/DialogOpen");
  if (BackButtonManager* b = BackButtonManager::Instance()) {
    // The back stack may keep the action longer than this object lives, so it holds a Ref and
    // tests it before calling Hide.
    Ref<SettingsDialogManager> self = this;
    b->SetAction(
        [self] {
          if (self) self->Hide();
        },
        static_cast<const DialogManagerParent*>(this));
  }
}

void SettingsDialogManager::Start() {
  // Shown first, then listened to, so showing the settings saves nothing.
  Refresh();
  if (Toggle* t = bgmToggle.Get())
    t->onValueChanged().AddListener([](bool on) { RequireSoundManager().SaveEnabledBGM(on); });
  if (Toggle* t = seToggle.Get())
    t->onValueChanged().AddListener([](bool on) { RequireSoundManager().SaveEnabledSE(on); });
  if (Toggle* t = voiceToggle.Get())
    t->onValueChanged().AddListener([](bool on) { RequireSoundManager().SaveEnabledVoice(on); });
  if (Toggle* t = vibrationToggle.Get())
    t->onValueChanged().AddListener([](bool on) { RequireVibrationManager().SaveEnable(on); });
  // A drag changes the volume every frame; the store is written once, when
  // the pointer lets go (or at once for a change that is not a drag).
  if (Slider* s = bgmSlider.Get())
    s->onValueChanged().AddListener([this](float v) {
      RequireSoundManager().ChangeVolumeBGM(v);
      // Each drag step overwrites the last: 0.8, 0.6, 0.5 with the button held stores only 0.5.
      pendingBGM_ = v;
      SavePendingVolumes();
    });
  if (Slider* s = seSlider.Get())
    s->onValueChanged().AddListener([this](float v) {
      RequireSoundManager().ChangeVolumeSE(v);
      pendingSE_ = v;
      SavePendingVolumes();
    });
}

// Letting go of the pointer need not change a slider's value, so no listener may fire then; this
// poll catches the release.
void SettingsDialogManager::Update() { SavePendingVolumes(); }

void SettingsDialogManager::OnDestroy() {
  // Forced, because no later Update would store a drag still in progress.
  SavePendingVolumes(true);
  DialogManagerParent::OnDestroy();
}

void SettingsDialogManager::SavePendingVolumes(bool evenWhileHeld) {
  if (!evenWhileHeld && Input::GetMouseButton(0)) return;
  if (!pendingBGM_ && !pendingSE_) return;
  SoundManager* sm = SoundManager::ExistsInstance() ? SoundManager::Instance() : nullptr;
  // The optional is tested for presence, not value, so a volume of 0 is saved too. Without a
  // manager the pending values are dropped.
  if (sm && pendingBGM_) sm->SaveVolumeBGM(*pendingBGM_);
  if (sm && pendingSE_) sm->SaveVolumeSE(*pendingSE_);
  pendingBGM_.reset();
  pendingSE_.reset();
}

// Sets values without notifying, so it stays silent even once listeners are attached. Controls
// whose manager is absent keep their state.
void SettingsDialogManager::Refresh() {
  if (SoundManager::ExistsInstance()) {
    SoundManager* sm = SoundManager::Instance();
    if (Toggle* t = bgmToggle.Get()) t->SetIsOnWithoutNotify(sm->IsEnabled(SoundType::BGM));
    if (Toggle* t = seToggle.Get()) t->SetIsOnWithoutNotify(sm->IsEnabled(SoundType::SE));
    if (Toggle* t = voiceToggle.Get()) t->SetIsOnWithoutNotify(sm->IsEnabled(SoundType::Voice));
    if (Slider* s = bgmSlider.Get()) s->SetValueWithoutNotify(sm->GetVolume(SoundType::BGM));
    if (Slider* s = seSlider.Get()) s->SetValueWithoutNotify(sm->GetVolume(SoundType::SE));
  }
  if (VibrationManager::ExistsInstance())
    if (Toggle* t = vibrationToggle.Get()) t->SetIsOnWithoutNotify(VibrationManager::Instance()->IsEnable());
}

void SettingsDialogManager::Hide() {
  DialogManagerParent::Hide();
  PlayFeedback::SE("Se/DialogClose");
  OnHided();
}

void SettingsDialogManager::OnHide() {
  if (BackButtonManager* b = BackButtonManager::Instance()) b->PopAction();
}

void SettingsDialogManager::OnHided() {
  // The callback captures nothing, so it reads no member of the dialog being unloaded.
  TimedCallExtensions::CallWaitForOneFrame(this, [] {
    DialogManager::HideDialog();
    if (TransitionManager* t = TransitionManager::Instance()) t->UnloadScene(GameScenes::SettingsDialog);
  });
}
