/*
 * Checks that calls written in a template document are bound to component methods at load and run
 * when the event fires. The fixture registers the component types, splices call lists into a
 * document, writes it to the test content and loads it through the engine's assets. One test
 * instantiates the loaded template and invokes the events of the copy, while another expects the
 * load to give null and reads the reason from lastError(). The last test needs no engine: it
 * drives a SceneEvent directly to check removal of listeners.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIModule.h"
#include "tests/support/TestContent.h"

namespace {
// Right is 1, so passing it to Counter::Add changes the count; Left would add 0 and prove nothing.
enum class Side { Left = 0, Right = 1 };

// A target whose public methods documents bind to.
class Counter : public Behaviour {
 public:
  int count = 0, pings = 0;
  float scaled = 0;
  bool flag = false;
  std::string label;
  void Add(int n) { count += n; }
  void Ping() { ++pings; }
  void Scale(float f) { scaled = f; }
  void SetFlag(bool b) { flag = b; }
  void SetLabel(std::string s) { label = std::move(s); }
  template <class F>
  static void Fields(F& f) {
    // These strings are what a document writes under "method". The parameter type decides which
    // "arg" is accepted: Add takes an int, so "x" is refused at load.
    f.Method("Add", &Counter::Add);
    f.Method("Ping", &Counter::Ping);
    f.Method("Scale", &Counter::Scale);
    f.Method("SetFlag", &Counter::SetFlag);
    f.Method("SetLabel", &Counter::SetLabel);
  }
};

// An event with an enumeration argument, as an orientation event has.
class Emitter : public Behaviour {
 public:
  SceneEvent<Side> onSide;
  template <class F>
  static void Fields(F& f) {
    // Lets a document store calls for this event under the key "onSide".
    f.Add("onSide", &Emitter::onSide);
  }
};
}  // namespace

class SceneEventTest : public ::testing::Test {
 protected:
  // Documents name component types by string, so the registrations have to be done before a test
  // calls Load.
  SceneEventTest() {
    RegisterUIComponents();
    ComponentRegistry::Register<Counter>("Counter");
    ComponentRegistry::Register<Emitter>("Emitter");
  }
  // A template whose Button, Toggle, Slider and Emitter call into Root/Target.
  std::string Doc(const std::string& onClick) {
    // onClick is pasted in as raw JSON, so it must be a complete value with its own brackets. The
    // other events have fixed call lists without "arg", which makes their methods take the event's
    // own value.
    return R"({"name": "Root", "children": [
      {"name": "Target", "components": [{"type": "Counter"}]},
      {"name": "Panel"},
      {"name": "Button", "components": [{"type": "Button", "onClick": )" +
           onClick + R"(}]},
      {"name": "Toggle", "components": [{"type": "Toggle", "onValueChanged": [
        {"target": {"ref": "Root/Target", "component": "Counter"}, "method": "SetFlag"}]}]},
      {"name": "Slider", "components": [{"type": "Slider", "onValueChanged": [
        {"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Scale"},
        {"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Add"}]}]},
      {"name": "Emitter", "components": [{"type": "Emitter", "onSide": [
        {"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Add"}]}]}
    ]})";
  }
  // Gives null when the document is rejected, with the reason in lastError(). Every call
  // overwrites the same path, so the loop over bad cases relies on each load reading the new text.
  std::shared_ptr<TemplateAsset> Load(const std::string& doc) {
    content.Write("Ui/Events.json", doc);
    return engine.assets().Load<TemplateAsset>("Ui/Events");
  }
  // Declared before engine because members are built in this order and the engine's options need
  // content.root(). Destruction runs in reverse, so the engine goes first.
  TestContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
};

TEST_F(SceneEventTest, DocumentCallsReachOtherObjectsMethodsInOrderWithTheirArguments) {
  auto t = Load(Doc(R"([
    {"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Add", "arg": 3},
    {"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Ping"},
    {"target": {"ref": "Root/Target", "component": "Counter"}, "method": "SetLabel", "arg": "hi"},
    {"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Scale", "arg": 2},
    {"target": {"ref": "Root/Panel"}, "method": "SetActive", "arg": false}])"));
  ASSERT_TRUE(t) << engine.assets().lastError();
  GameObject* root = Instantiate(t->root());
  auto* target = root->transform()->Find("Target")->GetComponent<Counter>();
  GameObject* panel = root->transform()->Find("Panel")->gameObject();
  auto* button = root->transform()->Find("Button")->GetComponent<Button>();
  // The listener records the count at the moment it runs: 3 shows that the stored Add came before
  // it, while 0 would mean the listener ran first.
  std::vector<std::string> order;
  button->onClick().AddListener([&] { order.push_back("listener sees count " + std::to_string(target->count)); });
  button->onClick().Invoke();
  EXPECT_EQ(target->count, 3);
  EXPECT_EQ(target->pings, 1);
  EXPECT_EQ(target->label, "hi");
  EXPECT_FLOAT_EQ(target->scaled, 2.0f);
  // This call's target has no "component", so SetActive is looked up on the game object itself.
  EXPECT_FALSE(panel->activeSelf());
  // Stored calls first, then code listeners.
  EXPECT_EQ(order, (std::vector<std::string>{"listener sees count 3"}));

  // Without a fixed argument a method gets the event's own, converted to its type.
  root->transform()->Find("Toggle")->GetComponent<Toggle>()->onValueChanged().Invoke(true);
  EXPECT_TRUE(target->flag);
  // One event feeds two stored calls: Scale gets 4.75 as it is, and Add gets it cut to the whole
  // number 4, so the count goes from 3 to 7.
  root->transform()->Find("Slider")->GetComponent<Slider>()->onValueChanged().Invoke(4.75f);
  EXPECT_FLOAT_EQ(target->scaled, 4.75f);
  EXPECT_EQ(target->count, 3 + 4);
  root->transform()->Find("Emitter")->GetComponent<Emitter>()->onSide.Invoke(Side::Right);
  EXPECT_EQ(target->count, 3 + 4 + 1);

  // The template's own target is untouched: the copy's calls point into the copy.
  EXPECT_EQ(t->root()->transform()->Find("Target")->GetComponent<Counter>()->count, 0);
}

TEST_F(SceneEventTest, BadCallsAreDocumentErrorsNamingTheProblem) {
  struct Case {
    const char* calls;
    const char* error;
  } cases[] = {
      {R"([{"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Nope"}])",
       "Counter has no event method 'Nope'"},
      {R"([{"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Add", "arg": "x"}])",
       "expected a whole number"},
      {R"([{"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Add"}])",
       "'Add' needs an \"arg\" (a whole number) that this event does not pass"},
      {R"([{"target": {"ref": "Root/Target", "component": "Counter"}, "method": "Ping", "arg": 1}])",
       "'Ping' takes no argument"},
      {R"([{"target": {"ref": "Root/Missing", "component": "Counter"}, "method": "Ping"}])", "no object at 'Root/Missing'"},
      {R"([{"target": {"ref": "Root/Panel"}, "method": "Ping"}])", "has no event method 'Ping'"},
      {R"([{"target": {"ref": "Root/Target"}, "method": "Ping", "when": 1}])", "unknown key 'when'"},
      {R"({"target": 1})", "expected a list of calls"},
  };
  for (const auto& c : cases) {
    // Adds the call text to a failure message, so the failing case can be told apart in the loop.
    SCOPED_TRACE(c.calls);
    EXPECT_EQ(Load(Doc(c.calls)), nullptr);
    EXPECT_THAT(engine.assets().lastError(), ::testing::HasSubstr(c.error));
    // The message must also name the property that holds the bad call, not just the problem.
    EXPECT_THAT(engine.assets().lastError(), ::testing::HasSubstr("onClick"));
  }
}

TEST(SceneEventListeners, ListenersCanBeRemovedEvenWhileTheEventRuns) {
  SceneEvent<int> e;
  std::vector<int> seen;
  // Captured by reference because the id is known only after AddListener returns; it is set by the
  // time the first Invoke runs the listener.
  int self = 0;
  self = e.AddListener([&](int v) {
    seen.push_back(v);
    e.RemoveListener(self);
  });
  const int other = e.AddListener([&](int v) { seen.push_back(v * 10); });
  // The first listener adds 1 and removes itself, and the second must still run in the same pass
  // and add 10. The next Invoke reaches only the second, which adds 20.
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 10, 20}));
  e.RemoveListener(other);
  e.Invoke(3);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(e.listenerCount(), 0u);
}
