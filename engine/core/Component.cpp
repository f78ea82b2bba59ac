/*
 * Forwards component calls to the owning object or the current engine; transform and name need
 * gameObject_ set, and the routine calls need a current engine.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

void Behaviour::SetEnabled(bool value) {
  // Setting the same value again returns early, so the engine hears only of real changes.
  if (enabled_ == value) return;
  enabled_ = value;
  if (Engine::HasCurrent()) Engine::Current().OnEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && running_ && !IsDestroyed(); }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  return Engine::Current().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void Behaviour::StopAllRoutines() { Engine::Current().routines().StopAll(this); }
