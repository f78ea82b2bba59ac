/*
 * Checks the helpers around the animator: saving and restoring its state across a disable, state
 * events, parameter sets, and binding sequence tracks by name. The fixture parses one controller
 * with two layers and four parameters, which the animator tests share. World time moves only
 * through Frames, a quarter second a step, so the expected times can be worked out by hand. Most
 * checks depend on order: play, step, save, disable, enable.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/SequencePlayer.h"
#include "engine/core/DocumentError.h"
#include "engine/core/Log.h"
#include "game/toolkit/AnimationExtensions.h"
#include "game/toolkit/AnimationParameterSet.h"
#include "game/toolkit/ResumeAnimationState.h"
#include "game/toolkit/SequencePlayerExtensions.h"
#include "game/toolkit/StateEventReceiver.h"
#include "game/toolkit/ToolkitModule.h"
#include "tests/toolkit/ToolkitWorld.h"

namespace {
// Empty states last one second; frames are a quarter second.
const char* const kController = R"({
  "parameters": [{"name": "Speed", "type": "Float", "default": 1}, {"name": "Count", "type": "Int"},
                 {"name": "Grounded", "type": "Bool"}, {"name": "Jump", "type": "Trigger"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle",
              "states": [{"name": "Idle"}, {"name": "Walk", "behaviours": [{"type": "StateEventReceiver"}]}]},
             {"name": "Face", "defaultState": "Blink", "states": [{"name": "Blink"}, {"name": "Smile"}]}]})";

// A behaviour that no state of the controller has, for a search that must find nothing.
class Unused : public StateMachineBehaviour {};

// Gives each test a world with quarter-second frames and the controller parsed afresh.
class AnimationUtilities : public ToolkitWorld {
 protected:
  AnimationUtilities() : ToolkitWorld(0.25) {
    RegisterAnimComponents();
    RegisterToolkitComponents();
    controller = AnimatorController::Parse(kController, "Test.controller.json");
    // Some tests scan the log for failed Play calls, so lines from earlier work must be gone.
    Log::Clear();
  }
  // An inactive object with an animator and a resume component; activate to start.
  GameObject* Make(const std::string& name, bool withParameters, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    // Inactive before the components go on, so the controller and the parameter set are in place
    // by the time the object is activated.
    go->SetActive(false);
    go->AddComponent<Animator>()->SetController(controller);
    auto* r = go->AddComponent<ResumeAnimationState>();
    if (withParameters) r->parameter = AnimationParameterSet::FromController(controller);
    return go;
  }
  static int Hash(const char* s) { return Animator::StringToHash(s); }

  std::shared_ptr<AnimatorController> controller;
};
}  // namespace

// Saves an animator in the middle of its states, lets disabling reset it, and expects enabling to
// bring back both layers, their times and the parameters.
TEST_F(AnimationUtilities, RestoresStatesAndParametersAfterDisabling) {
  GameObject* go = Make("Cat", true);
  // Switched off itself, so it stays inactive when its parent is activated below.
  GameObject* hidden = Make("Hidden", true, go->transform());
  go->SetActive(true);
  auto* a = go->GetComponent<Animator>();
  a->Play("Walk", 0, 0.0f);
  a->Play("Smile", 1, 0.0f);
  Frames(2);
  a->SetFloat("Speed", 3.5f);
  a->SetInteger("Count", 7);
  a->SetBool("Grounded", true);
  a->SetTrigger("Jump");
  // Two frames of 0.25 s in a state that lasts one second make 0.5.
  const float walked = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
  ASSERT_NEAR(walked, 0.5f, 1e-4f);

  ResumeAnimationState::SaveAll(go);
  auto* resume = go->GetComponent<ResumeAnimationState>();
  ASSERT_EQ(resume->layerInfo().size(), 2u);
  // The saved id is the hash of the full path, layer and state, not of the state's name alone.
  EXPECT_EQ(resume->layerInfo()[0].nameHash, Hash("Base Layer.Walk"));
  EXPECT_EQ(resume->layerInfo()[1].nameHash, Hash("Face.Smile"));
  ASSERT_TRUE(resume->parameters().has_value());
  ASSERT_EQ(resume->parameters()->size(), 4u);
  // The values stand in the order of the controller's parameters: Speed, Count, Grounded, Jump.
  EXPECT_EQ(std::get<float>((*resume->parameters())[0]), 3.5f);
  EXPECT_EQ(std::get<int>((*resume->parameters())[1]), 7);
  EXPECT_EQ(std::get<bool>((*resume->parameters())[3]), true);  // the trigger as a bool
  // Only active descendants save.
  EXPECT_FALSE(hidden->GetComponent<ResumeAnimationState>()->parameters().has_value());

  go->SetActive(false);  // the animator falls back to its defaults...
  // Without this reset the checks after enabling would pass even if nothing were restored.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash, Hash("Base Layer.Idle"));
  EXPECT_EQ(a->GetFloat("Speed"), 1.0f);
  go->SetActive(true);  // ...and enabling restores what was saved
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash, Hash("Base Layer.Walk"));
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, walked, 1e-5f);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).fullPathHash, Hash("Face.Smile"));
  EXPECT_EQ(a->GetFloat("Speed"), 3.5f);
  EXPECT_EQ(a->GetInteger("Count"), 7);
  EXPECT_TRUE(a->GetBool("Grounded"));
  // The trigger was saved as a bool and is set again. No transition in this controller uses it up.
  EXPECT_TRUE(a->GetBool("Jump"));
  // It goes on from there.
  Frames(1);
  // From 0.5 one more frame leads to 0.75, so the restored state is playing and not frozen.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, walked + 0.25f, 1e-4f);
  // A restore with an id the animator does not know would show up only as this log line.
  for (const auto& line : Log::Recent()) EXPECT_EQ(line.text.find("Play found no state"), std::string::npos) << line.text;
}

// Enables the component with nothing saved: each layer starts its current state over, and
// parameters keep their values.
TEST_F(AnimationUtilities, WithoutASaveEnablingReplaysEachLayerFromTheStartAndLeavesParameters) {
  GameObject* go = Make("Cat", true);
  go->SetActive(true);
  auto* a = go->GetComponent<Animator>();
  a->Play("Walk", 0, 0.0f);
  Frames(2);
  a->SetFloat("Speed", 2.0f);
  auto* resume = go->GetComponent<ResumeAnimationState>();
  // The layer entries exist before any save, with 0 as the id.
  EXPECT_EQ(resume->layerInfo()[0].nameHash, 0);
  // Only the component is switched off and on. The animator stays active and keeps its state, so
  // what changes is the work of the component's enabling.
  resume->SetEnabled(false);
  resume->SetEnabled(true);
  // Id 0 is the state the layer is in: Walk again, from time 0.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).fullPathHash, Hash("Base Layer.Walk"));
  // Walk had reached 0.5 after two frames, so 0 proves that it was replayed.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(1).fullPathHash, Hash("Face.Blink"));
  EXPECT_EQ(a->GetFloat("Speed"), 2.0f);
  EXPECT_FALSE(resume->parameters().has_value());
  for (const auto& line : Log::Recent()) EXPECT_EQ(line.text.find("Play found no state"), std::string::npos) << line.text;
}

// Attaches counters to the receiver on Walk and follows them through entering, updating and
// leaving the state.
TEST_F(AnimationUtilities, StateEventsReachListenersAddedThroughFindBehaviour) {
  GameObject* go = GameObject::Create("Cat");
  auto* a = go->AddComponent<Animator>();
  a->SetController(controller);
  int enter = 0, update = 0, exit = 0;
  EXPECT_TRUE(AnimationExtensions::FindBehaviour<StateEventReceiver>(*a, [&](StateEventReceiver* r) {
    r->onStateEnter.AddListener([&] { ++enter; });
    r->onStateUpdate.AddListener([&] { ++update; });
    r->onStateExit.AddListener([&] { ++exit; });
  }));
  bool called = false;
  // When no state has the behaviour, the result is false and the callback is not run.
  EXPECT_FALSE(AnimationExtensions::FindBehaviour<Unused>(*a, [&](Unused*) { called = true; }));
  EXPECT_FALSE(called);

  Frames(1);
  EXPECT_EQ(enter + update + exit, 0);  // Idle has no receiver
  a->Play("Walk");
  Frames(3);
  EXPECT_EQ(enter, 1);
  // Three frames give three updates, so the frame that enters the state also updates it.
  EXPECT_EQ(update, 3);
  EXPECT_EQ(exit, 0);
  a->Play("Idle");
  Frames(1);
  EXPECT_EQ(exit, 1);
  // The frame that leaves Walk reports the exit but no further update.
  EXPECT_EQ(update, 3);
}

// Reads parameter sets from documents, valid and broken, and builds one from a controller.
TEST_F(AnimationUtilities, ParameterSetDocuments) {
  // A type may be written as its name or its number, and may be left out, as may the hash.
  auto set = AnimationParameterSet::FromJson(nlohmann::json::parse(R"({"parameterInfos": [
      {"type": "FLOAT", "name": "Speed"}, {"type": 3, "name": "Count", "hashName": 42}, {"name": "Nothing"}]})"),
                                             "Test.params.json");
  ASSERT_EQ(set->parameterInfos.size(), 3u);
  EXPECT_EQ(set->parameterInfos[0].type, ParameterType::FLOAT);
  // A missing hash is computed from the name.
  EXPECT_EQ(set->parameterInfos[0].hashName, Animator::StringToHash("Speed"));
  EXPECT_EQ(set->parameterInfos[1].type, ParameterType::INT);
  // A hash that is given is kept, even though it is not the one computed from the name.
  EXPECT_EQ(set->parameterInfos[1].hashName, 42);
  EXPECT_EQ(set->parameterInfos[2].type, ParameterType::NONE);
  // In turn: an unknown type name, a type number out of range, an object where a list belongs, a
  // hash that is not whole, and a root that is not an object.
  for (const char* bad : {R"({"parameterInfos": [{"type": "DOUBLE"}]})", R"({"parameterInfos": [{"type": 5}]})",
                          R"({"parameterInfos": {}})", R"({"parameterInfos": [{"hashName": 1.5}]})", "[]"})
    EXPECT_THROW(AnimationParameterSet::FromJson(nlohmann::json::parse(bad), "Bad.params.json"), DocumentError) << bad;

  auto fromController = AnimationParameterSet::FromController(controller);
  // The set follows the order of the controller's parameters, which the saved values rely on too.
  ASSERT_EQ(fromController->parameterInfos.size(), 4u);
  EXPECT_EQ(fromController->parameterInfos[2].type, ParameterType::BOOL);
  EXPECT_EQ(fromController->parameterInfos[3].type, ParameterType::TRIGGER);
  EXPECT_EQ(fromController->parameterInfos[3].name, "Jump");
}

// Binds objects to sequence tracks by the tracks' names, without playing anything.
TEST_F(AnimationUtilities, SequenceBindingByStreamName) {
  auto sequence = Sequence::Parse(R"({"duration": 2, "tracks": [
      {"name": "Door", "type": "Activation", "clips": [{"start": 0, "duration": 1}]},
      {"name": "Lamp", "type": "Activation", "clips": [{"start": 1, "duration": 1}]}]})",
                                  "Test.sequence.json");
  GameObject* host = GameObject::Create("Director");
  // Inactive, and with playOnAwake off, so the sequence cannot start while its tracks are being
  // bound.
  host->SetActive(false);
  auto* player = host->AddComponent<SequencePlayer>();
  player->playOnAwake = false;
  player->SetSequence(sequence);
  GameObject* door = GameObject::Create("Door");
  GameObject* lamp = GameObject::Create("Lamp");
  auto* doorPart = door->AddComponent<ResumeAnimationState>();

  // Takes the track name from the component's object, here Door, and binds the component itself.
  SequencePlayerExtensions::BindName(*player, doorPart);
  SequencePlayerExtensions::Bind(*player, "Lamp", lamp->transform());
  SequencePlayerExtensions::Bind(*player, "Nowhere", door->transform());  // binds nothing
  // Still the component: the call for the unknown track has not replaced it with the door's
  // transform.
  EXPECT_EQ(player->GetGenericBinding(sequence->FindTrack("Door")), doorPart);
  EXPECT_EQ(player->GetGenericBinding(sequence->FindTrack("Lamp")), lamp->transform());
}
