#pragma once

// A subsystem plugged into the frame loop (input, physics, rendering, audio).
// The engine calls each hook at its point of the frame, in the order the
// systems were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void PollInput() {}                 // 1. start of frame
  virtual void PhysicsStep(float /*dt*/) {}   // 3. after FixedUpdate
  virtual void AfterPhysicsStep() {}          // 3. transform sync, contacts
  virtual void AfterUpdate() {}               // 5. after Update and the frame's routines, before LateUpdate
  virtual void Render() {}                    // 7.
  virtual void EndOfFrame() {}                // 8. after deferred destroys and scene changes
  virtual void OnSceneUnloading() {}          // before a scene's objects are destroyed
};
