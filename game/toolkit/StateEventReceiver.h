#pragma once
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/SceneEvent.h"

// Raises events as the animator enters, updates in and leaves the state it
// is attached to. Listeners are added by code (FindBehaviour); the engine's
// animator has no root motion or inverse kinematics, so onStateMove and
// onStateIK are there for listeners but no step of ours raises them.
class StateEventReceiver : public StateMachineBehaviour {
 public:
  SceneEvent<> onStateEnter, onStateExit, onStateUpdate, onStateMove, onStateIK;

  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { onStateEnter.Invoke(); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { onStateUpdate.Invoke(); }
  void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { onStateExit.Invoke(); }
};
