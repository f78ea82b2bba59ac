#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

enum class SequencePlayState { Stopped, Paused, Playing };
enum class SequenceWrapMode { Hold, Loop, None };
enum class SequenceUpdateMode { GameTime, UnscaledGameTime, Manual };
ENUM_NAMES(SequenceWrapMode, {SequenceWrapMode::Hold, "Hold"}, {SequenceWrapMode::Loop, "Loop"},
           {SequenceWrapMode::None, "None"});
ENUM_NAMES(SequenceUpdateMode, {SequenceUpdateMode::GameTime, "GameTime"},
           {SequenceUpdateMode::UnscaledGameTime, "UnscaledGameTime"}, {SequenceUpdateMode::Manual, "Manual"});

// A track name and the object (or component) it acts on, set in scene data:
//   {"track": "Door", "target": {"ref": "Stage/Door"}}
struct SequenceBinding {
  std::string track;
  Ref<Object> target;
  template <class F>
  static void Fields(F& f) {
    f.Add("track", &SequenceBinding::track);
    f.Add("target", &SequenceBinding::target);
  }
};

// One output of the played sequence: the track's name and the track itself,
// the key SetGenericBinding takes.
struct SequenceOutput {
  std::string streamName;
  const SequenceTrack* sourceObject = nullptr;
};

// Plays a Sequence on the scene: advanced once a frame by the
// AnimationSystem after the animators, by scaled time (GameTime), unscaled
// time, or only when told (Manual: SetTime, then Evaluate).
//
// Play builds the graph (a behaviour per custom clip, OnGraphStart) and
// evaluates the start time at once. Each evaluation walks the tracks in
// document order. Signal markers fire once as time passes them, and those
// at the start time fire when play starts or loops. A custom clip shorter
// than a frame that time jumps over still plays and pauses. At the end:
// Hold keeps the last time, Loop starts over, None stops. Stop pauses the
// playing clips, ends the graph (OnGraphStop), applies the activation
// tracks' post-playback states and rewinds to initialTime. Disabling the
// component stops it; enabling it plays when playOnAwake is set.
class SequencePlayer : public Behaviour {
 public:
  const std::shared_ptr<Sequence>& sequence() const { return sequence_; }
  void SetSequence(std::shared_ptr<Sequence> s);  // stops what was playing
  bool playOnAwake = true;
  SequenceWrapMode wrapMode = SequenceWrapMode::Hold;
  SequenceUpdateMode timeUpdateMode = SequenceUpdateMode::GameTime;
  double initialTime = 0.0;
  std::vector<SequenceBinding> bindings;

  void Play();
  void Pause();
  void Resume();
  void Stop();
  // Applies the current time without advancing it (Manual mode, or after SetTime).
  void Evaluate();
  double time() const { return time_; }
  void SetTime(double t);
  double duration() const { return sequence_ ? sequence_->duration : 0.0; }
  SequencePlayState state() const { return state_; }

  std::vector<SequenceOutput> outputs() const;
  // Binds a track to an object or component for this player; it wins over
  // the bindings list. Null clears the override.
  void SetGenericBinding(const SequenceTrack* track, Object* target);
  Object* GetGenericBinding(const SequenceTrack* track) const;

  // Called with the player after it starts, pauses, or stops.
  std::vector<std::function<void(SequencePlayer&)>> played, paused, stopped;

  // Advances by deltaTime seconds of sequence time; the AnimationSystem calls this.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Fields(F& f) {
    f.Property("sequence", &SequencePlayer::sequence, &SequencePlayer::SetSequence);
    f.Add("playOnAwake", &SequencePlayer::playOnAwake);
    f.Add("wrapMode", &SequencePlayer::wrapMode);
    f.Add("timeUpdateMode", &SequencePlayer::timeUpdateMode);
    f.Add("initialTime", &SequencePlayer::initialTime);
    f.Add("bindings", &SequencePlayer::bindings);
    f.Method("Play", &SequencePlayer::Play);
    f.Method("Pause", &SequencePlayer::Pause);
    f.Method("Resume", &SequencePlayer::Resume);
    f.Method("Stop", &SequencePlayer::Stop);
  }

 private:
  struct ClipRun {
    std::unique_ptr<SequenceBehaviour> behaviour;
    bool playing = false;
  };
  struct TrackRun {
    std::vector<ClipRun> clips;
    AnimationBindings animation;
    ObjectId animationTarget;  // what `animation` was bound to
    bool hadObject = false;    // activation tracks: the bound object's state before play
    bool wasActive = false;
  };

  GameObject* BoundObject(const SequenceTrack& track) const;
  void BuildGraph();
  // Evaluates time moving from prev to now; fresh: markers at prev fire too.
  // False when a callback ended the graph (stop, disable, new sequence).
  bool EvaluateRange(double prev, double now, bool fresh);
  bool EvaluateTrack(size_t index, double prev, double now, bool fresh);
  bool PauseAllClips();
  bool Alive(uint64_t epoch) const { return epoch_ == epoch && !IsDestroyed(); }
  void Notify(std::vector<std::function<void(SequencePlayer&)>>& list);

  std::shared_ptr<Sequence> sequence_;
  std::shared_ptr<Sequence> graphSequence_;  // the one the graph was built from, held while it lives
  std::unordered_map<std::string, Ref<Object>> overrides_;
  std::vector<TrackRun> tracks_;
  SequencePlayState state_ = SequencePlayState::Stopped;
  double time_ = 0.0;
  double evaluatedTime_ = 0.0;
  uint64_t epoch_ = 0;  // bumped whenever the graph ends: a running evaluation stops
  bool evaluating_ = false;
};
