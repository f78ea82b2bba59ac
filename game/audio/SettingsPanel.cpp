#include "game/audio/SettingsPanel.h"

#include "engine/input/Input.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"

void SettingsPanel::Start() {
  if (Toggle* t = bgmToggle.Get())
    t->onValueChanged().AddListener([](bool on) { SoundManager::Instance()->SaveEnabledBGM(on); });
  if (Toggle* t = seToggle.Get())
    t->onValueChanged().AddListener([](bool on) { SoundManager::Instance()->SaveEnabledSE(on); });
  if (Toggle* t = voiceToggle.Get())
    t->onValueChanged().AddListener([](bool on) { SoundManager::Instance()->SaveEnabledVoice(on); });
  if (Toggle* t = vibrationToggle.Get())
    t->onValueChanged().AddListener([](bool on) { VibrationManager::Instance()->SaveEnable(on); });
  if (Slider* s = bgmSlider.Get())
    s->onValueChanged().AddListener([](float v) { SoundManager::Instance()->SaveVolumeBGM(v); });
  if (Slider* s = seSlider.Get())
    s->onValueChanged().AddListener([](float v) { SoundManager::Instance()->SaveVolumeSE(v); });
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
  if (GameObject* p = panel.Get()) p->SetActive(true);
  Refresh();
  if (auto* sm = SoundManager::Instance()) sm->PlaySE("Se/DialogOpen");
}

void SettingsPanel::Close() {
  GameObject* p = panel.Get();
  if (!p || !p->activeSelf()) return;
  p->SetActive(false);
  if (auto* sm = SoundManager::Instance()) sm->PlaySE("Se/DialogClose");
}

bool SettingsPanel::isOpen() const {
  GameObject* p = panel.Get();
  return p && p->activeSelf();
}

void SettingsPanel::Update() {
  if (isOpen() && Input::GetKeyDown(KeyCode::Escape)) Close();
}

void SettingsPanel::LateUpdate() {
  GameObject* button = openButton.Get();
  GameObject* with = visibleWith.Get();
  if (!button || !with) return;
  const bool show = with->activeInHierarchy() && !isOpen();
  if (button->activeSelf() != show) button->SetActive(show);
}
