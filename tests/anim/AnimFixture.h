/*
 * Shared base for the animation tests: a fixture that owns an engine and builds an animated object
 * from controller JSON, and a component that logs the events it gets. A test calls Make, steps the
 * engine with Frames, then reads probe->calls or Info.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimModule.h"
#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

// A component with one field of each animatable kind and event methods that
// record what they were called with and on which frame.
class Probe : public Behaviour {
 public:
  float value = 0.0f;
  int count = 0;
  bool flag = false;
  Color tint = Color::white();
  // Left out of Fields on purpose of the tests: a curve naming "calls" has to be rejected as an
  // unknown field.
  std::vector<std::string> calls;

  void OnPing() { Record("OnPing"); }
  void OnInt(int v) { Record("OnInt " + std::to_string(v)); }
  void OnFloat(float v) { Record("OnFloat " + std::to_string(v)); }
  void OnText(std::string v) { Record("OnText " + v); }
  void OnFlag(bool v) { Record(std::string("OnFlag ") + (v ? "true" : "false")); }
  void OnRecord(const AnimationEvent& e) {
    Record("OnRecord " + e.stringParameter + " " + std::to_string(e.intParameter) + " " +
           std::to_string(e.floatParameter));
  }
  // The frame suffix lets a test check timing and order in one comparison, as in "OnInt 7 @15".
  void Record(const std::string& what) { calls.push_back(what + " @" + std::to_string(Time::frameCount())); }

  template <class F>
  static void Fields(F& f) {
    f.Add("value", &Probe::value);
    f.Add("count", &Probe::count);
    f.Add("flag", &Probe::flag);
    f.Add("tint", &Probe::tint);
    f.Method("OnPing", &Probe::OnPing);
    f.Method("OnInt", &Probe::OnInt);
    f.Method("OnFloat", &Probe::OnFloat);
    f.Method("OnText", &Probe::OnText);
    f.Method("OnFlag", &Probe::OnFlag);
  }
};

class AnimTest : public ::testing::Test {
 protected:
  // Registration has to come before Make, because parsing a controller looks up component types
  // and fields by name.
  void SetUp() override {
    RegisterAnimComponents();
    ComponentRegistry::Register<Probe>("Probe");
    // OnRecord takes the whole event rather than one argument, and is registered here instead of
    // in Fields.
    AnimationEventMethods::Add("OnRecord", &Probe::OnRecord);
    Log::Clear();
  }

  // An object with an Animator running the controller text and a Probe.
  GameObject* Make(const std::string& controllerJson, const std::string& name = "Cat") {
    // A second Make overwrites probe and animator, so a test with two objects must keep the first
    // pointers itself.
    GameObject* go = GameObject::Create(name);
    probe = go->AddComponent<Probe>();
    animator = go->AddComponent<Animator>();
    animator->SetController(AnimatorController::Parse(controllerJson, name + ".controller.json"));
    return go;
  }
  void Frames(int n) { engine.RunFrames(n); }
  AnimatorStateInfo Info(int layer = 0) { return animator->GetCurrentAnimatorStateInfo(layer); }

  Engine engine;
  Animator* animator = nullptr;
  Probe* probe = nullptr;
};
