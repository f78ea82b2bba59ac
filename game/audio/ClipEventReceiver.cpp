#include "game/audio/ClipEventReceiver.h"

#include <stdexcept>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/Animator.h"
#include "game/audio/SoundManager.h"
#include "game/audio/VibrationManager.h"
#include "game/toolkit/ArrayExtensions.h"
#include "game/toolkit/PlatformRandom.h"

namespace {
std::string PathOf(GameObject* go) {
  std::string path;
  for (Transform* t = go->transform(); t; t = t->parent())
    path = t->gameObject()->name() + (path.empty() ? "" : "/" + path);
  return path;
}
}  // namespace

const std::string& ClipEventReceiver::FilenameArray::GetRandom() const {
  return ArrayExtensions::RandomChoose(stringArray);
}

void ClipEventReceiver::Awake() {
  randomIntHash_ = Animator::StringToHash("RandomInt");
  animator_ = GetComponent<Animator>();
}

void ClipEventReceiver::OnEvent1() {
  try {
    onEvent1.Invoke();
  } catch (const std::out_of_range& e) {
    throw std::runtime_error(PathOf(gameObject()) + " " + e.what());
  }
}

void ClipEventReceiver::OnEventArray(int index) {
  if (index < 0 || static_cast<size_t>(index) >= eventArray.size())
    throw std::out_of_range("OnEventArray: no event " + std::to_string(index));
  eventArray[static_cast<size_t>(index)].Invoke();
}

void ClipEventReceiver::OnRandomInt() {
  if (animator_) animator_->SetInteger(randomIntHash_, PlatformRandom::Range(randomIntMin, randomIntMax));
}

void ClipEventReceiver::OnPlaySE(const std::string& filename) { SoundManager::Instance()->PlaySE(filename, 0, 1.0f, 1.0f); }
void ClipEventReceiver::OnPlaySEMaxCount(const AnimationEvent& e) {
  SoundManager::Instance()->PlaySE(e.stringParameter, e.intParameter);
}
void ClipEventReceiver::OnPlaySEVolume(const AnimationEvent& e) {
  SoundManager::Instance()->PlaySE(e.stringParameter, 0, e.floatParameter);
}
void ClipEventReceiver::OnPlayRandomSE(int index) {
  if (index < 0) throw std::out_of_range("OnPlayRandomSE: negative index");
  if (static_cast<size_t>(index) < randomPlaySEFilenames.size())
    SoundManager::Instance()->PlaySE(randomPlaySEFilenames[static_cast<size_t>(index)].GetRandom());
}

void ClipEventReceiver::OnPlayVoice(const std::string& filename) {
  SoundManager::Instance()->PlayVoice(filename, 0, 1.0f, 1.0f);
}
void ClipEventReceiver::OnPlayVoiceMaxCount(const AnimationEvent& e) {
  SoundManager::Instance()->PlayVoice(e.stringParameter, e.intParameter);
}
void ClipEventReceiver::OnPlayVoiceVolume(const AnimationEvent& e) {
  SoundManager::Instance()->PlayVoice(e.stringParameter, 0, e.floatParameter);
}
void ClipEventReceiver::OnPlayRandomVoice(int index) {
  if (index < 0) throw std::out_of_range("OnPlayRandomVoice: negative index");
  if (static_cast<size_t>(index) < randomPlayVoiceFilenames.size())
    SoundManager::Instance()->PlayVoice(randomPlayVoiceFilenames[static_cast<size_t>(index)].GetRandom());
}

void ClipEventReceiver::OnPlayVibrationOnce() { VibrationManager::Instance()->PlayVibrationOnce(); }
void ClipEventReceiver::OnPlayVibrationOnceStrong() { VibrationManager::Instance()->PlayVibrationOnceStrong(); }
void ClipEventReceiver::OnPlayVibrationOnceWeak() { VibrationManager::Instance()->PlayVibrationOnceWeak(); }
void ClipEventReceiver::OnPlayVibrationDoubleStrong() { VibrationManager::Instance()->PlayVibrationDoubleStrong(); }
void ClipEventReceiver::OnPlayVibrationDoubleWeak() { VibrationManager::Instance()->PlayVibrationDoubleWeak(); }
void ClipEventReceiver::OnPlayVibrationTriple() { VibrationManager::Instance()->PlayVibrationTriple(); }

void ClipEventReceiver::DestroyObject() { Object::Destroy(gameObject()); }
void ClipEventReceiver::DisableObject() { gameObject()->SetActive(false); }

void ClipEventReceiver::RegisterEventMethods() {
  AnimationEventMethods::Add("OnPlaySEMaxCount", &ClipEventReceiver::OnPlaySEMaxCount);
  AnimationEventMethods::Add("OnPlaySEVolume", &ClipEventReceiver::OnPlaySEVolume);
  AnimationEventMethods::Add("OnPlayVoiceMaxCount", &ClipEventReceiver::OnPlayVoiceMaxCount);
  AnimationEventMethods::Add("OnPlayVoiceVolume", &ClipEventReceiver::OnPlayVoiceVolume);
}
