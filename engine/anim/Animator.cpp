/*
 * Runs one state machine per controller layer and writes the blended result to the object's bound
 * channels. Advance steps the layers in order, delivering callbacks, moving time, firing events
 * and taking transitions, and then ApplyPose samples and mixes the clips. Play and CrossFade
 * change a layer and the pose at once but leave their Enter and Exit callbacks to the next
 * Advance. Callbacks may call back into the animator, so epoch_ marks changes that end the whole
 * update and a layer's generation marks those that end that layer's step.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
using ParamType = AnimatorControllerParameterType;
// Slack for summed time steps, so rounding does not hold back an exit time or the end of a fade by
// one more update.
constexpr double kTimeEpsilon = 1e-6;
// More loops than this in one update (a stall, or a very short clip) fire
// the events of the last ones only.
constexpr long kMaxEventLoops = 64;

const char* TypeName(ParamType t) {
  switch (t) {
    case ParamType::Float: return "Float";
    case ParamType::Int: return "Int";
    case ParamType::Bool: return "Bool";
    case ParamType::Trigger: return "Trigger";
  }
  return "?";
}

// Floor rather than truncation makes negative times wrap forward: -0.25 gives 0.75, which
// backwards play needs.
double Fraction(double t) { return t - std::floor(t); }

// Times are in loops of the state. With exitTime 0.75, going from 1.7 to 1.8 crosses it, as
// floor(0.95) is 0 and floor(1.05) is 1; going on to 1.9 does not. Without a loop, or from 1 up,
// the test stays true once the time is reached while time runs forward.
bool ExitTimeReached(float exitTime, bool loop, double prev, double now) {
  if (loop && exitTime < 1.0f) {
    // Once per loop, on the update that passes the fraction.
    return std::floor(prev - exitTime) < std::floor(now - exitTime);
  }
  return now + kTimeEpsilon >= exitTime;
}
}  // namespace

// ---------------------------------------------------------------- building

void Animator::SetController(std::shared_ptr<AnimatorController> c) {
  controller_ = std::move(c);
  // Bound lazily: when read from a document the children may not exist yet.
  built_ = nullptr;
  // An update in progress compares its saved epoch with this one and stops before it touches the
  // new controller's data.
  ++epoch_;
  warnedNoController_ = false;
}

// Gate for the calls that need runtime state: builds when the controller differs from the one last
// built, and returns false without one. The warning is given once until SetController clears the
// flag.
bool Animator::EnsureBuilt() {
  if (!controller_) {
    if (!warnedNoController_) {
      warnedNoController_ = true;
      Log::Warning("Animator on '" + gameObject()->path() + "' has no controller");
    }
    return false;
  }
  if (built_ != controller_.get()) Build();
  return true;
}

// Creates the behaviours in a table indexed by layer and state exactly as in the controller, which
// Notify relies on, then resets the state and binds the clips.
void Animator::Build() {
  built_ = controller_.get();
  // A behaviour may be what asked for the rebuild; it is freed later, not
  // under its own feet.
  for (auto& layer : behaviours_) retired_.push_back(std::move(layer));
  behaviours_.clear();
  behaviours_.resize(controller_->layers.size());
  for (size_t l = 0; l < controller_->layers.size(); ++l) {
    const auto& layer = controller_->layers[l];
    behaviours_[l].resize(layer.states.size());
    for (size_t s = 0; s < layer.states.size(); ++s)
      for (const auto& desc : layer.states[s].behaviours) {
        const auto* entry = StateMachineBehaviourRegistry::Find(desc.type);
        if (!entry) continue;  // checked when the controller loaded
        auto b = entry->create();
        // A failed read is logged and the behaviour is still added, with whatever was read before
        // the exception.
        try {
          entry->read(*b, desc.fields, controller_->name);
        } catch (const std::exception& e) {
          Log::Error(e.what());
        }
        behaviours_[l][s].push_back(std::move(b));
      }
  }
  ResetState();
  BindClips();
}

// Puts parameters, layer states and weights back to the controller's defaults. Replacing layers_
// also drops callbacks still owed, and the new epoch ends any update in progress.
void Animator::ResetState() {
  ++epoch_;
  params_.assign(controller_->parameters.size(), Param{});
  for (size_t i = 0; i < params_.size(); ++i) {
    const auto& p = controller_->parameters[i];
    params_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
  }
  layers_.assign(controller_->layers.size(), Layer{});
  for (size_t l = 0; l < layers_.size(); ++l) {
    layers_[l].current.state = controller_->layers[l].defaultState;
    layers_[l].weight = controller_->layers[l].defaultWeight;
  }
}

// Binds the clips of every state up front, so missing targets are reported here together; the
// later lookups pass no list and report nothing.
void Animator::BindClips() {
  bindings_.Clear();
  std::vector<std::string> missing;
  for (const auto& layer : controller_->layers)
    for (const auto& state : layer.states)
      if (state.clip) bindings_.ChannelsOf(gameObject(), *state.clip, &missing);
  for (const auto& m : missing) Log::Warning("Animator on '" + gameObject()->path() + "': " + m);
}

// Looks the channels up again, for instance after children were added. States, times and
// parameters are kept if the controller was already built.
void Animator::Rebind() {
  if (EnsureBuilt()) BindClips();
}

void Animator::OnEnable() {
  if (auto* sys = Engine::Current().GetSystem<AnimationSystem>())
    sys->Add(this);
  else
    Log::Warning("Animator on '" + gameObject()->path() +
                 "' will not run: the engine has no AnimationSystem (RegisterAnimComponents adds one)");
  // With the same controller already built, only the targets are looked up again, since children
  // may have changed while disabled. The playback state is whatever OnDisable left.
  if (controller_ && built_ == controller_.get())
    BindClips();
  else if (controller_)
    Build();
}

void Animator::OnDisable() {
  // The engine may already be gone at shutdown, so it is asked for only while there is a current
  // one.
  if (Engine::HasCurrent())
    if (auto* sys = Engine::Current().GetSystem<AnimationSystem>()) sys->Remove(this);
  // Ends the running update when a callback disables this animator, even if its state is to be
  // kept.
  ++epoch_;
  if (controller_ && built_ == controller_.get() && !keepAnimatorStateOnDisable) ResetState();
}

// ---------------------------------------------------------------- parameters

std::string Animator::Describe(int id, const std::string* name) const {
  if (name) return "'" + *name + "'";
  if (controller_)
    if (int i = controller_->FindParameter(id); i >= 0) return "'" + controller_->parameters[i].name + "'";
  return "with id " + std::to_string(id);
}

// Returns the index into params_, or -1 after a warning when the parameter is missing or of a type
// not in the list. Setters then do nothing and getters return 0 or false. The name serves only for
// the message; the lookup goes by id.
int Animator::FindParam(int id, const std::string* name, std::initializer_list<ParamType> types) {
  if (!EnsureBuilt()) return -1;
  const int i = controller_->FindParameter(id);
  if (i < 0) {
    Log::Warning("Animator on '" + gameObject()->path() + "': parameter " + Describe(id, name) + " does not exist");
    return -1;
  }
  const ParamType t = controller_->parameters[i].type;
  for (ParamType ok : types)
    if (ok == t) return i;
  Log::Warning("Animator on '" + gameObject()->path() + "': parameter " + Describe(id, name) + " is a " + TypeName(t) +
               " parameter");
  return -1;
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
  // Gives callers a valid empty list to refer to when there is no controller.
  static const std::vector<AnimatorControllerParameter> none;
  return controller_ ? controller_->parameters : none;
}

void Animator::SetTrigger(const std::string& name) {
  // The flag stays set until a transition that tests it is taken, ResetTrigger or SetBool clears
  // it, or the state is reset.
  if (int i = FindParam(StringToHash(name), &name, {ParamType::Trigger}); i >= 0) params_[i].b = true;
}
void Animator::SetTrigger(int id) {
  if (int i = FindParam(id, nullptr, {ParamType::Trigger}); i >= 0) params_[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (int i = FindParam(StringToHash(name), &name, {ParamType::Trigger}); i >= 0) params_[i].b = false;
}
void Animator::ResetTrigger(int id) {
  if (int i = FindParam(id, nullptr, {ParamType::Trigger}); i >= 0) params_[i].b = false;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (int i = FindParam(StringToHash(name), &name, {ParamType::Bool, ParamType::Trigger}); i >= 0) params_[i].b = value;
}
void Animator::SetBool(int id, bool value) {
  if (int i = FindParam(id, nullptr, {ParamType::Bool, ParamType::Trigger}); i >= 0) params_[i].b = value;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (int i = FindParam(StringToHash(name), &name, {ParamType::Int}); i >= 0) params_[i].i = value;
}
void Animator::SetInteger(int id, int value) {
  if (int i = FindParam(id, nullptr, {ParamType::Int}); i >= 0) params_[i].i = value;
}
void Animator::SetFloat(const std::string& name, float value) {
  if (int i = FindParam(StringToHash(name), &name, {ParamType::Float}); i >= 0) params_[i].f = value;
}
void Animator::SetFloat(int id, float value) {
  if (int i = FindParam(id, nullptr, {ParamType::Float}); i >= 0) params_[i].f = value;
}
bool Animator::GetBool(const std::string& name) {
  const int i = FindParam(StringToHash(name), &name, {ParamType::Bool, ParamType::Trigger});
  return i >= 0 && params_[i].b;
}
bool Animator::GetBool(int id) {
  const int i = FindParam(id, nullptr, {ParamType::Bool, ParamType::Trigger});
  return i >= 0 && params_[i].b;
}
int Animator::GetInteger(const std::string& name) {
  const int i = FindParam(StringToHash(name), &name, {ParamType::Int});
  return i >= 0 ? params_[i].i : 0;
}
int Animator::GetInteger(int id) {
  const int i = FindParam(id, nullptr, {ParamType::Int});
  return i >= 0 ? params_[i].i : 0;
}
float Animator::GetFloat(const std::string& name) {
  const int i = FindParam(StringToHash(name), &name, {ParamType::Float});
  return i >= 0 ? params_[i].f : 0.0f;
}
float Animator::GetFloat(int id) {
  const int i = FindParam(id, nullptr, {ParamType::Float});
  return i >= 0 ? params_[i].f : 0.0f;
}

// ---------------------------------------------------------------- layers and states

std::string Animator::GetLayerName(int layer) const {
  return controller_ && layer >= 0 && layer < layerCount() ? controller_->layers[layer].name : std::string();
}

int Animator::GetLayerIndex(const std::string& name) const {
  for (int l = 0; l < layerCount(); ++l)
    if (controller_->layers[l].name == name) return l;
  return -1;
}

float Animator::GetLayerWeight(int layer) {
  if (!EnsureBuilt() || layer < 0 || layer >= layerCount()) return 0.0f;
  // The first layer counts as full weight whatever is stored, matching ApplyPose; SetLayerWeight
  // ignores it too.
  return layer == 0 ? 1.0f : layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!EnsureBuilt() || layer <= 0 || layer >= layerCount()) return;
  // A NaN would pass both weight tests in ApplyPose and spread into the pose, so it becomes 0.
  layers_[layer].weight = std::isnan(weight) ? 0.0f : Mathf::Clamp01(weight);
}

bool Animator::HasState(int layer, int stateHash) {
  return EnsureBuilt() && layer >= 0 && layer < layerCount() && controller_->layers[layer].FindState(stateHash) >= 0;
}

// Finds a state by hash. A negative layer searches the layers in order and is overwritten with the
// first one that has the state. A layer past the end is reported here; for a state not found, the
// caller gives the warning, which is why callers test the layer again before logging.
bool Animator::ResolveState(int hash, int& layer, int& state, const char* what) {
  if (layer >= layerCount()) {
    Log::Warning("Animator on '" + gameObject()->path() + "': " + what + " on layer " + std::to_string(layer) +
                 ", which does not exist");
    return false;
  }
  if (layer < 0) {
    for (int l = 0; l < layerCount(); ++l)
      if ((state = controller_->layers[l].FindState(hash)) >= 0) {
        layer = l;
        return true;
      }
  } else {
    state = controller_->layers[layer].FindState(hash);
  }
  return state >= 0;
}

void Animator::Play(const std::string& stateName) { PlayAt(StringToHash(stateName), -1, kKeepTime, &stateName); }
void Animator::Play(const std::string& stateName, int layer) {
  PlayAt(StringToHash(stateName), layer, kKeepTime, &stateName);
}
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
  PlayAt(StringToHash(stateName), layer, normalizedTime, &stateName);
}
void Animator::Play(int stateHash) { PlayAt(stateHash, -1, kKeepTime, nullptr); }
void Animator::Play(int stateHash, int layer) { PlayAt(stateHash, layer, kKeepTime, nullptr); }
void Animator::Play(int stateHash, int layer, float normalizedTime) {
  PlayAt(stateHash, layer, normalizedTime, nullptr);
}

// Jumps to a state without a fade. The layer is changed and posed at once, while the callbacks
// wait in pendingExit and the entered flag for the next StepLayer.
void Animator::PlayAt(int hash, int layer, float normalizedTime, const std::string* name) {
  if (!EnsureBuilt()) return;
  int state = -1;
  if (!ResolveState(hash, layer, state, "Play")) {
    if (state < 0 && layer < layerCount())
      Log::Warning("Animator on '" + gameObject()->path() + "': Play found no state " +
                   (name ? "'" + *name + "'" : "with id " + std::to_string(hash)));
    return;
  }
  Layer& ly = layers_[layer];
  // A non-finite time means none was given: a state already playing alone goes on undisturbed, and
  // another starts at 0. A finite time restarts even the current state.
  const bool timeGiven = std::isfinite(normalizedTime);
  if (!timeGiven && !ly.inTransition && ly.current.state == state) return;
  // Only slots whose Enter was delivered are owed an Exit, so the two stay paired.
  if (ly.current.entered) ly.pendingExit.push_back(ly.current);
  if (ly.inTransition && ly.next.entered) ly.pendingExit.push_back(ly.next);
  ly.inTransition = false;
  ly.current = Slot{state, timeGiven ? static_cast<double>(normalizedTime) : 0.0, true, false};
  // Tells a StepLayer in progress on this layer that its slots were replaced, so it stops there.
  ++ly.generation;
  ApplyPose();
}

void Animator::CrossFadeInFixedTime(int stateHash, float seconds, int layer, float offset) {
  CrossFadeAt(stateHash, seconds, layer, offset, nullptr);
}
void Animator::CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer, float offset) {
  CrossFadeAt(StringToHash(stateName), seconds, layer, offset, &stateName);
}

// Fades to a state over a time in seconds, with the offset in normalized time. A layer holds two
// slots at most, so a fade under way is first completed and its destination becomes the source of
// the new one.
void Animator::CrossFadeAt(int hash, float seconds, int layer, float offset, const std::string* name) {
  if (!EnsureBuilt()) return;
  int state = -1;
  if (!ResolveState(hash, layer, state, "CrossFade")) {
    if (state < 0 && layer < layerCount())
      Log::Warning("Animator on '" + gameObject()->path() + "': CrossFade found no state " +
                   (name ? "'" + *name + "'" : "with id " + std::to_string(hash)));
    return;
  }
  Layer& ly = layers_[layer];
  if (ly.inTransition) CompleteTransitionNow(layer);
  if (!ly.current.entered) {
    // Never entered (Play just before): nothing to fade from; jump instead.
    PlayAt(hash, layer, std::isfinite(offset) ? offset : 0.0f, name);
    return;
  }
  // Copied first, because a fade of zero length overwrites the current slot inside
  // StartTransition.
  const Slot leaving = ly.current;
  StartTransition(layer, state, std::isfinite(seconds) ? std::max(0.0, static_cast<double>(seconds)) : 0.0,
                  std::isfinite(offset) ? static_cast<double>(offset) : 0.0);
  // Callbacks from outside the update are delivered by the next one.
  if (ly.inTransition) {
    // StartTransition marks the destination as entered, since StepLayer notifies it directly.
    // Cleared here so that the next update delivers Enter.
    ly.next.entered = false;
  } else {
    ly.pendingExit.push_back(leaving);
    ly.current.entered = false;
  }
  ++ly.generation;
  ApplyPose();
}

// Makes the destination current before its fade has run out. The slot keeps its time and entered
// flag, so an Enter still owed is not lost.
void Animator::CompleteTransitionNow(int layer) {
  Layer& ly = layers_[layer];
  if (!ly.inTransition) return;
  if (ly.current.entered) ly.pendingExit.push_back(ly.current);
  ly.current = ly.next;
  ly.inTransition = false;
}

// Playback speed of a state, with its parameter as a factor if it has one. The product may be zero
// or negative, which holds or reverses the state.
double Animator::Rate(int layer, int state) const {
  const AnimatorState& s = controller_->layers[layer].states[state];
  double r = s.speed;
  if (s.speedParameter >= 0) r *= params_[s.speedParameter].f;
  return r;
}

AnimatorStateInfo Animator::InfoOf(int layer, const Slot& slot) const {
  AnimatorStateInfo info;
  if (slot.state < 0) return info;
  const AnimatorState& s = controller_->layers[layer].states[slot.state];
  info.fullPathHash = s.fullPathHash;
  info.shortNameHash = s.nameHash;
  info.tagHash = s.tagHash;
  // Whole loops are kept: 2.25 means a quarter of the way through the third loop.
  info.normalizedTime = static_cast<float>(slot.time);
  info.length = s.length();
  info.speed = s.speed;
  info.speedMultiplier = s.speedParameter >= 0 ? params_[s.speedParameter].f : 1.0f;
  info.loop = s.loop();
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  if (!EnsureBuilt() || layer < 0 || layer >= layerCount()) return {};
  return InfoOf(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  if (!EnsureBuilt() || layer < 0 || layer >= layerCount() || !layers_[layer].inTransition) return {};
  return InfoOf(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) {
  return EnsureBuilt() && layer >= 0 && layer < layerCount() && layers_[layer].inTransition;
}

// ---------------------------------------------------------------- transitions

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  // All conditions must hold, and an empty list holds at once, leaving the decision to the exit
  // time if there is one.
  for (const auto& c : t.conditions) {
    const Param& p = params_[c.parameter];
    const ParamType type = controller_->parameters[c.parameter].type;
    const double v = type == ParamType::Int ? static_cast<double>(p.i) : static_cast<double>(p.f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = p.b; break;
      case AnimatorConditionMode::IfNot: ok = !p.b; break;
      case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
      case AnimatorConditionMode::Less: ok = v < c.threshold; break;
      // Integers are compared with the rounded threshold, so 2.6 matches 3. Greater and Less use
      // the threshold as it stands.
      case AnimatorConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Returns the first transition that holds, so list order is priority and any-state transitions
// come before the state's own. prev and now bound the time this update covered, which looping exit
// times need.
const AnimatorStateTransition* Animator::FindTransition(int layer, double prev, double now) const {
  const auto& cl = controller_->layers[layer];
  const int cur = layers_[layer].current.state;
  const AnimatorState& state = cl.states[cur];
  auto holds = [&](const AnimatorStateTransition& t) {
    if (t.hasExitTime && !ExitTimeReached(t.exitTime, state.loop(), prev, now)) return false;
    return ConditionsHold(t);
  };
  for (const auto& t : cl.anyStateTransitions) {
    // Otherwise a condition that stays true would restart the current state again and again.
    if (t.destination == cur && !t.canTransitionToSelf) continue;
    if (holds(t)) return &t;
  }
  for (const auto& t : state.transitions)
    if (holds(t)) return &t;
  return nullptr;
}

// Clears just the triggers the taken transition tests; others stay set for later transitions. Bool
// parameters are left alone.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
  for (const auto& c : t.conditions)
    if (controller_->parameters[c.parameter].type == ParamType::Trigger) params_[c.parameter].b = false;
}

// Sets up the destination slot, and for a positive duration the fade. Callers deliver the
// callbacks and must copy the current slot beforehand if they still need it, as a cut replaces it
// here.
void Animator::StartTransition(int layer, int dest, double seconds, double offset) {
  Layer& ly = layers_[layer];
  ly.next = Slot{dest, offset, true, true};
  if (seconds <= 0.0) {
    ly.current = ly.next;
    ly.inTransition = false;
    return;
  }
  ly.inTransition = true;
  ly.elapsed = 0.0;
  ly.duration = seconds;
  // Values only one side animates blend against where they stand now.
  const auto& states = controller_->layers[layer].states;
  const size_t n = bindings_.channelCount();
  // Bit 1 marks channels the source drives and bit 2 those of the destination, so 3 means both.
  std::vector<char> used(n, 0);
  auto mark = [&](int state, char bit) {
    if (const auto& clip = states[state].clip)
      for (int ch : bindings_.ChannelsOf(gameObject(), *clip, nullptr))
        if (ch >= 0) used[ch] |= bit;
  };
  mark(ly.current.state, 1);
  mark(dest, 2);
  // NaN marks channels without a snapshot. If just the source moves localPosition.x, its mask is 1
  // and the present x is stored; ApplyPose then fades from the source's curve towards that value.
  ly.snapshot.assign(n, std::nanf(""));
  for (size_t ch = 0; ch < n; ++ch)
    if (used[ch] == 1 || used[ch] == 2) ly.snapshot[ch] = bindings_.Read(static_cast<int>(ch));
}

// ---------------------------------------------------------------- the update

Animator::Step Animator::Check(int layer, uint32_t generation) const {
  // Abort ends the whole update and LayerChanged only this layer's step. The size test guards the
  // index below, as a rebuild may leave fewer layers.
  if (IsDestroyed() || layers_.size() <= static_cast<size_t>(layer)) return Step::Abort;
  return layers_[layer].generation == generation ? Step::Go : Step::LayerChanged;
}

// Calls one callback on each behaviour of the slot's state, in order, and checks after each call
// whether the update may go on.
Animator::Step Animator::Notify(int layer, const Slot& s, Callback which) {
  auto& list = behaviours_[layer][s.state];
  if (list.empty()) return Step::Go;
  const uint64_t epoch = epoch_;
  const uint32_t gen = layers_[layer].generation;
  // Taken before the first call, since s may refer to a slot that a callback replaces; all
  // behaviours get the same values.
  const AnimatorStateInfo info = InfoOf(layer, s);
  for (size_t i = 0; i < list.size(); ++i) {
    StateMachineBehaviour* b = list[i].get();
    try {
      switch (which) {
        case Callback::Enter: b->OnStateEnter(*this, info, layer); break;
        case Callback::Update: b->OnStateUpdate(*this, info, layer); break;
        case Callback::Exit: b->OnStateExit(*this, info, layer); break;
      }
    } catch (const std::exception& e) {
      // An exception is logged and the remaining behaviours still run.
      Log::Error("exception in a state behaviour of '" + gameObject()->path() + "': " + e.what());
    }
    // Tested before the list or the layers are read again, since a new epoch can mean that they
    // were rebuilt.
    if (epoch_ != epoch) return Step::Abort;
    if (Step st = Check(layer, gen); st != Step::Go) return st;
  }
  return Step::Go;
}

// Fires the events between prev and the slot's time. Positions are in loops: in a looping 2 s clip
// an event at 0.5 s lies at 0.25, 1.25 and so on, so a step from 0.9 to 1.3 fires it once, at
// 1.25.
Animator::Step Animator::FireEvents(int layer, const Slot& s, double prev) {
  const auto& clip = controller_->layers[layer].states[s.state].clip;
  // A slot that did not move has nothing to fire, unless it is fresh and an event lies exactly at
  // its start.
  if (!clip || clip->events.empty() || (prev == s.time && !s.fresh)) return Step::Go;
  const auto& events = clip->events;
  const double len = clip->length;
  const double now = s.time;
  const uint64_t epoch = epoch_;
  const uint32_t gen = layers_[layer].generation;
  auto fire = [&](const AnimationEvent& e) {
    AnimationEventMethods::Send(gameObject(), e);
    if (epoch_ != epoch) return Step::Abort;
    return Check(layer, gen);
  };
  if (now >= prev) {
    long k0 = clip->loop ? static_cast<long>(std::floor(prev)) : 0;
    const long k1 = clip->loop ? static_cast<long>(std::floor(now)) : 0;
    // Limits the catch-up: a step from loop 0 to loop 100 begins at loop 36.
    k0 = std::max(k0, k1 - kMaxEventLoops);
    for (long k = k0; k <= k1; ++k)
      for (const auto& e : events) {
        const double x = static_cast<double>(k) + e.time / len;
        // An event exactly at prev was fired by the update that ended there, as the upper bound is
        // inclusive. A fresh slot had no such update, so it includes its start.
        const bool after = s.fresh ? x >= prev : x > prev;
        if (after && x <= now)
          if (Step st = fire(e); st != Step::Go) return st;
      }
  } else {
    // Playing backwards: events in reverse, each once as time passes it.
    long k0 = clip->loop ? static_cast<long>(std::floor(prev)) : 0;
    const long k1 = clip->loop ? static_cast<long>(std::floor(now)) : 0;
    // The same limit downwards: from loop 100 back to 0, firing begins at loop 64.
    k0 = std::min(k0, k1 + kMaxEventLoops);
    for (long k = k0; k >= k1; --k)
      for (auto it = events.rbegin(); it != events.rend(); ++it) {
        const double x = static_cast<double>(k) + it->time / len;
        const bool before = s.fresh ? x <= prev : x < prev;
        if (before && x >= now)
          if (Step st = fire(*it); st != Step::Go) return st;
      }
  }
  return Step::Go;
}

// Advances one layer, in this order: owed callbacks, time, events, the end of a fade, a new
// transition, then Update callbacks. Each step that runs outside code returns early if that code
// replaced the slots or reset the animator.
Animator::Step Animator::StepLayer(int l, double dt) {
  const uint32_t gen = layers_[l].generation;
  auto check = [&] { return Check(l, gen); };

  // Callbacks owed from Play or CrossFade.
  while (!layers_[l].pendingExit.empty()) {
    // Copied and removed before the call, since a callback that calls Play appends to this same
    // list.
    const Slot leaving = layers_[l].pendingExit.front();
    layers_[l].pendingExit.erase(layers_[l].pendingExit.begin());
    if (Step st = Notify(l, leaving, Callback::Exit); st != Step::Go) return st;
  }
  if (!layers_[l].current.entered) {
    // Set before the call, so that a Play inside OnStateEnter finds the slot entered and queues
    // its Exit.
    layers_[l].current.entered = true;
    if (Step st = Notify(l, layers_[l].current, Callback::Enter); st != Step::Go) return st;
  }
  if (layers_[l].inTransition && !layers_[l].next.entered) {
    layers_[l].next.entered = true;
    if (Step st = Notify(l, layers_[l].next, Callback::Enter); st != Step::Go) return st;
  }

  Layer* ly = &layers_[l];
  // Kept for the event range and the exit time test, which both need the time before this step.
  double prevCur = ly->current.time, prevNext = ly->next.time;
  // Slot time is normalized: 0.1 s at rate 2 in a 0.5 s state adds 0.4.
  ly->current.time += dt * Rate(l, ly->current.state) / controller_->layers[l].states[ly->current.state].length();
  if (ly->inTransition) {
    ly->next.time += dt * Rate(l, ly->next.state) / controller_->layers[l].states[ly->next.state].length();
    ly->elapsed += dt;
  }

  {
    const Slot cur = ly->current;
    if (Step st = FireEvents(l, cur, prevCur); st != Step::Go) return st;
    ly = &layers_[l];
    // Cleared after the events have fired, so an event at the very start is included once.
    ly->current.fresh = false;
    if (ly->inTransition) {
      const Slot next = ly->next;
      if (Step st = FireEvents(l, next, prevNext); st != Step::Go) return st;
      ly = &layers_[l];
      ly->next.fresh = false;
    }
  }

  // The finished fade swaps the slots before Exit is sent, so a behaviour that queries the
  // animator already sees the destination as current.
  if (ly->inTransition && ly->elapsed + kTimeEpsilon >= ly->duration) {
    const Slot leaving = ly->current;
    ly->current = ly->next;
    ly->inTransition = false;
    // The exit time test below must use the span the new current state covered, not that of the
    // state just left.
    prevCur = prevNext;
    if (Step st = Notify(l, leaving, Callback::Exit); st != Step::Go) return st;
    ly = &layers_[l];
  }

  // One new transition at most per update, and none during a fade. It may directly follow a fade
  // that ended above.
  if (!ly->inTransition)
    if (const AnimatorStateTransition* t = FindTransition(l, prevCur, ly->current.time)) {
      const AnimatorState& src = controller_->layers[l].states[ly->current.state];
      // Without a fixed duration the value is a fraction of the source's length: 0.25 of a 2 s
      // state is 0.5 s.
      const double seconds = t->hasFixedDuration ? t->duration : t->duration * src.length();
      const Slot leaving = ly->current;
      // Consumed before any callback runs, so a trigger set again in OnStateEnter is kept for a
      // later transition.
      ConsumeTriggers(*t);
      StartTransition(l, t->destination, seconds, t->offset);
      ly = &layers_[l];
      // In a fade the source stays current and gets its Exit when the fade ends.
      if (ly->inTransition) {
        if (Step st = Notify(l, ly->next, Callback::Enter); st != Step::Go) return st;
      } else {
        // A cut: the source is left, then the destination entered.
        if (Step st = Notify(l, leaving, Callback::Exit); st != Step::Go) return st;
        if (Step st = Notify(l, layers_[l].current, Callback::Enter); st != Step::Go) return st;
      }
    }

  // During a fade both states get Update, the source first. A state entered in this step gets its
  // first Update here as well.
  if (Step st = Notify(l, layers_[l].current, Callback::Update); st != Step::Go) return st;
  if (layers_[l].inTransition)
    if (Step st = Notify(l, layers_[l].next, Callback::Update); st != Step::Go) return st;
  return check();
}

// Runs one update of all layers and then poses the object once. A nested call from a callback is
// refused, since it would move the slots under the running step.
void Animator::Advance(float deltaTime) {
  if (advancing_) {
    Log::Warning("Animator on '" + gameObject()->path() + "': Advance called from inside its own update");
    return;
  }
  if (!EnsureBuilt()) return;
  // Behaviours replaced by a rebuild can be freed here, as no callback of this animator is on the
  // stack.
  retired_.clear();
  // Held for the whole update: a callback may replace the controller.
  const std::shared_ptr<AnimatorController> keep = controller_;
  advancing_ = true;
  // Clears the flag on every way out, including early returns and exceptions.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{advancing_};
  const uint64_t epoch = epoch_;
  const double dt = static_cast<double>(deltaTime) * speed_;
  // A NaN or infinite step would stay in the slot times for good.
  if (!std::isfinite(dt)) return;
  for (int l = 0; l < layerCount(); ++l) {
    // LayerChanged falls through to the next layer; a change of one layer does not hold up the
    // others.
    const Step st = StepLayer(l, dt);
    if (st == Step::Abort || epoch_ != epoch || IsDestroyed()) return;
  }
  ApplyPose();
}

// ---------------------------------------------------------------- the pose

void Animator::SampleSlot(const Slot& s, int layer, std::vector<float>& out) {
  // Fills one value per bound channel, with NaN where this state drives nothing. A state without a
  // clip therefore leaves every channel to other layers or the snapshot.
  const auto& clip = controller_->layers[layer].states[s.state].clip;
  if (!clip) {
    out.assign(bindings_.channelCount(), std::nanf(""));
    return;
  }
  const auto& chans = bindings_.ChannelsOf(gameObject(), *clip, nullptr);  // binds first: sizes the output
  out.assign(bindings_.channelCount(), std::nanf(""));
  // A looping clip at 2.25 samples at 0.25, while others hold their first or last pose outside 0
  // to 1.
  const double n = clip->loop ? Fraction(s.time) : std::clamp(s.time, 0.0, 1.0);
  const float t = static_cast<float>(n * clip->length);
  // Channels run parallel to the clip's curves; a negative one has no target and is passed over.
  for (size_t i = 0; i < clip->curves.size() && i < chans.size(); ++i)
    if (chans[i] >= 0 && static_cast<size_t>(chans[i]) < out.size()) out[chans[i]] = clip->curves[i].curve.Evaluate(t);
}

// Mixes the layers from first to last into pose_ and applies it. NaN means that nothing has driven
// the channel so far.
void Animator::ApplyPose() {
  // After SetController the bindings still belong to the former controller, so nothing is written
  // until the next build.
  if (!controller_ || built_ != controller_.get()) return;
  const size_t n = bindings_.channelCount();
  pose_.assign(n, std::nanf(""));
  auto mix = [&](size_t ch, float a, float b, float w) {
    // Angles take the shorter way round: from 350 to 10 at half weight gives 360, not 180.
    if (bindings_.IsAngle(static_cast<int>(ch))) return a + Mathf::DeltaAngle(a, b) * w;
    return a + (b - a) * w;
  };
  for (int l = 0; l < layerCount(); ++l) {
    const Layer& ly = layers_[l];
    const float weight = l == 0 ? 1.0f : ly.weight;
    if (weight <= 0.0f) continue;
    SampleSlot(ly.current, l, sampleA_);
    if (ly.inTransition) {
      SampleSlot(ly.next, l, sampleB_);
      const float w = ly.duration > 0.0 ? static_cast<float>(std::clamp(ly.elapsed / ly.duration, 0.0, 1.0)) : 1.0f;
      for (size_t ch = 0; ch < n; ++ch) {
        float a = sampleA_[ch], b = sampleB_[ch];
        if (std::isnan(a) && std::isnan(b)) continue;
        // A side without a curve uses the value stored when the fade began. With no snapshot it
        // takes the other side's value, which makes the mix change nothing.
        if (std::isnan(a)) a = ch < ly.snapshot.size() && !std::isnan(ly.snapshot[ch]) ? ly.snapshot[ch] : b;
        if (std::isnan(b)) b = ch < ly.snapshot.size() && !std::isnan(ly.snapshot[ch]) ? ly.snapshot[ch] : a;
        sampleA_[ch] = mix(ch, a, b, w);
      }
    }
    for (size_t ch = 0; ch < n; ++ch) {
      const float v = sampleA_[ch];
      if (std::isnan(v)) continue;
      if (weight >= 1.0f) {
        pose_[ch] = v;
      } else {
        // A partial layer blends over the layers before it, or over the object's present value if
        // none drives the channel. A base of 2 and a value of 4 at weight 0.25 give 2.5.
        const float base = std::isnan(pose_[ch]) ? bindings_.Read(static_cast<int>(ch)) : pose_[ch];
        pose_[ch] = mix(ch, base, v, weight);
      }
    }
  }
  bindings_.Apply(pose_);
}
