/*
 * Declares the component that animation keyframes call by method name, together with the data
 * those calls choose from. Fields exposes the public settings and the handlers with plain
 * arguments, while RegisterEventMethods covers the handlers that take a whole AnimationEvent.
 * Index arguments select an entry of the matching vector, so reordering a vector changes what
 * existing keyframes trigger. The Animator pointer and parameter hash are private and filled in by
 * Awake, not loaded.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/core/Component.h"
#include "engine/core/SceneEvent.h"

// A forward declaration is enough, since the header only holds a pointer.
class Animator;

// Targets of animation keyframes: scene events, a random state-machine
// parameter, sounds, voices and vibrations, and removing the object.
class ClipEventReceiver : public Behaviour {
 public:
  // One set of addresses to pick from at random.
  struct FilenameArray {
    std::vector<std::string> stringArray;
    // Returns a reference rather than a copy, so use it before stringArray changes.
    const std::string& GetRandom() const;
    template <class F>
    static void Fields(F& f) {
      f.Add("stringArray", &FilenameArray::stringArray);
    }
  };

  // Bounds for OnRandomInt. With a maximum of 3, the highest value the parameter can get is 2.
  int randomIntMin = 0;
  int randomIntMax = 0;  // excluded
  // The keyframe's index picks a set and the random choice is made within it, so one clip can use,
  // say, set 0 for steps and set 1 for landings.
  std::vector<FilenameArray> randomPlaySEFilenames;
  std::vector<FilenameArray> randomPlayVoiceFilenames;
  // Failures are reported differently: OnEvent1 adds the object's path to an out_of_range error,
  // and the other three let it through as it is.
  SceneEvent<> onEvent1, onEvent2, onEvent3, onEvent4;
  std::vector<SceneEvent<>> eventArray;

  void Awake() override;

  void OnEvent1();
  void OnEvent2() { onEvent2.Invoke(); }
  void OnEvent3() { onEvent3.Invoke(); }
  void OnEvent4() { onEvent4.Invoke(); }
  // Throws out_of_range when the index has no event, unlike the random sound handlers, which
  // ignore an index past the end.
  void OnEventArray(int index);
  void OnRandomInt();
  void OnPlaySE(const std::string& filename);
  void OnPlaySEMaxCount(const AnimationEvent& e);
  void OnPlaySEVolume(const AnimationEvent& e);
  void OnPlayRandomSE(int index);
  void OnPlayVoice(const std::string& filename);
  void OnPlayVoiceMaxCount(const AnimationEvent& e);
  void OnPlayVoiceVolume(const AnimationEvent& e);
  void OnPlayRandomVoice(int index);
  void OnPlayVibrationOnce();
  void OnPlayVibrationOnceStrong();
  void OnPlayVibrationOnceWeak();
  void OnPlayVibrationDoubleStrong();
  void OnPlayVibrationDoubleWeak();
  void OnPlayVibrationTriple();
  void DestroyObject();
  // Switches the object off but keeps it, so it can be activated again; DestroyObject removes it.
  void DisableObject();

  // The record-taking methods, for the animation event table.
  static void RegisterEventMethods();

  template <class F>
  static void Fields(F& f) {
    f.Add("randomIntMin", &ClipEventReceiver::randomIntMin);
    f.Add("randomIntMax", &ClipEventReceiver::randomIntMax);
    f.Add("randomPlaySEFilenames", &ClipEventReceiver::randomPlaySEFilenames);
    f.Add("randomPlayVoiceFilenames", &ClipEventReceiver::randomPlayVoiceFilenames);
    f.Add("onEvent1", &ClipEventReceiver::onEvent1);
    f.Add("onEvent2", &ClipEventReceiver::onEvent2);
    f.Add("onEvent3", &ClipEventReceiver::onEvent3);
    f.Add("onEvent4", &ClipEventReceiver::onEvent4);
    f.Add("eventArray", &ClipEventReceiver::eventArray);
    // The string is the name by which a handler is found, so renaming one here breaks keyframes
    // and scene events that refer to the old name.
    f.Method("OnEvent1", &ClipEventReceiver::OnEvent1);
    f.Method("OnEvent2", &ClipEventReceiver::OnEvent2);
    f.Method("OnEvent3", &ClipEventReceiver::OnEvent3);
    f.Method("OnEvent4", &ClipEventReceiver::OnEvent4);
    f.Method("OnEventArray", &ClipEventReceiver::OnEventArray);
    f.Method("OnRandomInt", &ClipEventReceiver::OnRandomInt);
    f.Method("OnPlaySE", &ClipEventReceiver::OnPlaySE);
    f.Method("OnPlayRandomSE", &ClipEventReceiver::OnPlayRandomSE);
    f.Method("OnPlayVoice", &ClipEventReceiver::OnPlayVoice);
    f.Method("OnPlayRandomVoice", &ClipEventReceiver::OnPlayRandomVoice);
    f.Method("OnPlayVibrationOnce", &ClipEventReceiver::OnPlayVibrationOnce);
    f.Method("OnPlayVibrationOnceStrong", &ClipEventReceiver::OnPlayVibrationOnceStrong);
    f.Method("OnPlayVibrationOnceWeak", &ClipEventReceiver::OnPlayVibrationOnceWeak);
    f.Method("OnPlayVibrationDoubleStrong", &ClipEventReceiver::OnPlayVibrationDoubleStrong);
    f.Method("OnPlayVibrationDoubleWeak", &ClipEventReceiver::OnPlayVibrationDoubleWeak);
    f.Method("OnPlayVibrationTriple", &ClipEventReceiver::OnPlayVibrationTriple);
    f.Method("DestroyObject", &ClipEventReceiver::DestroyObject);
    f.Method("DisableObject", &ClipEventReceiver::DisableObject);
  }

 private:
  // Borrowed from the same object and never deleted here. It stays null before Awake or when there
  // is no Animator, and OnRandomInt then does nothing.
  Animator* animator_ = nullptr;
  int randomIntHash_ = 0;
};
