/*
 * Plays sequence documents on a SequencePlayer and checks activation, signal, animation and custom
 * clip tracks, the play state, and the errors reported for bad documents. A test parses a document
 * into a player, binds its tracks to scene objects, calls Play and then advances frames or moves
 * the time by hand. Custom clips are watched through a recording clip type, whose behaviours
 * append their lifecycle calls, with the frame count, to one shared list. That list outlives a
 * single test, so the fixture empties it before each one.
 */
#include "engine/anim/SequencePlayer.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/DocumentError.h"
#include "engine/core/Instantiate.h"
#include "tests/anim/AnimFixture.h"
#include "tests/support/TestContent.h"

namespace {
using Calls = std::vector<std::string>;

Calls& Seen() {
  static Calls calls;
  return calls;
}

// Writes each lifecycle call as label.Event@frame, so one comparison checks the order, the clip
// and the frame together. ProcessFrame is only counted, because an entry for every frame would
// swamp the list.
class RecordingBehaviour : public SequenceBehaviour {
 public:
  std::string label;
  void OnGraphStart() override { Add("GraphStart"); }
  void OnGraphStop() override { Add("GraphStop"); }
  void OnBehaviourPlay(const SequenceFrameInfo&) override { Add("Play"); }
  void OnBehaviourPause(const SequenceFrameInfo&) override { Add("Pause"); }
  void ProcessFrame(const SequenceFrameInfo& info, Object* bound) override {
    // The cast gives null when nothing is bound or the target is not a GameObject, and lastBound
    // then keeps its earlier value.
    if (auto* go = dynamic_cast<GameObject*>(bound)) lastBound = go->name();
    lastTime = info.time;
    ++processed;
  }
  std::string lastBound;
  double lastTime = -1.0;
  int processed = 0;

 private:
  void Add(const char* what) { Seen().push_back(label + "." + what + "@" + std::to_string(Time::frameCount())); }
};

// A custom clip type, as the game registers its own (one sound per clip, ...).
class RecordingClip : public SequenceClip {
 public:
  std::string label;
  // Points to the behaviour created most recently and does not own it: the unique_ptr handed to
  // the player does. It is mutable because CreateBehaviour is const.
  mutable RecordingBehaviour* last = nullptr;
  std::unique_ptr<SequenceBehaviour> CreateBehaviour(SequencePlayer&) const override {
    auto b = std::make_unique<RecordingBehaviour>();
    b->label = label;
    last = b.get();
    return b;
  }
  template <class F>
  static void Fields(F& f) {
    // Makes label a key that a clip may carry in the document. A key not listed here is an error,
    // as the misspelt "lable" further down shows.
    f.Add("label", &RecordingClip::label);
  }
};
}  // namespace

class SequencePlayerTest : public AnimTest {
 protected:
  void SetUp() override {
    AnimTest::SetUp();
    // The type has to be registered before a test parses its document, because Parse rejects clip
    // type names it does not know.
    SequenceClipRegistry::Register<RecordingClip>("RecordingClip");
    Seen().clear();
  }
  // Nothing is bound yet: callers bind the tracks first and then call Play, which already
  // evaluates time 0.
  SequencePlayer* MakePlayer(const std::string& doc, const std::string& name = "Director") {
    GameObject* go = GameObject::Create(name);
    auto* p = go->AddComponent<SequencePlayer>();
    p->SetSequence(Sequence::Parse(doc, name + ".sequence.json"));
    return p;
  }
  // Finds the track object that SetGenericBinding takes as its key, or null if no output carries
  // the name.
  const SequenceTrack* Track(SequencePlayer* p, const std::string& name) {
    for (const auto& o : p->outputs())
      if (o.streamName == name) return o.sourceObject;
    return nullptr;
  }
};

TEST_F(SequencePlayerTest, ActivationTracksShowTheirObjectInsideClipsThenApplyThePostPlaybackState) {
  struct Case {
    const char* post;
    bool startActive;
    bool afterStop;
  };
  // LeaveAsIs keeps what the track set last, which is inactive because the clip is over by then.
  // Revert brings back the state from before Play, so it is tried with both starting states.
  const Case cases[] = {{"LeaveAsIs", true, false}, {"Active", false, true}, {"Inactive", true, false},
                        {"Revert", true, true},     {"Revert", false, false}};
  for (const auto& c : cases) {
    SequencePlayer* p = MakePlayer(std::string(R"({"duration": 1.5, "tracks": [{"name": "Door", "type": "Activation",
        "postPlaybackState": ")") + c.post + R"(", "clips": [{"start": 0.5, "duration": 0.5}]}]})");
    p->wrapMode = SequenceWrapMode::None;
    // Every case adds another "Door" beside the earlier ones. That is harmless because the binding
    // goes by pointer, not by name.
    GameObject* door = GameObject::Create("Door");
    door->SetActive(c.startActive);
    p->SetGenericBinding(Track(p, "Door"), door);
    p->Play();
    // No frame has run yet: Play itself applies time 0, which lies before the clip, so even a door
    // that started active is hidden at once.
    EXPECT_FALSE(door->activeSelf()) << c.post;
    Frames(29);
    EXPECT_FALSE(door->activeSelf()) << c.post;
    Frames(1);  // 0.5 s
    EXPECT_TRUE(door->activeSelf()) << c.post;
    Frames(29);
    EXPECT_TRUE(door->activeSelf()) << c.post;
    Frames(1);  // 1.0 s: the clip's end is outside it
    EXPECT_FALSE(door->activeSelf()) << c.post;
    Frames(29);
    EXPECT_EQ(p->state(), SequencePlayState::Playing);
    Frames(1);  // 1.5 s: the end; None stops
    EXPECT_EQ(p->state(), SequencePlayState::Stopped) << c.post;
    EXPECT_EQ(door->activeSelf(), c.afterStop) << c.post << " starting " << c.startActive;
    EXPECT_DOUBLE_EQ(p->time(), 0.0) << "stopping rewinds";
  }
}

TEST_F(SequencePlayerTest, SignalMarkersFireOnceAsTimePassesAndAgainEachLoop) {
  // The markers are listed out of time order on purpose; they fire by their time, not by their
  // place in the document.
  SequencePlayer* p = MakePlayer(R"({"duration": 1, "tracks": [{"name": "Cues", "type": "Signal", "markers": [
      {"time": 0, "function": "OnPing"}, {"time": 1, "function": "OnText", "string": "end"},
      {"time": 0.5, "function": "OnInt", "int": 5}]}]})");
  p->wrapMode = SequenceWrapMode::Loop;
  GameObject* cat = GameObject::Create("Cat");
  Probe* probe = cat->AddComponent<Probe>();
  // This binds by track name through the player's bindings list, while other tests pass the track
  // object to SetGenericBinding.
  p->bindings.push_back({"Cues", cat});
  p->Play();
  EXPECT_EQ(probe->calls, (Calls{"OnPing @0"})) << "a marker at the start fires when play starts";
  Frames(90);
  // Frame 60 is both the end of one loop and the start of the next. The end marker fires first and
  // the start marker after it, so nothing is lost or swapped at the wrap.
  EXPECT_EQ(probe->calls, (Calls{"OnPing @0", "OnInt 5 @30", "OnText end @60", "OnPing @60", "OnInt 5 @90"}));
  EXPECT_NEAR(p->time(), 0.5, 1e-6);
}

TEST_F(SequencePlayerTest, CustomClipsPlayPauseAndEndWithTheGraph) {
  SequencePlayer* p = MakePlayer(R"({"duration": 2, "tracks": [{"name": "Sound", "type": "Custom", "clips": [
      {"start": 0.25, "duration": 0.25, "type": "RecordingClip", "label": "A"},
      {"start": 0.605, "duration": 0.005, "type": "RecordingClip", "label": "B"}]}]})");
  GameObject* speaker = GameObject::Create("Speaker");
  p->SetGenericBinding(Track(p, "Sound"), speaker);
  p->Play();
  EXPECT_EQ(Seen(), (Calls{"A.GraphStart@0", "B.GraphStart@0"}));
  Frames(20);
  p->Pause();
  Frames(5);
  EXPECT_NEAR(p->time(), 20 / 60.0, 1e-6) << "a paused player holds its time";
  p->Resume();
  // B covers 0.605 s to 0.61 s, which is 36.3 to 36.6 frames. The first frame beyond it is 37, and
  // the five paused frames move that to 42, where Play and Pause come together. The same shift
  // ends A at 35 instead of 30.
  Frames(22);  // frame 47, 0.7 s
  EXPECT_EQ(Seen(), (Calls{"A.GraphStart@0", "B.GraphStart@0", "A.Play@15", "A.Pause@20", "A.Play@25",
                           "A.Pause@35", "B.Play@42", "B.Pause@42"}))
      << "B lies between two frames and still plays";
  // The cast relies on the first clip in the document being a RecordingClip. Its behaviour is read
  // before Stop, while the graph that uses it is still running.
  const auto* clipA = static_cast<const RecordingClip*>(p->sequence()->tracks[0].clips[0].custom.get());
  ASSERT_NE(clipA->last, nullptr);
  EXPECT_EQ(clipA->last->lastBound, "Speaker");
  EXPECT_EQ(clipA->last->processed, 6 + 1 + 9) << "frames 15..20, the resume at 25, frames 26..34";
  Seen().clear();
  p->Stop();
  EXPECT_EQ(Seen(), (Calls{"A.GraphStop@47", "B.GraphStop@47"}));
}

TEST_F(SequencePlayerTest, AnimationTracksWriteOverTheBoundObjectsAnimator) {
  SequencePlayer* p = MakePlayer(R"({"tracks": [{"name": "Cat", "type": "Animation", "clips": [
      {"start": 0, "duration": 1, "clip": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 2]]}]}},
      {"start": 1, "duration": 1, "clipIn": 0.5, "speed": 2,
       "clip": {"length": 1, "loop": true, "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]}}]}]})");
  // The animator's own clip holds x at 5, so x shows who wrote last: 5 means the animator,
  // anything else the track.
  GameObject* cat = Make(R"({"clips": {"Stay": {"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 5]]}]}},
                             "layers": [{"states": [{"name": "S", "clip": "Stay"}]}]})");
  // Bound the way SequencePlayerExtensions.Bind would: the output named like the object.
  for (const auto& out : p->outputs())
    if (out.streamName == cat->name()) p->SetGenericBinding(out.sourceObject, animator);
  p->Play();
  Frames(30);
  // At 0.5 s the track's curve from 0 to 2 gives 1.
  EXPECT_NEAR(cat->transform()->localPosition().x, 1.0f, 1e-4f) << "the sequence's curve wins over the animator's";
  Frames(45);  // 1.25 s: second clip, 0.5 + 0.25 * 2 = 1.0 -> wraps to 0
  EXPECT_NEAR(cat->transform()->localPosition().y, 0.0f, 1e-3f);
  Frames(6);  // 1.35 s: 0.5 + 0.35 * 2 = 1.2 -> 0.2
  EXPECT_NEAR(cat->transform()->localPosition().y, 0.2f, 1e-3f);
  EXPECT_FLOAT_EQ(cat->transform()->localPosition().x, 5.0f) << "after its clip the track lets the animator be";
  // Bound elsewhere mid-play: the new object moves, the old one is let go.
  GameObject* other = GameObject::Create("Other");
  // The first binding was an Animator and this one is a GameObject without any, so an animation
  // track accepts both.
  p->SetGenericBinding(Track(p, "Cat"), other);
  const float catY = cat->transform()->localPosition().y;
  Frames(6);  // 1.45 s: 1.4 -> 0.4
  EXPECT_NEAR(other->transform()->localPosition().y, 0.4f, 1e-3f);
  // Exact equality works because nothing writes this y any more: the track has moved on and the
  // animator's clip has no y curve.
  EXPECT_FLOAT_EQ(cat->transform()->localPosition().y, catY);
  // This brings the total to 147 frames, or 2.45 s. The document gives no duration, and the time
  // stops at 2.0, where the last clip ends.
  Frames(60);
  EXPECT_EQ(p->state(), SequencePlayState::Playing) << "Hold keeps playing at the end";
  EXPECT_DOUBLE_EQ(p->time(), 2.0);
}

TEST_F(SequencePlayerTest, ManualModeMovesOnlyWhenTold) {
  SequencePlayer* p = MakePlayer(R"({"duration": 2, "tracks": [{"name": "Cues", "type": "Signal", "markers": [
      {"time": 0.5, "function": "OnInt", "int": 1}, {"time": 1.5, "function": "OnInt", "int": 2}]}]})");
  p->timeUpdateMode = SequenceUpdateMode::Manual;
  GameObject* cat = GameObject::Create("Cat");
  Probe* probe = cat->AddComponent<Probe>();
  p->bindings.push_back({"Cues", cat});
  p->Play();
  // In Manual mode frames alone do not move the time, even while the player is playing.
  Frames(60);
  EXPECT_DOUBLE_EQ(p->time(), 0.0);
  p->SetTime(1.0);
  p->Evaluate();
  EXPECT_EQ(probe->calls, (Calls{"OnInt 1 @60"}));
  // Going back fires nothing but makes the marker at 0.5 ready again. The next step, from 0.25 to
  // the end, therefore passes both markers and fires them in time order.
  p->SetTime(0.25);  // backwards: nothing fires
  p->Evaluate();
  p->SetTime(9.0);   // clamped to the end
  p->Evaluate();
  EXPECT_DOUBLE_EQ(p->time(), 2.0);
  EXPECT_EQ(probe->calls, (Calls{"OnInt 1 @60", "OnInt 1 @60", "OnInt 2 @60"}));
}

TEST_F(SequencePlayerTest, DisablingStopsAndEnablingPlaysOnAwake) {
  SequencePlayer* p = MakePlayer(R"({"duration": 1, "tracks": [{"name": "S", "type": "Custom", "clips": [
      {"start": 0, "duration": 1, "type": "RecordingClip", "label": "A"}]}]})");
  p->Play();
  Frames(10);
  // Disabling in the middle of a clip pauses the clip first and stops the graph after that, all
  // within this call.
  p->SetEnabled(false);
  EXPECT_EQ(p->state(), SequencePlayState::Stopped);
  EXPECT_EQ(Seen(), (Calls{"A.GraphStart@0", "A.Play@0", "A.Pause@10", "A.GraphStop@10"}));
  Seen().clear();
  // Neither Play nor a frame follows, so the new start comes from enabling alone, and the graph
  // starts from the beginning with fresh calls.
  p->SetEnabled(true);
  EXPECT_EQ(p->state(), SequencePlayState::Playing);
  EXPECT_EQ(Seen(), (Calls{"A.GraphStart@10", "A.Play@10"}));
}

TEST_F(SequencePlayerTest, SequenceDocumentErrorsNameThePlace) {
  struct Case {
    const char* doc;
    const char* message;
  };
  // A message starts with the document name and the path to the faulty value, with list positions
  // counted from 0. The whole text is compared, so rewording an error means changing it here too.
  const Case cases[] = {
      {R"({"tracks": [{"name": "T", "type": "Sound"}]})",
       "S.json.tracks[0].type: expected a track type Activation, Animation, Signal or Custom, got \"Sound\""},
      {R"({"tracks": [{"name": "T", "type": "Signal"}, {"name": "T", "type": "Signal"}]})",
       "S.json.tracks[1].name: two tracks are named \"T\""},
      {R"({"tracks": [{"name": "T", "type": "Activation", "clips": [{"start": 1, "duration": 0}]}]})",
       "S.json.tracks[0].clips[0].duration: expected a duration above 0 seconds"},
      {R"({"tracks": [{"name": "T", "type": "Activation", "clips": [{"start": 1, "duration": 1, "clip": "X"}]}]})",
       "S.json.tracks[0].clips[0]: unknown key 'clip'"},
      {R"({"tracks": [{"name": "T", "type": "Animation", "clips": [{"start": 1, "duration": 1}]}]})",
       "S.json.tracks[0].clips[0]: missing 'clip'"},
      {R"({"tracks": [{"name": "T", "type": "Custom", "clips": [{"start": 0, "duration": 1, "type": "Nope"}]}]})",
       "S.json.tracks[0].clips[0].type: unknown sequence clip type \"Nope\""},
      {R"({"tracks": [{"name": "T", "type": "Custom", "clips": [{"start": 0, "duration": 1, "type": "RecordingClip", "lable": "x"}]}]})",
       "S.json.tracks[0].clips[0].lable: unknown field"},
      {R"({"tracks": [{"name": "T", "type": "Signal", "clips": []}]})",
       "S.json.tracks[0].clips: signal tracks hold markers, not clips"},
      {R"({"tracks": [{"name": "T", "type": "Custom", "postPlaybackState": "Active"}]})",
       "S.json.tracks[0].postPlaybackState: only activation tracks have one"},
      {R"({"duration": -1})", "S.json.duration: expected a duration above 0 seconds"},
  };
  for (const auto& c : cases) {
    // A document that parses without complaint leaves this text in place and shows up as a
    // readable mismatch. An exception of another type is not caught and fails the test.
    std::string got = "(no error)";
    try {
      Sequence::Parse(c.doc, "S.json");
    } catch (const DocumentError& e) {
      got = e.what();
    }
    EXPECT_EQ(got, c.message) << c.doc;
  }
}

TEST(SequenceContentTest, APlayerInATemplatePlaysOnAwakeWithItsBindingsRemappedToTheCopy) {
  // Declared before the engine, so it is destroyed after it and the content stays available for as
  // long as the engine runs.
  TestContent content;
  content.Write("Sequences/Open.sequence.json", R"({"duration": 1, "tracks": [
      {"name": "Door", "type": "Activation", "clips": [{"start": 0.5, "duration": 0.5}]}]})");
  content.Write("Gate.json", R"({"name": "Gate", "components": [
      {"type": "SequencePlayer", "sequence": {"asset": "Sequences/Open.sequence"}, "wrapMode": "Hold",
       "bindings": [{"track": "Door", "target": {"ref": "Gate/Door"}}]}],
    "children": [{"name": "Door"}]})");
  Engine engine{EngineOptions{content.root(), nullptr}};
  RegisterAnimComponents();
  auto tmpl = engine.assets().Load<TemplateAsset>("Gate");
  ASSERT_NE(tmpl, nullptr);
  GameObject* gate = Instantiate(tmpl->root());
  auto* p = gate->GetComponent<SequencePlayer>();
  ASSERT_NE(p, nullptr);
  GameObject* door = gate->transform()->Find("Door")->gameObject();
  // The test never calls Play: creating the copy wakes its player, which starts by itself.
  EXPECT_EQ(p->state(), SequencePlayState::Playing);
  // The reference "Gate/Door" was written for the template. Without remapping, the copy's player
  // would switch the template's door instead of its own.
  EXPECT_EQ(p->GetGenericBinding(p->outputs()[0].sourceObject), door) << "bound to the copy's door";
  EXPECT_FALSE(door->activeSelf());
  // 30 frames bring the player to 0.5 s, where the door's clip begins.
  engine.RunFrames(30);
  EXPECT_TRUE(door->activeSelf());
  EXPECT_TRUE(tmpl->root()->transform()->Find("Door")->gameObject()->activeSelf()) << "the template is untouched";
}
