/*
 * Splits a sequence sound into a clip, which holds the loaded setting, and a behaviour, which does
 * the playing.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/anim/SequenceClip.h"

// Plays one sound effect when the sequence reaches the clip.
class PlaySESequenceBehaviour : public SequenceBehaviour {
 public:
  std::string playSEFilename;
  const std::string& PlaySEFilename() const { return playSEFilename; }
  void SetPlaySEFilename(const std::string& f) { playSEFilename = f; }
  void OnBehaviourPlay(const SequenceFrameInfo& info) override;
};

class PlaySESequenceClip : public SequenceClip {
 public:
  // Copied into each behaviour by CreateBehaviour, which passes ownership of the new object to the
  // caller.
  std::string playSEFilename;
  std::unique_ptr<SequenceBehaviour> CreateBehaviour(SequencePlayer& player) const override;

  template <class F>
  static void Fields(F& f) {
    f.Add("playSEFilename", &PlaySESequenceClip::playSEFilename);
  }
};
