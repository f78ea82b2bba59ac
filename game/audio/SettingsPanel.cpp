/*
 * Runs a settings panel that is switched on and off inside its scene. Open() shows it, refreshes
 * the controls and registers Hide() as a back action; Close() normally pops that action, so the OK
 * button and the back key end in the same Hide(). Changes to a control go straight to the
 * managers, while Refresh() carries values the other way.
 */
#include "game/audio/SettingsPanel.h"

#include "game/shell/BackButtonManager.h"
#include "game/audio/RequiredManagers.h"
#include "game/audio/VibrationManager.h"

// The listeners are already attached when Refresh() runs; its WithoutNotify setters keep that from
// saving the values just read.
void SettingsPanel::Start() {
  if (Toggle* t = bgmToggle.Get())
    t->onValueChanged().AddListener([](bool on) { RequireSoundManager().SaveEnabledBGM(on); });
  if (Toggle* t = seToggle.Get())
    t->onValueChanged().AddListener([](bool on) { RequireSoundManager().SaveEnabledSE(on); });
  if (Toggle* t = voiceToggle.Get())
    t->onValueChanged().AddListener([](bool on) { RequireSoundManager().SaveEnabledVoice(on); });
  if (Toggle* t = vibrationToggle.Get())
    t->onValueChanged().AddListener([](bool on) { RequireVibrationManager().SaveEnable(on); });
  if (Slider* s = bgmSlider.Get())
    s->onValueChanged().AddListener([](float v) { RequireSoundManager().SaveVolumeBGM(v); });
  if (Slider* s = seSlider.Get())
    s->onValueChanged().AddListener([](float v) { RequireSoundManager().SaveVolumeSE(v); });
  Refresh();
}

void SettingsPanel::Refresh() {
  if (auto* sm = SoundManager::Instance()) {
    if (Toggle* t = bgmToggle.Get()) t->SetIsOnWithoutNotify(sm->IsEnabled(SoundType::BGM));
    if (Toggle* t = seToggle.Get()) t->SetIsOnWithoutNotify(sm->IsEnabled(SoundType::SE));
    if (Toggle* t = voiceToggle.Get()) t->SetIsOnWithoutNotify(sm->IsEnabled(SoundType::Voice));
    if (Slider* s = bgmSlider.Get()) s->SetValueWithoutNotify(sm->GetVolume(SoundType::BGM));
    if (Slider* s = seSlider.Get()) s->SetValueWithoutNotify(sm->GetVolume(SoundType::SE));
  }
  if (auto* vm = VibrationManager::Instance())
    if (Toggle* t = vibrationToggle.Get()) t->SetIsOnWithoutNotify(vm->IsEnable());
}

void SettingsPanel::Open() {
  GameObject* p = panel.Get();
  // An already open panel stops here, so one opening registers one back action.
  if (!p || p->activeSelf()) return;
  p->SetActive(true);
  Refresh();
  // The back key closes the panel like the OK button; the action checks
  // the panel still exists, since Main may reload under it.
  if (BackButtonManager::ExistsInstance()) {
    Ref<SettingsPanel> self = this;
    BackButtonManager::Instance()->SetAction([self] {
      if (SettingsPanel* s = self.Get()) s->Hide();
    });
  }
  if (auto* sm = SoundManager::Instance()) sm->PlaySE("Se/DialogOpen");
}

void SettingsPanel::Close() {
  // Without this check a second Close() could pop an action that belongs to something else.
  if (!isOpen()) return;
  // Through the stack, so it stays in step with what is open.
  if (BackButtonManager::ExistsInstance() && BackButtonManager::Instance()->actionCount() > 0)
    BackButtonManager::Instance()->PopAction();
  else
    Hide();
}

void SettingsPanel::Hide() {
  GameObject* p = panel.Get();
  // A repeated call returns here, so the close sound plays once per closing.
  if (!p || !p->activeSelf()) return;
  p->SetActive(false);
  if (auto* sm = SoundManager::Instance()) sm->PlaySE("Se/DialogClose");
}

bool SettingsPanel::isOpen() const {
  GameObject* p = panel.Get();
  return p && p->activeSelf();
}


void SettingsPanel::LateUpdate() {
  GameObject* button = openButton.Get();
  GameObject* with = visibleWith.Get();
  // If either reference is missing the button keeps its state; otherwise it also gives way while
  // the panel is open.
  if (!button || !with) return;
  const bool show = with->activeInHierarchy() && !isOpen();
  if (button->activeSelf() != show) button->SetActive(show);
}
