/*
 * Runs the sound and vibration receivers on a pumped engine and checks that schedules, UI input,
 * animation events and sequence clips turn into effects and vibrations. The fixture boots the
 * engine, installs a fake host and then creates both managers, so a receiver has something to
 * call. The tests read the outcome from the sound manager's effect list and from the strings the
 * fake host records. An entry leaves that list when its effect ends, so the counts hold only while
 * the two-second clips are still running.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationEventMethods.h"
#include "engine/anim/SequencePlayer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/FakeAndroidHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIModule.h"
#include "game/audio/ClipEventReceiver.h"
#include "game/audio/InputEventReceivers.h"
#include "game/audio/PlaySE.h"
#include "game/audio/PlaySESequenceClip.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundModule.h"
#include "game/audio/VibrationManager.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audiotest;

namespace {
class EventReceiverTest : public ::testing::Test {
 protected:
  EventReceiverTest() {
    content.Write("settings/build.json", R"({"scenes": ["Main"]})");
    content.Write("Scenes/Main.json", R"({"objects": []})");
    content.Write("Se/a.wav", SineWav(500.0f, 2.0f));  // long enough to stay listed while a test counts
    content.Write("Se/b.wav", SineWav(900.0f, 2.0f));
    AudioOptions o;
    o.mode = AudioOutputMode::Pumped;
    RegisterAudioComponents(o);
    RegisterUIComponents();
    RegisterSoundComponents();
    engine.Boot();
    // The raw pointer is taken before the move: h is null afterwards, and the tests still have to
    // read the installed host's records.
    auto h = std::make_unique<FakeAndroidHost>();
    host = h.get();
    previous = HostBridge::Install(std::move(h));
    GameObject* managers = GameObject::Create("Managers");
    sm = managers->AddComponent<SoundManager>();
    managers->AddComponent<VibrationManager>();
  }
  // This runs before the members are destroyed, so the engine is still alive when the earlier
  // bridge goes back in.
  ~EventReceiverTest() override { HostBridge::Install(std::move(previous)); }
  size_t Effects() const { return sm->seSourceList().size(); }
  // Frame numbers (from the start of the run) at which new effects began.
  std::vector<int> Run(int frames) {
    // The baseline follows the list down as well as up, so an effect that ends does not hide a
    // later start. Two starts in one frame add that frame twice. A start and an end in the same
    // frame would cancel out, which is why runs stay shorter than the two-second clips.
    std::vector<int> starts;
    size_t before = Effects();
    for (int f = 1; f <= frames; ++f) {
      engine.RunFrame();
      for (size_t n = Effects(); before < n; ++before) starts.push_back(f);
      before = Effects();
    }
    return starts;
  }

  DataDir data;
  TestContent content;
  Engine engine{EngineOptions{content.root(), nullptr}};
  FakeAndroidHost* host = nullptr;
  std::unique_ptr<HostBridge> previous;
  SoundManager* sm = nullptr;
};

TEST_F(EventReceiverTest, ScheduledEffectsPlayAtTheirDelayAndIntervalAndDisablingCancels) {
  struct Case {
    float delay, time, interval;
    std::vector<int> frames;  // at 60 frames a second
  };
  // A delay of 1 s is frame 60. A time of 1 s with an interval of 0.4 s gives 0.4 s and 0.8 s,
  // frames 24 and 48; the next, at 1.2 s, is past the time.
  const std::vector<Case> cases = {{1.0f, 0.0f, 0.0f, {60}}, {0.0f, 1.0f, 0.4f, {24, 48}}};
  for (const auto& c : cases) {
    sm->StopSE();
    GameObject* go = GameObject::Create("Scheduled");
    // The object is inactive while its entry is filled in, so the schedule counts from
    // SetActive(true), right before frame 1 of Run.
    go->SetActive(false);
    SEInfo info;
    info.delay = c.delay;
    info.time = c.time;
    info.interval = c.interval;
    info.filename = "Se/a";
    go->AddComponent<PlaySE>()->seInfoArray = {info};
    go->SetActive(true);
    const auto starts = Run(80);
    ASSERT_EQ(starts.size(), c.frames.size()) << "delay " << c.delay;
    // One frame of slack allows for rounding when frame times are summed.
    for (size_t i = 0; i < starts.size(); ++i) EXPECT_NEAR(starts[i], c.frames[i], 1) << "delay " << c.delay;
    Object::DestroyImmediate(go);
  }
  sm->StopSE();
  GameObject* go = GameObject::Create("Cancelled");
  SEInfo later;
  later.delay = 0.5f;
  later.filename = "Se/a";
  go->AddComponent<PlaySE>()->seInfoArray = {later};
  // Twenty frames are a third of a second, short of the 0.5 s delay, so the effect is still
  // pending when the object is disabled. The 60 frames after that run well past it.
  Run(20);
  go->SetActive(false);
  EXPECT_TRUE(Run(60).empty()) << "disabled before its delay";
}

TEST_F(EventReceiverTest, ButtonsTogglesAndSlidersPlayTheirSoundAndVibration) {
  GameObject* b = GameObject::Create("Button");
  auto* button = b->AddComponent<Button>();
  auto* r = b->AddComponent<ButtonEventReceiver>();
  r->onClickPlaySEFilename = "Se/a";
  // With a single candidate the random pick is known in advance.
  r->randomPlaySEFilenames = {"Se/b"};
  r->vibrationType = VibrationType::Once;
  button->Press();
  ASSERT_EQ(Effects(), 2u);
  EXPECT_EQ(sm->seSourceList()[0].Name(), "b") << "the random pick comes first";
  EXPECT_EQ(sm->seSourceList()[1].Name(), "a");
  EXPECT_EQ(host->vibrations, std::vector<std::string>{"predefined 0"});

  sm->StopSE();
  // Only the calls are cleared. The vibrations list keeps its entry from the first button, and the
  // toggle checks below count from that one.
  host->calls.clear();
  Log::Clear();
  GameObject* plain = GameObject::Create("Plain");
  auto* quiet = plain->AddComponent<Button>();
  plain->AddComponent<ButtonEventReceiver>();
  quiet->Press();
  EXPECT_EQ(Effects(), 0u);
  EXPECT_TRUE(host->calls.empty()) << "an empty button does nothing";

  GameObject* t = GameObject::Create("Toggle");
  auto* toggle = t->AddComponent<Toggle>();
  auto* tr = t->AddComponent<ToggleEventReceiver>();
  tr->onClickPlaySEFilename = "Se/a";
  tr->vibrationType = VibrationType::OnceWeak;
  toggle->SetIsOn(false);
  EXPECT_EQ(Effects(), 0u) << "switched off: no sound";
  EXPECT_EQ(host->vibrations.size(), 1u) << "switched off: no vibration";
  toggle->SetIsOn(true);
  EXPECT_EQ(Effects(), 1u);
  EXPECT_EQ(host->vibrations.back(), "predefined 2");

  GameObject* s = GameObject::Create("Slider");
  auto* slider = s->AddComponent<Slider>();
  s->AddComponent<SliderEventReceiver>()->onClickPlaySEFilename = "Se/b";
  slider->SetValue(0.3f);
  slider->SetValue(0.6f);
  // One effect comes from the toggle and one from each of the two slider changes.
  EXPECT_EQ(Effects(), 3u) << "every change plays";
}

TEST_F(EventReceiverTest, ClipEventsPlaySoundsAndWrapEventErrors) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Cat");
  child->transform()->SetParent(root->transform());
  auto* r = child->AddComponent<ClipEventReceiver>();
  r->randomPlaySEFilenames = {{{"Se/a"}}, {{"Se/b"}}};

  // There are two sets, so 2 is the first index past the end and is ignored, while a negative
  // index throws.
  r->OnPlayRandomSE(2);
  EXPECT_EQ(Effects(), 0u) << "index past the sets plays nothing";
  EXPECT_THROW(r->OnPlayRandomSE(-1), std::out_of_range);
  r->OnPlayRandomSE(1);
  ASSERT_EQ(Effects(), 1u);
  EXPECT_EQ(sm->seSourceList()[0].Name(), "b");

  AnimationEvent e;
  e.functionName = "OnPlaySEMaxCount";
  e.stringParameter = "Se/a";
  e.intParameter = 1;
  // Invoke finds the method by the event's functionName. The first call adds Se/a beside the b
  // already listed; the second reaches the limit of 1 and restarts it, so the list stays at two.
  EXPECT_TRUE(AnimationEventMethods::Invoke(r, e));
  EXPECT_TRUE(AnimationEventMethods::Invoke(r, e));
  EXPECT_EQ(Effects(), 2u) << "maxCount 1 restarts the first instead";

  // OnEvent1 rethrows a listener's error as a runtime_error with the object's path in front of the
  // message. out_of_range derives from logic_error, so the two handlers below tell a wrapped error
  // from an unchanged one.
  r->onEvent1.AddListener([] { throw std::out_of_range("index 3"); });
  try {
    r->OnEvent1();
    ADD_FAILURE() << "no error";
  } catch (const std::out_of_range&) {
    ADD_FAILURE() << "passed through unchanged";
  } catch (const std::runtime_error& err) {
    EXPECT_STREQ(err.what(), "Root/Cat index 3");
  }
  r->onEvent2.AddListener([] { throw std::out_of_range("x"); });
  EXPECT_THROW(r->OnEvent2(), std::out_of_range) << "the other events pass errors through";
  EXPECT_THROW(r->OnEventArray(0), std::out_of_range);

  r->OnPlayVibrationTriple();
  EXPECT_EQ(host->vibrations.back(), "oneshot 200 -1");
  r->DisableObject();
  EXPECT_FALSE(child->activeSelf());
}

TEST_F(EventReceiverTest, SequenceClipPlaysItsEffectWhenTheClipStarts) {
  PlaySESequenceClip clip;
  clip.playSEFilename = "Se/b";
  auto behaviour = clip.CreateBehaviour(*GameObject::Create("Sequence")->AddComponent<SequencePlayer>());
  auto* b = dynamic_cast<PlaySESequenceBehaviour*>(behaviour.get());
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->PlaySEFilename(), "Se/b");
  // Starting the graph and preparing a frame must stay silent; the effect belongs to
  // OnBehaviourPlay alone.
  b->OnGraphStart();
  b->PrepareFrame({});
  EXPECT_EQ(Effects(), 0u);
  b->OnBehaviourPlay({});
  ASSERT_EQ(Effects(), 1u);
  EXPECT_EQ(sm->seSourceList()[0].Name(), "b");
}
}  // namespace
