/*
 * Exercises a stack of back actions shared by the back key and by the controls that close things
 * themselves. A key press travels from a queued input source through the engine's frame to the
 * manager, which takes the top action off and runs it with the flag true; a direct PopAction
 * passes false. With the stack empty, the key runs the generic action. The actions write to calls,
 * so its order shows what ran and when.
 */
#include "game/shell/BackButtonManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/QueuedInputSource.h"
#include "game/shell/ShellModule.h"

namespace {
class BackButtonManagerTest : public ::testing::Test {
 protected:
  BackButtonManagerTest() {
    RegisterShellComponents();
    auto src = std::make_unique<QueuedInputSource>();
    // The pointer is taken before the move, which leaves src null. The input system owns the
    // source from then on, and keys stays usable as long as that system keeps it.
    keys = src.get();
    engine.AddSystem<InputSystem>(std::move(src));
    engine.Boot();
    manager = GameObject::Create("Managers")->AddComponent<BackButtonManager>();
    engine.RunFrame();
  }
  // One frame with the back key pressed (and released the frame after).
  void PressBack() {
    keys->PressKey(KeyCode::Escape);
    engine.RunFrames(2);
  }
  Engine engine;
  QueuedInputSource* keys = nullptr;
  BackButtonManager* manager = nullptr;
  std::vector<std::string> calls;
};

TEST_F(BackButtonManagerTest, BackKeyRunsTheTopActionWithTheFlagAndTheGenericOneWhenEmpty) {
  manager->SetAction([this] { calls.push_back("lower"); });
  manager->SetAction([this](bool pressed) { calls.push_back(pressed ? "top:key" : "top:control"); });
  manager->SetGenericAction([this] { calls.push_back("generic"); });
  PressBack();
  EXPECT_EQ(calls, (std::vector<std::string>{"top:key"}));
  PressBack();
  // Two actions were pushed, so this third press finds the stack empty and reaches the generic
  // action, which is not part of actionCount.
  PressBack();
  EXPECT_EQ(calls, (std::vector<std::string>{"top:key", "lower", "generic"}));
  EXPECT_EQ(manager->actionCount(), 0u);
}

TEST_F(BackButtonManagerTest, BackKeyDuringACloseRunsWhatLiesBelowTheClosingDialog) {
  // A dialog over the title: its close control popped its Hide; the close
  // animation is still running when the key comes.
  manager->SetAction([this] { calls.push_back("below"); });
  manager->SetAction([this] { calls.push_back("dialog hide"); });
  manager->PopAction();
  PressBack();
  EXPECT_EQ(calls, (std::vector<std::string>{"dialog hide", "below"})) << "the dialog's Hide ran once";
  PressBack();
  EXPECT_EQ(calls.size(), 2u) << "empty stack: the generic action does nothing";
}

TEST_F(BackButtonManagerTest, DisabledKeyLeavesTheStackButPopActionStillWorks) {
  manager->SetAction([this](bool pressed) { calls.push_back(pressed ? "key" : "control"); });
  manager->SetDisable();
  PressBack();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(manager->actionCount(), 1u);
  manager->PopAction();
  EXPECT_EQ(calls, (std::vector<std::string>{"control"}));
  // The direct pop used up the first action, so the key needs a new one to show that it works
  // again.
  manager->SetAction([this](bool pressed) { calls.push_back(pressed ? "key" : "control"); });
  manager->SetEnable();
  PressBack();
  EXPECT_EQ(calls.back(), "key");
}

TEST_F(BackButtonManagerTest, ActionPushedByARunningActionIsLeftOnTop) {
  // An action has to leave the stack before it runs. If it were removed afterwards, the pop would
  // take "pushed" instead, the count would still be 1, and the second press would run "first"
  // again.
  manager->SetAction([this] {
    calls.push_back("first");
    manager->SetAction([this] { calls.push_back("pushed"); });
  });
  PressBack();
  ASSERT_EQ(manager->actionCount(), 1u);
  PressBack();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "pushed"}));
}

TEST_F(BackButtonManagerTest, AnOwnersActionsGoWithItAndTheOthersKeepTheirOrder) {
  // Their addresses serve as two distinct owner keys.
  int dialog = 0, other = 0;
  manager->SetAction([this] { calls.push_back("bottom"); });
  manager->SetAction([this] { calls.push_back("dialog 1"); }, &dialog);
  manager->SetAction([this] { calls.push_back("other"); }, &other);
  manager->SetAction([this] { calls.push_back("dialog 2"); }, &dialog);
  // Removes entries on both sides of "other", leaving "bottom" with "other" above it, so the
  // presses run "other" first.
  manager->DestroyActionsOf(&dialog);
  manager->DestroyActionsOf(nullptr);  // unowned actions are never taken for someone's
  ASSERT_EQ(manager->actionCount(), 2u);
  PressBack();
  PressBack();
  EXPECT_EQ(calls, (std::vector<std::string>{"other", "bottom"}));
}

TEST_F(BackButtonManagerTest, FailingActionIsDroppedAndPopsOnEmptyAreHarmless) {
  // Like the thrown number, this does not derive from std::exception, so a handler for standard
  // exceptions alone would let it out of PopAction.
  struct NotAnException {};
  const std::vector<std::pair<const char*, std::function<void()>>> failures = {
      {"a standard exception", [] { throw std::runtime_error("closing failed"); }},
      {"a number", [] { throw 7; }},
      {"a type of its own", [] { throw NotAnException{}; }},
  };
  manager->SetAction([this] { calls.push_back("below"); });
  for (const auto& [what, fail] : failures) {
    SCOPED_TRACE(what);
    manager->SetAction(fail);
    // The exception stops inside the manager, and the failed entry is neither put back nor
    // followed by the one below it. One entry therefore remains after each round.
    EXPECT_NO_THROW(manager->PopAction());
    EXPECT_EQ(manager->actionCount(), 1u) << "the failed action was still popped";
    // Through the back key as well: the frame goes on.
    manager->SetAction(fail);
    EXPECT_NO_THROW(PressBack());
    EXPECT_EQ(manager->actionCount(), 1u);
  }
  EXPECT_TRUE(calls.empty()) << "the action below was not run";
  // Drops the remaining action without running it; calls is still empty at the end of the test.
  manager->DestroyOneAction();
  EXPECT_EQ(manager->actionCount(), 0u);
  EXPECT_NO_THROW(manager->PopAction());
  EXPECT_NO_THROW(manager->DestroyOneAction());
  manager->SetAction([this] { calls.push_back("a"); });
  manager->SetAction([this] { calls.push_back("b"); });
  manager->DestroyAllAction();
  PressBack();
  EXPECT_TRUE(calls.empty()) << "destroyed actions never run";
}
}  // namespace
