/*
 * Checks how controller JSON is read: the exact error text for bad documents, the values curves
 * take between keys, and loading through the asset system. The first two parts call
 * AnimatorController::Parse on strings, so they need no files. The last writes real files to a
 * temporary content root, starts its own engine on it and follows a controller from address to
 * template to running object. Error texts carry the document's name and a path to the faulty
 * element, and the asset system puts the address in front.
 */
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/DocumentError.h"
#include "engine/core/Instantiate.h"
#include "tests/anim/AnimFixture.h"
#include "tests/support/TestContent.h"

namespace {
// Only DocumentError is turned into text; another exception type escapes and fails the test. A
// document that parses gives "(no error)", which matches no expected message, so a check that
// stops working shows up as a mismatch.
std::string ErrorOf(const std::string& doc) {
  try {
    AnimatorController::Parse(doc, "Bad.controller.json");
  } catch (const DocumentError& e) {
    return e.what();
  }
  return "(no error)";
}
}  // namespace

TEST_F(AnimTest, ControllerDocumentErrorsNameThePlace) {
  struct Case {
    const char* doc;
    const char* message;
  };
  // Messages are compared whole, so rewording one in the parser means changing it here. Some rows
  // also pin behaviour beyond the text. {"layer": []} lacks "layers" too, yet the unknown key is
  // what gets reported. An unnamed layer appears as "Base Layer". The clip rows have a state A
  // that doesn't use clip C, so clips are checked even when nothing plays them. The Probe rows
  // depend on the fields registered by the fixture: value is a number, tint is a colour and calls
  // isn't registered.
  const Case cases[] = {
      {"[1, 2]", "Bad.controller.json: expected an object, got [1,2]"},
      {"{", "Bad.controller.json: not valid JSON"},
      {R"({"layers": []})", "Bad.controller.json.layers: a controller needs at least one layer"},
      {R"({"layers": [{"states": []}]})", "Bad.controller.json.layers[0].states: a layer needs at least one state"},
      {R"({"layer": []})", "Bad.controller.json: unknown key 'layer'"},
      {R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})",
       "Bad.controller.json.layers[0].states[1].name: two states are named \"A\""},
      {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "B", "hasExitTime": true}]}]}]})",
       "Bad.controller.json.layers[0].states[0].transitions[0].to: no state \"B\" in layer \"Base Layer\""},
      {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A"}]}]}]})",
       "Bad.controller.json.layers[0].states[0].transitions[0]: a transition needs conditions or an exit time, or it "
       "would fire every frame"},
      {R"({"layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Go"}]}]}]}]})",
       "Bad.controller.json.layers[0].states[0].transitions[0].conditions[0].parameter: unknown parameter \"Go\""},
      {R"({"parameters": [{"name": "F", "type": "Float"}],
           "layers": [{"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "F", "mode": "If"}]}]}]}]})",
       "Bad.controller.json.layers[0].states[0].transitions[0].conditions[0].mode: this mode does not apply to "
       "parameter \"F\""},
      {R"({"parameters": [{"name": "F", "type": "Double"}], "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.parameters[0].type: expected a type Float, Int, Bool or Trigger, got \"Double\""},
      {R"({"parameters": [{"name": "F", "type": "Int"}, {"name": "F", "type": "Bool"}], "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.parameters[1].name: parameter \"F\" has the id of an earlier parameter"},
      {R"({"layers": [{"states": [{"name": "A", "clip": "Missing"}]}]})",
       "Bad.controller.json.layers[0].states[0].clip: no clip named \"Missing\" in \"clips\""},
      {R"({"clips": {"C": {"curves": [{"property": "position.x", "keys": [[0, 1]]}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.curves[0]: unknown property \"position.x\" (a component field needs \"component\")"},
      {R"({"clips": {"C": {"curves": [{"property": "localScale.w", "keys": [[0, 1]]}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.curves[0]: expected localScale.x, .y or .z, got \"localScale.w\""},
      {R"({"clips": {"C": {"curves": [{"component": "Nope", "property": "x", "keys": [[0, 1]]}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.curves[0]: unknown component type \"Nope\""},
      {R"({"clips": {"C": {"curves": [{"component": "Probe", "property": "calls", "keys": [[0, 1]]}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.curves[0]: Probe has no field \"calls\""},
      {R"({"clips": {"C": {"curves": [{"component": "Probe", "property": "value.r", "keys": [[0, 1]]}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.curves[0]: Probe.value is not a colour field"},
      {R"({"clips": {"C": {"curves": [{"component": "Probe", "property": "tint", "keys": [[0, 1]]}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.curves[0]: Probe.tint is not a number or flag field"},
      {R"({"clips": {"C": {"length": 0.5, "curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 2]]}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.length: keys or events lie past the clip's length"},
      {R"({"clips": {"C": {"length": 0}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.length: expected a length above 0 seconds"},
      {R"({"clips": {"C": {"curves": [{"property": "localScale.x", "keys": []}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.curves[0].keys: a curve needs at least one key"},
      {R"({"clips": {"C": {"events": [{"time": 1}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.events[0]: missing 'function'"},
      {R"({"clips": {"C": {"events": [{"time": 1, "function": "F", "int": 1.5}]}}, "layers": [{"states": [{"name": "A"}]}]})",
       "Bad.controller.json.clips.C.events[0].int: expected a 32-bit whole number"},
      {R"({"layers": [{"states": [{"name": "A", "behaviours": [{"type": "Unheard"}]}]}]})",
       "Bad.controller.json.layers[0].states[0].behaviours[0].type: unknown state behaviour \"Unheard\""},
      {R"({"layers": [{"states": [{"name": "A"}], "defaultState": "B"}]})",
       "Bad.controller.json.layers[0].defaultState: no state \"B\""},
  };
  // Printing the document on failure tells the rows apart, since they share one EXPECT line.
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.doc), c.message) << c.doc;
}

TEST_F(AnimTest, KeyInterpolationModes) {
  // Wraps one curve in the smallest controller that parses, so curves are tested through the JSON
  // reader and not built by hand. The return is by value, because callers use the clip after the
  // local controller pointer is gone.
  auto clipOf = [](const std::string& curve) {
    auto c = AnimatorController::Parse(R"({"clips": {"C": {"curves": [)" + curve + R"(]}}, "layers": [{"states": [{"name": "A", "clip": "C"}]}]})",
                                       "K.json");
    return c->clips.at("C");
  };
  struct Case {
    const char* curve;
    float at, expected;
  };
  // Linear from 0 to 2 gives 0.5 at a quarter of the way. Constant still holds 0 at 0.99 and takes
  // the new value exactly at its key, 1.0. Smooth must pass through its middle key, so it gives 1
  // at time 1. In the last row both tangents are 0, and a cubic with flat ends, 3t^2 - 2t^3, gives
  // 0.75 - 0.25 = 0.5 at the midpoint.
  const Case cases[] = {
      {R"({"property": "localScale.x", "keys": [[0, 0], [1, 2]]})", 0.25f, 0.5f},
      {R"({"property": "localScale.x", "interpolation": "Constant", "keys": [[0, 0], [1, 2]]})", 0.99f, 0.0f},
      {R"({"property": "localScale.x", "interpolation": "Constant", "keys": [[0, 0], [1, 2]]})", 1.0f, 2.0f},
      {R"({"property": "active", "keys": [[0, 0], [1, 1]]})", 0.5f, 0.0f},  // flags step by default
      {R"({"property": "localScale.x", "interpolation": "Smooth", "keys": [[0, 0], [1, 1], [2, 0]]})", 1.0f, 1.0f},
      {R"({"property": "localScale.x", "keys": [{"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 1, "inTangent": 0}]})",
       0.5f, 0.5f},
  };
  for (const auto& c : cases) EXPECT_NEAR(clipOf(c.curve)->curves[0].curve.Evaluate(c.at), c.expected, 1e-5f) << c.curve;
  // Smooth keys ease in and out of the end points; linear ones do not.
  const auto smooth = clipOf(R"({"property": "localScale.x", "interpolation": "Smooth", "keys": [[0, 0], [1, 1]]})");
  // A linear curve would give 0.1 here; a cubic with flat ends gives about 0.028, so the check
  // tells easing from a straight line.
  EXPECT_LT(smooth->curves[0].curve.Evaluate(0.1f), 0.1f);
}

// Doesn't use the fixture, because its engine has to be built with a content root. The component
// registration and log clearing that AnimTest::SetUp does are therefore repeated here.
TEST(AnimatorContentTest, ControllersAndClipsLoadByAddressAndFromTemplates) {
  // Declared before the engine, so it is destroyed after it and outlives the engine that reads
  // from its root.
  TestContent content;
  // Addresses used later are the path below the root without the final ".json": this file is
  // loaded as "Animations/Bump.anim".
  content.Write("Animations/Bump.anim.json",
                R"({"length": 1, "loop": true, "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]})");
  content.Write("Animations/Cat.controller.json", R"({
    "parameters": [{"name": "Walk", "type": "Trigger"}],
    "layers": [{"states": [{"name": "Idle", "transitions": [{"to": "Walk", "conditions": [{"parameter": "Walk"}]}]},
                           {"name": "Walk", "clip": {"asset": "Animations/Bump.anim"}}]}]})");
  content.Write("Animations/Broken.controller.json", R"({"layers": []})");
  // The Animator's settings come from the template here, so the test covers the asset reference
  // and the updateMode name as scene data would give them.
  content.Write("Cat.json", R"({"name": "Cat", "components": [
    {"type": "Animator", "controller": {"asset": "Animations/Cat.controller"}, "updateMode": "UnscaledTime"}]})");
  Engine engine{EngineOptions{content.root(), nullptr}};
  RegisterAnimComponents();
  Log::Clear();

  auto controller = engine.assets().Load<AnimatorController>("Animations/Cat.controller");
  ASSERT_NE(controller, nullptr);
  // The clip file has no name of its own inside; "Bump" is taken from the file name.
  EXPECT_EQ(controller->layers[0].states[1].clip->name, "Bump");
  EXPECT_EQ(controller->layers[0].states[1].clip, engine.assets().Load<AnimationClip>("Animations/Bump.anim"))
      << "a clip file is one shared asset";

  // Through the asset system a bad document gives a null pointer and a log entry, where Parse
  // itself throws.
  EXPECT_EQ(engine.assets().Load<AnimatorController>("Animations/Broken.controller"), nullptr);
  EXPECT_TRUE(Log::Contains("asset 'Animations/Broken.controller': Animations/Broken.controller.json.layers: a controller "
                            "needs at least one layer"));

  auto tmpl = engine.assets().Load<TemplateAsset>("Cat");
  ASSERT_NE(tmpl, nullptr);
  GameObject* cat = Instantiate(tmpl->root());
  auto* a = cat->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  // Same pointer as the direct load above, so the template shares the controller and doesn't parse
  // a second one.
  EXPECT_EQ(a->controller(), controller);
  EXPECT_EQ(a->updateMode(), AnimatorUpdateMode::UnscaledTime);
  Time::SetTimeScale(0.0f);
  a->SetTrigger("Walk");
  // The first frame takes the trigger and enters Walk at time 0. The other 30 play 0.5 s of a
  // curve where y equals the time, hence 0.5 below.
  engine.RunFrames(31);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
  EXPECT_NEAR(cat->transform()->localPosition().y, 0.5f, 1e-4f) << "runs at time scale 0 in unscaled mode";
}
