/*
 * Plays a Sequence on bound objects by evaluating ranges of time. Play builds a run record for
 * each track and evaluates the starting instant; from then on Advance moves the time and passes
 * each step to EvaluateRange, which applies the tracks in order. Behaviours, listeners and
 * signalled methods may call back into the player, and two things deal with that. While
 * evaluating_ is set, nested evaluations are refused; and Stop raises epoch_, so code that saved
 * the old value sees Alive fail and has to return without using the graph again.
 */
#include "engine/anim/SequencePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {
// Slack for rounding in summed steps: with a duration of 1, a time of 0.9999999999 counts as the
// end.
constexpr double kTimeEpsilon = 1e-9;

// Marks a span in which nested evaluations are refused.
struct Flag {
  bool& f;
  explicit Flag(bool& flag) : f(flag) { f = true; }
  // Clears the flag instead of restoring an earlier value, so a nested Flag on the same bool would
  // end the outer span too early.
  ~Flag() { f = false; }
};
}  // namespace

// Stop comes before the swap, so behaviours and post-playback states finish with the old sequence.
// The new one waits at initialTime until Play is called.
void SequencePlayer::SetSequence(std::shared_ptr<Sequence> s) {
  if (s == sequence_) return;
  Stop();
  sequence_ = std::move(s);
  time_ = evaluatedTime_ = initialTime;
}

std::vector<SequenceOutput> SequencePlayer::outputs() const {
  std::vector<SequenceOutput> out;
  if (sequence_)
    for (const auto& t : sequence_->tracks) out.push_back({t.name, &t});
  return out;
}

// Overrides are keyed by track name, so one carries over to another sequence that has a track of
// that name. A null target removes the override, and the entry in bindings applies again.
void SequencePlayer::SetGenericBinding(const SequenceTrack* track, Object* target) {
  if (!track) return;
  if (target)
    overrides_[track->name] = target;
  else
    overrides_.erase(track->name);
}

Object* SequencePlayer::GetGenericBinding(const SequenceTrack* track) const {
  if (!track) return nullptr;
  // An override decides the result even when its reference yields null; bindings is not consulted
  // then.
  if (auto it = overrides_.find(track->name); it != overrides_.end()) return it->second.Get();
  for (const auto& b : bindings)
    if (b.track == track->name) return b.target.Get();
  return nullptr;
}

GameObject* SequencePlayer::BoundObject(const SequenceTrack& track) const {
  Object* o = GetGenericBinding(&track);
  if (auto* go = dynamic_cast<GameObject*>(o)) return go;
  if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
  return nullptr;
}

void SequencePlayer::Notify(std::vector<std::function<void(SequencePlayer&)>>& list) {
  const auto copy = list;  // a listener may add or remove listeners
  for (const auto& fn : copy) {
    try {
      if (fn) fn(*this);
    } catch (const std::exception& e) {
      Log::Error("exception in a listener of the sequence player on '" + gameObject()->path() + "': " + e.what());
    }
  }
}

// ---------------------------------------------------------------- control

void SequencePlayer::BuildGraph() {
  // Indices in tracks_ match graphSequence_->tracks. The graph holds its own pointer, so replacing
  // sequence_ can't break that pairing.
  graphSequence_ = sequence_;
  tracks_.clear();
  tracks_.resize(sequence_->tracks.size());
  for (size_t i = 0; i < sequence_->tracks.size(); ++i) {
    const SequenceTrack& t = sequence_->tracks[i];
    TrackRun& run = tracks_[i];
    if (t.type == SequenceTrackType::Custom)
      for (const auto& c : t.clips) {
        ClipRun cr;
        try {
          cr.behaviour = c.custom->CreateBehaviour(*this);
        } catch (const std::exception& e) {
          Log::Error("sequence clip " + c.type + " on '" + gameObject()->path() + "': " + e.what());
        }
        // Added even if CreateBehaviour threw, because clip indices must match the track's. The
        // null behaviour is skipped wherever callbacks are made.
        run.clips.push_back(std::move(cr));
      }
    // Recorded before the first evaluation switches the object, so Revert has the state from
    // before Play.
    if (t.type == SequenceTrackType::Activation)
      if (GameObject* go = BoundObject(t)) {
        run.hadObject = true;
        run.wasActive = go->activeSelf();
      }
  }
}

void SequencePlayer::Play() {
  if (!sequence_) {
    Log::Warning("SequencePlayer on '" + gameObject()->path() + "' has no sequence to play");
    return;
  }
  if (state_ == SequencePlayState::Playing) return;
  if (state_ == SequencePlayState::Paused) {
    Resume();
    return;
  }
  // BuildGraph clears tracks_, which the running evaluation is still walking.
  if (evaluating_) {
    Log::Warning("SequencePlayer on '" + gameObject()->path() + "': Play from inside its own evaluation");
    return;
  }
  BuildGraph();
  // Set ahead of the callbacks: Stop returns early in the stopped state, so a Stop from
  // OnGraphStart would otherwise do nothing.
  state_ = SequencePlayState::Playing;
  time_ = evaluatedTime_ = std::clamp(initialTime, 0.0, duration());
  const uint64_t epoch = epoch_;
  for (auto& track : tracks_)
    for (auto& c : track.clips)
      if (c.behaviour) {
        try {
          c.behaviour->OnGraphStart();
        } catch (const std::exception& e) {
          Log::Error("exception in OnGraphStart on '" + gameObject()->path() + "': " + e.what());
        }
        if (!Alive(epoch)) return;
      }
  {
    Flag f(evaluating_);
    // A fresh range of zero length fires markers placed exactly at the starting time. Ordinary
    // steps exclude their lower bound, so a marker at 0 doesn't fire again on the next step.
    if (!EvaluateRange(time_, time_, true)) return;
  }
  Notify(played);
}

// Sends OnBehaviourPause to the custom clips that are playing. A false result means a callback
// ended the graph, and the caller has to return as well.
bool SequencePlayer::PauseAllClips() {
  const uint64_t epoch = epoch_;
  for (size_t i = 0; i < tracks_.size(); ++i) {
    const SequenceTrack& t = graphSequence_->tracks[i];
    for (size_t c = 0; c < tracks_[i].clips.size(); ++c) {
      ClipRun& run = tracks_[i].clips[c];
      if (!run.playing) continue;
      // Cleared before the callback, so a Pause or Stop made from inside it doesn't notify this
      // clip twice.
      run.playing = false;
      const SequenceTrackClip& clip = t.clips[c];
      // The time is kept within the clip: at 2.5, a clip from 1 to 2 reports 1 second.
      SequenceFrameInfo info{std::clamp(time_ - clip.start, 0.0, clip.duration), clip.duration, 0.0};
      try {
        if (run.behaviour) run.behaviour->OnBehaviourPause(info);
      } catch (const std::exception& e) {
        Log::Error("exception in OnBehaviourPause on '" + gameObject()->path() + "': " + e.what());
      }
      if (!Alive(epoch)) return false;
    }
  }
  return true;
}

// Keeps the graph, the time and the epoch, so Resume can carry on from the same place.
void SequencePlayer::Pause() {
  if (state_ != SequencePlayState::Playing) return;
  state_ = SequencePlayState::Paused;
  if (!PauseAllClips()) return;
  Notify(paused);
}

void SequencePlayer::Resume() {
  if (state_ != SequencePlayState::Paused) return;
  state_ = SequencePlayState::Playing;
  // Skipped inside a running evaluation, where a second Flag would clear evaluating_ while the
  // outer one is still at work.
  if (!evaluating_) {
    Flag f(evaluating_);
    // Clips under the playhead play again; no marker fires twice.
    if (!EvaluateRange(time_, time_, false)) return;
  }
  Notify(played);
}

// Order matters here: playing clips are paused, then behaviours get OnGraphStop, then activation
// tracks apply their post-playback state. The state changes first, so a Stop called from one of
// these callbacks returns at once.
void SequencePlayer::Stop() {
  if (state_ == SequencePlayState::Stopped) return;
  const uint64_t epoch = epoch_;
  state_ = SequencePlayState::Stopped;
  if (!PauseAllClips()) return;
  for (auto& track : tracks_)
    for (auto& c : track.clips)
      if (c.behaviour) {
        try {
          c.behaviour->OnGraphStop();
        } catch (const std::exception& e) {
          Log::Error("exception in OnGraphStop on '" + gameObject()->path() + "': " + e.what());
        }
        if (!Alive(epoch)) return;
      }
  for (size_t i = 0; i < tracks_.size(); ++i) {
    const SequenceTrack& t = graphSequence_->tracks[i];
    if (t.type != SequenceTrackType::Activation) continue;
    GameObject* go = BoundObject(t);
    if (!go) continue;
    switch (t.postPlayback) {
      case ActivationPostPlayback::LeaveAsIs: break;
      case ActivationPostPlayback::Active: go->SetActive(true); break;
      case ActivationPostPlayback::Inactive: go->SetActive(false); break;
      case ActivationPostPlayback::Revert:
        // An object that was inactive before Play is switched off again. If nothing was bound when
        // the graph was built, there is no state to restore.
        if (tracks_[i].hadObject) go->SetActive(tracks_[i].wasActive);
        break;
    }
    if (!Alive(epoch)) return;
  }
  // The graph ends here: an evaluation still running stops at its next check.
  ++epoch_;
  // Behaviours may be mid-call further up the stack; freed on the next build.
  time_ = evaluatedTime_ = initialTime;
  Notify(stopped);
}

// Moves only the playhead and leaves evaluatedTime_ behind. After a jump from 0.5 to 2, Evaluate
// covers that span and fires a marker at 1, while a following Advance starts at 2 and passes it
// by. Non-finite values are ignored, as clamping would let NaN through.
void SequencePlayer::SetTime(double t) {
  if (!std::isfinite(t)) return;
  time_ = std::clamp(t, 0.0, duration());
}

// Also works while paused. Going back in time updates poses and activation but fires no markers.
void SequencePlayer::Evaluate() {
  if (state_ == SequencePlayState::Stopped) {
    Log::Warning("SequencePlayer on '" + gameObject()->path() + "': Evaluate before Play");
    return;
  }
  if (evaluating_) return;
  Flag f(evaluating_);
  EvaluateRange(evaluatedTime_, time_, false);
}

void SequencePlayer::Advance(float deltaTime) {
  if (state_ != SequencePlayState::Playing || evaluating_ || !graphSequence_) return;
  const double dt = deltaTime;
  if (!std::isfinite(dt)) return;
  // Held for the whole step: a callback may change or stop the sequence.
  const std::shared_ptr<Sequence> keep = graphSequence_;
  const double end = keep->duration;
  const double prev = time_;
  double now = time_ + dt;
  bool finished = false;
  {
    Flag f(evaluating_);
    if (now + kTimeEpsilon < end) {
      time_ = now;
      EvaluateRange(prev, now, false);
      return;
    }
    // The last step is cut at the end, so markers placed exactly there still fire. With Hold the
    // player stays in the playing state and evaluates the end again on each later step.
    time_ = end;
    if (!EvaluateRange(prev, end, false)) return;
    switch (wrapMode) {
      case SequenceWrapMode::Hold: return;
      case SequenceWrapMode::None: finished = true; break;
      case SequenceWrapMode::Loop: {
        if (end <= 0.0) return;
        // A clip reaching past the sequence's end is still playing here; pausing it gives it a new
        // OnBehaviourPlay in the next pass.
        if (!PauseAllClips()) return;
        // Passes beyond one loop in a single step are dropped, not replayed.
        now = std::fmod(now - end, end);
        time_ = now;
        // Fresh, so markers at 0 fire on each pass. With an end of 2, a step of 0.5 from 1.9
        // covers 1.9 to 2 and then 0 to 0.4.
        if (!EvaluateRange(0.0, now, true)) return;
        return;
      }
    }
  }
  // Runs after the Flag's scope has closed, so a stopped listener can call Play without being
  // refused.
  if (finished) Stop();
}

void SequencePlayer::OnEnable() {
  if (auto* sys = Engine::Current().GetSystem<AnimationSystem>())
    sys->Add(this);
  else
    Log::Warning("SequencePlayer on '" + gameObject()->path() +
                 "' will not run: the engine has no AnimationSystem (RegisterAnimComponents adds one)");
  // Happens on every enable, not just the first: OnDisable stops the player, so playback starts
  // over from initialTime.
  if (playOnAwake && sequence_) Play();
}

void SequencePlayer::OnDisable() {
  // The engine may already be gone when the object is disabled, hence the check before Current().
  if (Engine::HasCurrent())
    if (auto* sys = Engine::Current().GetSystem<AnimationSystem>()) sys->Remove(this);
  Stop();
}

// ---------------------------------------------------------------- evaluation

bool SequencePlayer::EvaluateRange(double prev, double now, bool fresh) {
  if (!graphSequence_) return false;
  const uint64_t epoch = epoch_;
  for (size_t i = 0; i < tracks_.size(); ++i)
    if (!EvaluateTrack(i, prev, now, fresh) || !Alive(epoch)) return false;
  // Reached only if the graph survived. Stop has already reset evaluatedTime_, and writing now
  // over it would undo that.
  evaluatedTime_ = now;
  return true;
}

// Applies one track at now; prev matters for markers, skipped custom clips and the reported delta.
// With fresh the range includes prev itself, otherwise it begins just after it. Returns false once
// a callback has ended the graph.
bool SequencePlayer::EvaluateTrack(size_t index, double prev, double now, bool fresh) {
  const SequenceTrack& track = graphSequence_->tracks[index];
  TrackRun& run = tracks_[index];
  const uint64_t epoch = epoch_;
  // Equal times count as forward, which lets the zero-length range from Play fire markers.
  const bool forward = now >= prev;
  switch (track.type) {
    case SequenceTrackType::Activation: {
      GameObject* go = BoundObject(track);
      if (!go) return true;
      bool inside = false;
      // The end is excluded: a clip at 0.5 lasting 1 second is active at 0.5 and no longer at 1.5.
      for (const auto& c : track.clips) inside = inside || (now >= c.start && now < c.end());
      if (go->activeSelf() != inside) go->SetActive(inside);
      return Alive(epoch);
    }
    case SequenceTrackType::Animation: {
      GameObject* go = BoundObject(track);
      if (!go) return true;
      // Channels belong to one object, so they are rebuilt when the binding leads to another.
      // Missing targets are therefore reported once per rebuild, not each frame.
      if (run.animationTarget != go->GetInstanceID()) {
        run.animation.Clear();
        run.animationTarget = go->GetInstanceID();
        std::vector<std::string> missing;
        for (const auto& c : track.clips) run.animation.ChannelsOf(go, *c.animation, &missing);
        for (const auto& m : missing)
          Log::Warning("SequencePlayer on '" + gameObject()->path() + "', track \"" + track.name + "\": " + m);
      }
      // The last clip under the playhead wins; its end is included so the
      // final pose of a clip is written.
      const SequenceTrackClip* active = nullptr;
      for (const auto& c : track.clips)
        if (now >= c.start && now <= c.end()) active = &c;
      if (!active) return true;
      const AnimationClip& clip = *active->animation;
      double local = active->clipIn + (now - active->start) * active->speed;
      // Using floor also wraps negative times, as a negative speed gives: -0.25 in a looping clip
      // of length 1 becomes 0.75. Without looping the time is held at the clip's first or last
      // moment.
      local = clip.loop ? local - std::floor(local / clip.length) * clip.length : std::clamp(local, 0.0, double(clip.length));
      const auto& chans = run.animation.ChannelsOf(go, clip, nullptr);  // binds first: sizes the values
      // NaN marks the channels that this clip has no curve for, since 0 would be a valid value.
      std::vector<float> values(run.animation.channelCount(), std::nanf(""));
      for (size_t i = 0; i < clip.curves.size() && i < chans.size(); ++i)
        if (chans[i] >= 0) values[chans[i]] = clip.curves[i].curve.Evaluate(static_cast<float>(local));
      run.animation.Apply(values);
      return Alive(epoch);
    }
    case SequenceTrackType::Signal: {
      if (!forward) return true;
      GameObject* go = BoundObject(track);
      for (const auto& m : track.markers) {
        const double t = m.time;
        // For a step from 1 to 1.5, a marker at 1 belongs to the step before and one at 1.5 to
        // this step, so adjoining steps fire it once.
        const bool passed = (fresh ? t >= prev : t > prev) && t <= now;
        if (!passed) continue;
        if (!go) {
          Log::Warning("SequencePlayer on '" + gameObject()->path() + "': marker '" + m.functionName + "' on track \"" +
                       track.name + "\", which is bound to nothing");
          continue;
        }
        AnimationEventMethods::Send(go, m);
        if (!Alive(epoch)) return false;
      }
      return true;
    }
    case SequenceTrackType::Custom: {
      Object* bound = GetGenericBinding(&track);
      for (size_t c = 0; c < track.clips.size(); ++c) {
        const SequenceTrackClip& clip = track.clips[c];
        ClipRun& cr = run.clips[c];
        const bool inside = now >= clip.start && now < clip.end();
        // Catches a clip that lies wholly within one step: going from 0.9 to 1.1 would otherwise
        // miss a clip from 1 to 1.05.
        const bool skipped = forward && !inside && !cr.playing && (fresh ? prev <= clip.start : prev < clip.start) &&
                             clip.end() <= now;
        SequenceFrameInfo info{std::clamp(now - clip.start, 0.0, clip.duration), clip.duration, now - prev};
        // Logs an exception and carries on, so one failing behaviour doesn't hold up the others.
        // The result is false only when the graph has ended.
        auto call = [&](auto&& fn, const char* what) {
          if (!cr.behaviour) return true;
          try {
            fn();
          } catch (const std::exception& e) {
            Log::Error(std::string("exception in ") + what + " on '" + gameObject()->path() + "': " + e.what());
          }
          return Alive(epoch);
        };
        if (inside) {
          if (!cr.playing) {
            // Set before the callback, so a Stop made inside OnBehaviourPlay finds the clip
            // playing and sends the matching OnBehaviourPause.
            cr.playing = true;
            if (!call([&] { cr.behaviour->OnBehaviourPlay(info); }, "OnBehaviourPlay")) return false;
          }
          if (!call([&] { cr.behaviour->PrepareFrame(info); }, "PrepareFrame")) return false;
          if (!call([&] { cr.behaviour->ProcessFrame(info, bound); }, "ProcessFrame")) return false;
        } else if (cr.playing) {
          cr.playing = false;
          if (!call([&] { cr.behaviour->OnBehaviourPause(info); }, "OnBehaviourPause")) return false;
        } else if (skipped) {
          // A skipped clip gets its play and pause calls as a pair, the first at time 0 and the
          // second at its full duration, with no PrepareFrame or ProcessFrame between them.
          SequenceFrameInfo start{0.0, clip.duration, now - prev};
          if (!call([&] { cr.behaviour->OnBehaviourPlay(start); }, "OnBehaviourPlay")) return false;
          if (!call([&] { cr.behaviour->OnBehaviourPause(info); }, "OnBehaviourPause")) return false;
        }
      }
      return true;
    }
  }
  return true;
}
