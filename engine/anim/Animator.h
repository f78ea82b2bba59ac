#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

enum class AnimatorUpdateMode { Normal, UnscaledTime };
ENUM_NAMES(AnimatorUpdateMode, {AnimatorUpdateMode::Normal, "Normal"},
           {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"});

// Runs an AnimatorController on its object: one state per layer, advanced
// once a frame by the AnimationSystem after Update (and the frame's routines)
// and before LateUpdate, by the scaled frame time (Normal) or the unscaled
// one (UnscaledTime), times speed(). A disabled animator or one on an
// inactive object does not advance.
//
// Per frame and layer, in order: callbacks left over from Play; time
// advances; clip events passed over fire (current state, then the state
// being faded to); a finished transition ends; the first transition whose
// conditions hold starts (any-state transitions first, then the current
// state's, each in document order; none start while one is running); state
// update callbacks; then the pose of all layers is written.
//
// Cross-fades blend: over the transition's duration every animated value
// moves linearly from the source state's sample to the destination's. A value
// that only one of the two animates blends against the value it had when the
// transition began. A value no current state animates keeps what it was
// last given (no reset to defaults). Later layers mix over earlier ones by
// their weight.
//
// Events call the named method on the enabled components of this object,
// with the event's int (int and bool methods: non-zero is true), float or
// text, or the whole record (AnimationEventMethods). An event nobody takes is
// logged as an error.
//
// Play jumps at once: the new state's pose is written immediately; its enter
// callback (and the exit of what was left) runs in the next update. When the
// animator stops running (object deactivated or component disabled) its
// states and parameters return to the controller's defaults, unless
// keepAnimatorStateOnDisable is set.
class Animator : public Behaviour {
 public:
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
  void SetController(std::shared_ptr<AnimatorController> c);
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  bool keepAnimatorStateOnDisable = false;

  // Parameters, by name or id (StringToHash of the name). A missing name or
  // one of another type logs a warning and reads as 0 / false.
  void SetTrigger(const std::string& name);
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int id);
  void SetBool(const std::string& name, bool value);  // also sets or clears a trigger
  void SetBool(int id, bool value);
  void SetInteger(const std::string& name, int value);
  void SetInteger(int id, int value);
  void SetFloat(const std::string& name, float value);
  void SetFloat(int id, float value);
  bool GetBool(const std::string& name);  // also reads a trigger
  bool GetBool(int id);
  int GetInteger(const std::string& name);
  int GetInteger(int id);
  float GetFloat(const std::string& name);
  float GetFloat(int id);
  int parameterCount() const { return controller_ ? static_cast<int>(controller_->parameters.size()) : 0; }
  const std::vector<AnimatorControllerParameter>& parameters() const;

  // Jumps to a state (full-path or short-name id, or its name). Layer -1:
  // the first layer that has it. kKeepTime: from the start, or unchanged if
  // it is already the current state. An unknown state logs a warning and
  // changes nothing.
  void Play(const std::string& stateName);
  void Play(const std::string& stateName, int layer);
  void Play(const std::string& stateName, int layer, float normalizedTime);
  void Play(int stateHash);
  void Play(int stateHash, int layer);
  void Play(int stateHash, int layer, float normalizedTime);
  // Starts a transition of the given length in seconds to a state (a running
  // transition on that layer completes first).
  void CrossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float normalizedTimeOffset = 0.0f);
  void CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer = -1,
                            float normalizedTimeOffset = 0.0f);
  bool HasState(int layer, int stateHash);

  int layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(const std::string& name) const;
  float GetLayerWeight(int layer);
  void SetLayerWeight(int layer, float weight);  // the first layer stays at 1

  // The state a layer is in (during a transition: the one it leaves).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  // The state being faded to; all zero when not in a transition.
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
  bool IsInTransition(int layer);

  // This animator's instances of the controller's state behaviours.
  template <class T>
  T* GetBehaviour();
  template <class T>
  std::vector<T*> GetBehaviours();

  // Finds the animated objects and fields again (after children changed).
  void Rebind();
  // Advances by deltaTime seconds (before speed()); the AnimationSystem calls
  // this each frame with the time of updateMode.
  void Advance(float deltaTime);

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Fields(F& f) {
    f.Property("controller", &Animator::controller, &Animator::SetController);
    f.Property("updateMode", &Animator::updateMode, &Animator::SetUpdateMode);
    f.Property("speed", &Animator::speed, &Animator::SetSpeed);
    f.Add("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable);
    f.Method("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
    f.Method("ResetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger));
    f.Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
  }

 private:
  struct Param {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Slot {
    int state = -1;
    double time = 0.0;     // normalised
    bool fresh = true;     // not advanced yet: events at its start time still fire
    bool entered = false;  // enter callback delivered
  };
  struct Layer {
    Slot current, next;
    bool inTransition = false;
    double elapsed = 0.0, duration = 0.0;  // seconds
    float weight = 1.0f;
    std::vector<float> snapshot;  // values at the start of the transition
    std::vector<Slot> pendingExit;
    uint32_t generation = 0;  // bumped by Play: a running update of this layer stops
  };
  enum class Callback { Enter, Update, Exit };
  enum class Step { Go, LayerChanged, Abort };

  bool EnsureBuilt();
  void Build();
  void ResetState();
  void BindClips();
  int FindParam(int id, const std::string* name, std::initializer_list<AnimatorControllerParameterType> types);
  std::string Describe(int id, const std::string* name) const;
  bool ResolveState(int hash, int& layer, int& state, const char* what);
  void PlayAt(int hash, int layer, float normalizedTime, const std::string* name);
  void CrossFadeAt(int hash, float seconds, int layer, float offset, const std::string* name);
  void StartTransition(int layer, int dest, double seconds, double offset);
  void CompleteTransitionNow(int layer);
  double Rate(int layer, int state) const;
  AnimatorStateInfo InfoOf(int layer, const Slot& s) const;
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  const AnimatorStateTransition* FindTransition(int layer, double prev, double now) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);

  Step StepLayer(int layer, double dt);
  Step Notify(int layer, const Slot& s, Callback which);
  Step FireEvents(int layer, const Slot& s, double prev);
  Step Check(int layer, uint32_t generation) const;

  void ApplyPose();
  void SampleSlot(const Slot& s, int layer, std::vector<float>& out);

  std::shared_ptr<AnimatorController> controller_;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  float speed_ = 1.0f;

  const AnimatorController* built_ = nullptr;
  uint64_t epoch_ = 0;  // bumped on rebuild, reset and disable: a running update stops
  std::vector<Param> params_;
  std::vector<Layer> layers_;
  // [layer][state] -> this animator's behaviour instances
  std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> behaviours_;
  AnimationBindings bindings_;
  std::vector<float> pose_, sampleA_, sampleB_;
  std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> retired_;
  bool warnedNoController_ = false;
  bool advancing_ = false;
};

template <class T>
T* Animator::GetBehaviour() {
  EnsureBuilt();
  for (auto& layer : behaviours_)
    for (auto& state : layer)
      for (auto& b : state)
        if (auto* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Animator::GetBehaviours() {
  EnsureBuilt();
  std::vector<T*> out;
  for (auto& layer : behaviours_)
    for (auto& state : layer)
      for (auto& b : state)
        if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
  return out;
}
