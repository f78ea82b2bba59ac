/*
 * Checks that JSON templates become objects with typed fields, that copying those objects keeps
 * the links among them, and that bad documents give precise errors. The fixture writes content
 * files under one root and registers Widget; each test then loads through the engine's asset
 * catalog and inspects the objects or lastError(). The Pair template links a parent to its child
 * and the child back, so one document serves the reading, copying and embedding tests.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/DocumentError.h"
#include "engine/core/DocumentReader.h"
#include "engine/core/Engine.h"
#include "engine/core/Instantiate.h"
#include "tests/support/TestContent.h"

namespace {
enum class Mood { Calm, Angry };
}
// These are the spellings a document may use: "Angry" reads as Mood::Angry, while "Sleepy" is not
// listed and gives the "unknown value" error.
ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"});

namespace {
// A plain struct, not a component: its own Fields lets it be read as a nested JSON object under
// Widget's "tuning" key.
struct Tuning {
  float speed = 1.0f;
  std::vector<int> steps;
  template <class F>
  static void Fields(F& f) {
    f.Add("speed", &Tuning::speed);
    f.Add("steps", &Tuning::steps);
  }
};

// Has a field for each kind of value the tests read: number, text, enum, vector, colour, nested
// struct, object reference, component reference and asset.
class Widget : public Behaviour {
 public:
  float power = 0.5f;
  std::string label;
  Mood mood = Mood::Calm;
  Vector2 offset;
  Color tint = Color::white();
  Tuning tuning;
  Ref<GameObject> partner;
  Ref<Widget> twin;
  std::shared_ptr<TextAsset> notes;
  // Stays -1 until Awake runs. It is left out of Fields, so it shows what Awake saw and not what a
  // document held: power 2 gives 20, the default 0.5 would give 5.
  int awakeSeenPower = -1;
  void Awake() override { awakeSeenPower = static_cast<int>(power * 10); }
  template <class F>
  static void Fields(F& f) {
    f.Add("power", &Widget::power);
    f.Add("label", &Widget::label);
    f.Add("mood", &Widget::mood);
    f.Add("offset", &Widget::offset);
    f.Add("tint", &Widget::tint);
    f.Add("tuning", &Widget::tuning);
    f.Add("partner", &Widget::partner);
    f.Add("twin", &Widget::twin);
    f.Add("notes", &Widget::notes);
  }
};

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() {
    content.Write("Notes/hello.txt", "hello");
    // The root's Widget refers to "Pair/Right" before the children are listed, so references can
    // only be resolved once the whole tree exists. The child's twin points back at the root.
    content.Write("Templates/Pair.json", R"({
      "name": "Pair", "layer": 0,
      "transform": {"position": [1, 2], "rotation": 90},
      "components": [{"type": "Widget", "power": 2, "label": "left", "mood": "Angry",
                      "offset": [0.5, -1], "tint": "#FF000080",
                      "tuning": {"speed": 3, "steps": [1, 2, 3]},
                      "partner": {"ref": "Pair/Right"},
                      "twin": {"ref": "Pair/Right", "component": "Widget"},
                      "notes": {"asset": "Notes/hello"}}],
      "children": [{"name": "Right", "active": false,
                    "components": [{"type": "Widget", "enabled": false, "twin": {"ref": "Pair", "component": "Widget"}}]}]
    })");
    // Must come before any template is loaded, because a document names its component types by
    // this string; an unregistered one fails like "Nope" below.
    ComponentRegistry::Register<Widget>("Widget");
  }
  // Writes the document over the same Templates/Bad.json each time and returns the message of the
  // failed load. The cases therefore depend on every load reading the file anew.
  std::string LoadError(const std::string& doc) {
    content.Write("Templates/Bad.json", doc);
    auto t = engine.assets().Load<TemplateAsset>("Templates/Bad");
    EXPECT_EQ(t, nullptr);
    return engine.assets().lastError();
  }
  TestContent content;
  // Declared after content because its initializer calls content.root(); members are built in
  // declaration order and destroyed in reverse.
  Engine engine{EngineOptions{content.root(), nullptr}};
};

TEST_F(DocumentTest, TemplateReadsEveryFieldKindAndReferencesForward) {
  auto t = engine.assets().Load<TemplateAsset>("Templates/Pair");
  ASSERT_NE(t, nullptr) << engine.assets().lastError();
  GameObject* root = t->root();
  auto* w = root->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->power, 2.0f);
  EXPECT_EQ(w->label, "left");
  EXPECT_EQ(w->mood, Mood::Angry);
  EXPECT_EQ(w->offset, Vector2(0.5f, -1.0f));
  // The last two hex digits are alpha: 80 is 128 of 255.
  EXPECT_EQ(w->tint, Color(1, 0, 0, 128 / 255.0f));
  EXPECT_FLOAT_EQ(w->tuning.speed, 3.0f);
  EXPECT_EQ(w->tuning.steps, (std::vector<int>{1, 2, 3}));
  GameObject* right = root->transform()->Find("Right")->gameObject();
  EXPECT_EQ(w->partner.Get(), right);
  EXPECT_EQ(w->twin.Get(), right->GetComponent<Widget>());
  ASSERT_NE(w->notes, nullptr);
  EXPECT_EQ(w->notes->text(), "hello");
  // A position of two numbers leaves z at 0.
  EXPECT_EQ(root->transform()->position(), Vector3(1, 2, 0));
  // A lone rotation number is an angle in degrees about z.
  EXPECT_NEAR(root->transform()->eulerAngles().z, 90.0f, 1e-3);
  EXPECT_FALSE(right->activeSelf());
  EXPECT_FALSE(right->GetComponent<Widget>()->enabled());
  EXPECT_EQ(w->awakeSeenPower, -1) << "template objects never wake";
}

TEST_F(DocumentTest, InstantiateCopiesFieldsRemapsInnerReferencesAndWakesWithCopiedData) {
  auto t = engine.assets().Load<TemplateAsset>("Templates/Pair");
  ASSERT_NE(t, nullptr);
  GameObject* copy = Instantiate(t->root());
  EXPECT_EQ(copy->name(), "Pair(Clone)");
  auto* w = copy->GetComponent<Widget>();
  EXPECT_EQ(w->awakeSeenPower, 20) << "fields are copied before Awake";
  GameObject* right = copy->transform()->Find("Right")->gameObject();
  // The template's partner is the template's own Right, so a plain pointer copy would fail here.
  EXPECT_EQ(w->partner.Get(), right) << "references inside the copy point into the copy";
  EXPECT_EQ(right->GetComponent<Widget>()->twin.Get(), w);
  EXPECT_EQ(w->notes, t->root()->GetComponent<Widget>()->notes) << "assets are shared";
  EXPECT_EQ(w->tuning.steps, (std::vector<int>{1, 2, 3}));

  // Given a component, Instantiate returns the copy's Widget, and the position passed in replaces
  // the template's (1, 2, 0).
  Widget* second = Instantiate(t->root()->GetComponent<Widget>(), Vector3(5, 0, 0), Quaternion::identity());
  EXPECT_EQ(second->transform()->position(), Vector3(5, 0, 0));
  EXPECT_NE(second, w);
}

TEST_F(DocumentTest, ErrorsNameFileObjectPathAndField) {
  // Each document holds one mistake. The expected text starts with the file, then the object path
  // such as Root/Kid, then where it applies the component and field.
  struct Case {
    const char* doc;
    const char* expected;
  } cases[] = {
      {R"({"name": "Root", "components": [{"type": "Nope"}]})", "Templates/Bad.json: Root: Nope: unknown component type"},
      {R"({"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Widget", "speed": 1}]}]})",
       "Templates/Bad.json: Root/Kid: Widget.speed: unknown field of Widget"},
      {R"({"name": "Root", "components": [{"type": "Widget", "partner": {"ref": "Root/Ghost"}}]})",
       "Templates/Bad.json: Root: Widget.partner: no object at 'Root/Ghost'"},
      {R"({"name": "Root", "components": [{"type": "Widget", "notes": {"asset": "Notes/missing"}}]})",
       "Templates/Bad.json: Root: Widget.notes: missing asset 'Notes/missing'"},
      {R"({"name": "Root", "components": [{"type": "Widget", "notes": {"asset": "../../etc/passwd"}}]})",
       "Templates/Bad.json: Root: Widget.notes: missing asset '../../etc/passwd' (address '../../etc/passwd' is not a content address)"},
      {R"({"name": "Root", "components": [{"type": "Widget", "power": "high"}]})",
       "Templates/Bad.json: Root: Widget.power: expected a number"},
      {R"({"name": "Root", "components": [{"type": "Widget", "mood": "Sleepy"}]})",
       "Templates/Bad.json: Root: Widget.mood: unknown value"},
      {R"({"name": "Root", "components": [{"type": "Widget", "twin": {"ref": "Root", "component": "Transform"}}]})",
       "Templates/Bad.json: Root: Widget.twin: reference"},
      {R"({"name": "Root", "colour": 1})", "Templates/Bad.json: Root: colour: unknown key"},
      {R"({"name": )", "Templates/Bad.json: not valid JSON"},
  };
  for (const auto& c : cases) {
    std::string err = LoadError(c.doc);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test. Detail after the prefix, such as what follows "not valid JSON", may vary.
    EXPECT_EQ(err.rfind(c.expected, 0), 0u) << "doc: " << c.doc << "\n got: " << err;
  }
}

// Keys beside "instance" win over the embedded template's own: the name is Inner and not Pair, the
// position (7, 0) and not (1, 2). What is not given, such as the Widget's label, still comes from
// Pair.
TEST_F(DocumentTest, EmbeddedInstanceTakesNameTransformAndActive) {
  content.Write("Templates/Holder.json", R"({"name": "Holder", "children": [
      {"instance": "Templates/Pair", "name": "Inner", "active": false, "transform": {"position": [7, 0]}}]})");
  auto t = engine.assets().Load<TemplateAsset>("Templates/Holder");
  ASSERT_NE(t, nullptr) << engine.assets().lastError();
  Transform* inner = t->root()->transform()->Find("Inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->gameObject()->activeSelf());
  EXPECT_EQ(inner->localPosition(), Vector3(7, 0, 0));
  EXPECT_EQ(inner->gameObject()->GetComponent<Widget>()->label, "left");
}

TEST_F(DocumentTest, SelfEmbeddingTemplateIsAnErrorNotARecursion) {
  // LoadError stores this text as Templates/Bad, so the child names the very template being
  // loaded.
  std::string err = LoadError(R"({"name": "Loop", "children": [{"instance": "Templates/Bad"}]})");
  EXPECT_NE(err.find("includes itself"), std::string::npos) << err;
}
}  // namespace
