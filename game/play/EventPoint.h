#pragma once
#include "engine/core/Component.h"
#include "game/play/StageEventType.h"

// A marker in a stage template; the stage collects the respawn markers.
class EventPoint : public Behaviour {
 public:
  StageEventType EventType() const { return _eventType; }
  // Called by Stage::Initialize on every active marker.
  virtual void Init();

  template <class F>
  static void Fields(F& f) {
    f.Add("_eventType", &EventPoint::_eventType);
  }

  StageEventType _eventType = StageEventType::Respawn;
};
