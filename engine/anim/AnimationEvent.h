#pragma once
#include <string>

// A call a clip makes when its time passes `time`: the named method of the
// components on the animator's object, with one of the parameters (or the
// whole record, for methods registered with AnimationEventMethods).
struct AnimationEvent {
  float time = 0.0f;  // seconds into the clip
  std::string functionName;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0.0f;
};
