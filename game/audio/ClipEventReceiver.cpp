/*
 * Turns calls from animation keyframes into scene events, an Animator parameter change, sounds,
 * voices, vibrations or the end of the object. Awake prepares the Animator lookup that OnRandomInt
 * relies on; the other handlers keep no state and fetch their manager at the moment of the call.
 * Handlers that need more than one value read it from the AnimationEvent record and are registered
 * by name separately.
 */
#include "game/audio/ClipEventReceiver.h"

#include <stdexcept>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/Animator.h"
#include "game/audio/RequiredManagers.h"
#include "game/audio/VibrationManager.h"
#include "game/toolkit/ArrayExtensions.h"
#include "game/toolkit/PlatformRandom.h"

namespace {
// Walks from the object up to its root, putting each parent's name in front, which gives a path
// such as Root/Panel/Icon for error messages.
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
  // Hashed once here so that OnRandomInt need not hash the name on each keyframe.
  randomIntHash_ = Animator::StringToHash("RandomInt");
  animator_ = GetComponent<Animator>();
}

void ClipEventReceiver::OnEvent1() {
  // Only out_of_range is caught: it is rethrown as a runtime_error that starts with this object's
  // path, so the message tells which object in the scene held the bad event. Other exceptions pass
  // unchanged.
  try {
    onEvent1.Invoke();
  } catch (const std::out_of_range& e) {
    throw std::runtime_error(PathOf(gameObject()) + " " + e.what());
  }
}

void ClipEventReceiver::OnEventArray(int index) {
  // Negative values are tested before the cast to an unsigned type. With three events, 0 to 2 are
  // valid, and 3 or -1 throws with the index in the message.
  if (index < 0 || static_cast<size_t>(index) >= eventArray.size())
    throw std::out_of_range("OnEventArray: no event " + std::to_string(index));
  eventArray[static_cast<size_t>(index)].Invoke();
}

void ClipEventReceiver::OnRandomInt() {
  // An object without an Animator ignores the keyframe.
  if (animator_) animator_->SetInteger(randomIntHash_, PlatformRandom::Range(randomIntMin, randomIntMax));
}

void ClipEventReceiver::OnPlaySE(const std::string& filename) { RequireSoundManager().PlaySE(filename, 0, 1.0f, 1.0f); }
void ClipEventReceiver::OnPlaySEMaxCount(const AnimationEvent& e) {
  // The record's integer is the count argument; volume is left to PlaySE's default.
  RequireSoundManager().PlaySE(e.stringParameter, e.intParameter);
}
void ClipEventReceiver::OnPlaySEVolume(const AnimationEvent& e) {
  // The record's float goes in the third argument, with 0 as the count, the same count OnPlaySE
  // passes.
  RequireSoundManager().PlaySE(e.stringParameter, 0, e.floatParameter);
}
void ClipEventReceiver::OnPlayRandomSE(int index) {
  // The two ends differ: a negative index throws, while one past the last set plays nothing. With
  // two sets, 2 is silent and -1 throws.
  if (index < 0) throw std::out_of_range("OnPlayRandomSE: negative index");
  if (static_cast<size_t>(index) < randomPlaySEFilenames.size())
    RequireSoundManager().PlaySE(randomPlaySEFilenames[static_cast<size_t>(index)].GetRandom());
}

void ClipEventReceiver::OnPlayVoice(const std::string& filename) {
  RequireSoundManager().PlayVoice(filename, 0, 1.0f, 1.0f);
}
void ClipEventReceiver::OnPlayVoiceMaxCount(const AnimationEvent& e) {
  RequireSoundManager().PlayVoice(e.stringParameter, e.intParameter);
}
void ClipEventReceiver::OnPlayVoiceVolume(const AnimationEvent& e) {
  RequireSoundManager().PlayVoice(e.stringParameter, 0, e.floatParameter);
}
void ClipEventReceiver::OnPlayRandomVoice(int index) {
  // Same rule as OnPlayRandomSE: negative throws, too large is silent.
  if (index < 0) throw std::out_of_range("OnPlayRandomVoice: negative index");
  if (static_cast<size_t>(index) < randomPlayVoiceFilenames.size())
    RequireSoundManager().PlayVoice(randomPlayVoiceFilenames[static_cast<size_t>(index)].GetRandom());
}

void ClipEventReceiver::OnPlayVibrationOnce() { RequireVibrationManager().PlayVibrationOnce(); }
void ClipEventReceiver::OnPlayVibrationOnceStrong() { RequireVibrationManager().PlayVibrationOnceStrong(); }
void ClipEventReceiver::OnPlayVibrationOnceWeak() { RequireVibrationManager().PlayVibrationOnceWeak(); }
void ClipEventReceiver::OnPlayVibrationDoubleStrong() { RequireVibrationManager().PlayVibrationDoubleStrong(); }
void ClipEventReceiver::OnPlayVibrationDoubleWeak() { RequireVibrationManager().PlayVibrationDoubleWeak(); }
void ClipEventReceiver::OnPlayVibrationTriple() { RequireVibrationManager().PlayVibrationTriple(); }

// Acts on the whole game object, so its other components go with it.
void ClipEventReceiver::DestroyObject() { Object::Destroy(gameObject()); }
void ClipEventReceiver::DisableObject() { gameObject()->SetActive(false); }

void ClipEventReceiver::RegisterEventMethods() {
  // These names must match the function names stored in the animation events. The four methods
  // here take the whole record and are not among those listed in Fields.
  AnimationEventMethods::Add("OnPlaySEMaxCount", &ClipEventReceiver::OnPlaySEMaxCount);
  AnimationEventMethods::Add("OnPlaySEVolume", &ClipEventReceiver::OnPlaySEVolume);
  AnimationEventMethods::Add("OnPlayVoiceMaxCount", &ClipEventReceiver::OnPlayVoiceMaxCount);
  AnimationEventMethods::Add("OnPlayVoiceVolume", &ClipEventReceiver::OnPlayVoiceVolume);
}
