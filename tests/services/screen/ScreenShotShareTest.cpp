/*
 * Checks the way from a rendered frame to a shared picture: ScreenShotManager writes the frame to
 * ScreenShot.png in the data folder, and ShareManager hands a path, or a texture saved as PNG, to
 * a share target. The fixture builds one small scene with both managers on one object and points
 * the data folder at a temporary one. Captures and share answers finish in later frames, so the
 * fixture's tests run the engine between a request and its check. The tests at the end work
 * without the fixture: one drives the screenshot key through its own engine, the others call the
 * outbox target directly, where the answers come back without any frame.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/ShareTarget.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "game/services/ScreenShotManager.h"
#include "game/services/ShareManager.h"
#include "tests/platform/TempFolder.h"

namespace {
// A headless 160 x 120 screen showing a blue background and a red square
// (the control that the capture hides), in its own data folder.
class ScreenShotShareTest : public ::testing::Test {
 protected:
  ScreenShotShareTest() {
    // Set before the engine and the managers exist, so that a path looked up while they are
    // created already lies in this test's folder.
    setenv("PATHPAW_DATA_DIR", data.path().c_str(), 1);
    engine = std::make_unique<Engine>();
    RegisterRenderComponents();
    WindowOptions o;
    o.headless = true;
    o.width = 160;
    o.height = 120;
    render = &engine->AddSystem<RenderSystem>(o);
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 3;
    c->backgroundColor = Color::blue();
    control = GameObject::Create("Control");
    auto tex = std::make_shared<Texture2D>(10, 10);
    tex->Fill(Color::red());
    // The pivot (0.5, 0.5) centres the square on its object, so it covers the middle of the 160 x
    // 120 picture. That is why the tests sample pixel (80, 60): red with the control, blue without
    // it.
    control->AddComponent<SpriteRenderer>()->sprite = Sprite::Create(tex, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 10);
    GameObject* managers = GameObject::Create("Managers");
    shots = managers->AddComponent<ScreenShotManager>();
    share = managers->AddComponent<ShareManager>();
  }
  ~ScreenShotShareTest() override {
    // The engine goes first, while the settings its objects were made with are still in place.
    // Screen and the target factory are static state that would otherwise reach the next test, and
    // a factory set by a test may hold references to that test's locals.
    engine.reset();
    Screen::Reset();
    ShareManager::SetTargetFactory({});
  }

  // Runs frames until the capture's callback ran; false after 20 frames.
  bool Capture(bool hideControl = true) {
    bool done = false;
    // The three actions are: before the picture, after the picture, and finished. The frame
    // capture is requested in the first one so that the renderer keeps the same frame that goes
    // into the file.
    shots->CaptureScreenShot(
        [&, hideControl] {
          if (hideControl) control->SetActive(false);
          render->RequestFrameCapture();  // the frame drawn right after this action
        },
        [&] { control->SetActive(true); }, [&] { done = true; });
    // The limit turns a capture that never finishes into a false result instead of a test that
    // hangs.
    for (int i = 0; i < 20 && !done; ++i) engine->RunFrame();
    return done;
  }
  static nlohmann::json ReadJson(const std::filesystem::path& p) {
    // With exceptions switched off, malformed text gives a discarded JSON value instead of
    // throwing.
    return nlohmann::json::parse(TempFolder::ReadPath(p), nullptr, false);
  }
  std::vector<std::filesystem::path> Outbox() const {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a missing outbox gives an end iterator instead of an exception, so no
    // folder and an empty folder both return an empty list.
    for (const auto& e : std::filesystem::directory_iterator(data.path() / "outbox", ec)) files.push_back(e.path());
    // The directory iterator promises no order, so the paths are sorted to make the list
    // repeatable.
    std::sort(files.begin(), files.end());
    return files;
  }

  // Declared before the engine, so the folder exists when the constructor body asks for its path
  // and is removed only after the engine is gone.
  TempFolder data;
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  GameObject* control = nullptr;
  ScreenShotManager* shots = nullptr;
  ShareManager* share = nullptr;
};

TEST_F(ScreenShotShareTest, CapturedPngIsTheRenderedFrameWithoutTheHiddenControl) {
  // Junk under the name the capture will use: a picture that decodes later can only come from the
  // new capture.
  data.Write("ScreenShot.png", "an old screenshot that is not even a PNG");
  render->RequestFrameCapture();
  engine->RunFrame();
  // The starting point: without it, a control that was never drawn would pass for one that was
  // hidden.
  ASSERT_EQ(render->capturedFrame().at(80, 60), Color32(255, 0, 0, 255)) << "the control is drawn";
  bool done = false;
  shots->CaptureScreenShot([&] { control->SetActive(false); render->RequestFrameCapture(); },
                           [&] { control->SetActive(true); }, [&] { done = true; });
  // No frame has run since the call, so this shows that the old file is removed inside
  // CaptureScreenShot itself, while the finished callback has to wait.
  EXPECT_FALSE(shots->ExistsScreenShot()) << "the old screenshot goes first";
  EXPECT_FALSE(done);
  for (int i = 0; i < 20 && !done; ++i) engine->RunFrame();
  ASSERT_TRUE(done);
  EXPECT_TRUE(control->activeSelf()) << "shown again after the capture";

  auto shot = std::dynamic_pointer_cast<Texture2D>(shots->GetTexture());
  ASSERT_TRUE(shot);
  // No frame capture was requested after the one in the hiding step, so the renderer still holds
  // that picture and it can be compared with the file.
  const FrameImage& frame = render->capturedFrame();
  ASSERT_EQ(shot->width(), frame.width);
  ASSERT_EQ(shot->height(), frame.height);
  EXPECT_EQ(shot->width(), 160);
  // Differences are counted, because an expectation per pixel could print up to 160 x 120 = 19200
  // failures.
  int differing = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x)
      if (!(shot->GetPixel32(x, y) == frame.at(x, y))) ++differing;
  EXPECT_EQ(differing, 0);
  // Equal pictures alone would not do: the file and the frame would also match if both still
  // showed the control.
  EXPECT_EQ(shot->GetPixel32(80, 60), Color32(0, 0, 255, 255)) << "the red control was hidden";

  // The next frame shows the control again.
  render->RequestFrameCapture();
  engine->RunFrame();
  EXPECT_EQ(render->capturedFrame().at(80, 60), Color32(255, 0, 0, 255));
}

TEST_F(ScreenShotShareTest, GetTextureFallsBackToTheDefaultTexture) {
  auto fallback = std::make_shared<Texture2D>(3, 3);
  shots->defaultScreenShotTexture = fallback;
  EXPECT_EQ(shots->GetTexture(), fallback) << "no file";
  // A correct PNG signature with rubbish behind it, so that a look at the first eight bytes is not
  // enough and the fallback has to follow from the failed decoding.
  data.Write("ScreenShot.png", std::string("\x89PNG\r\n\x1a\n", 8) + "cut short");
  EXPECT_EQ(shots->GetTexture(), fallback) << "undecodable file";
  // The control stays visible here, since only the size and source of the texture matter in this
  // test.
  ASSERT_TRUE(Capture(false));
  auto t = shots->GetTexture();
  EXPECT_NE(t, fallback);
  EXPECT_EQ(t->width(), 160);
  auto sprite = shots->GetSprite();
  EXPECT_EQ(sprite->rect(), Rect(0, 0, 160, 120));
  EXPECT_EQ(sprite->pivot(), Vector2(0, 0));
}

TEST_F(ScreenShotShareTest, ShareWritesTheImageAndMessageToTheOutboxAndReportsTrue) {
  ASSERT_TRUE(Capture());
  std::vector<bool> results;
  shots->ShareTwitter("look at this", [&](bool ok) { results.push_back(ok); });
  EXPECT_TRUE(results.empty()) << "the answer comes back as a message, not inside the call";
  // Running a frame delivers the first answer before the next share is requested, so each callback
  // is seen to run for its own request.
  engine->RunFrame();
  EXPECT_EQ(results, std::vector<bool>{true});
  shots->ShareFacebook("not passed on", [&](bool ok) { results.push_back(ok); });
  engine->RunFrame();
  EXPECT_EQ(results, (std::vector<bool>{true, true}));

  const auto files = Outbox();
  // Two shares, each with one image and one JSON message.
  ASSERT_EQ(files.size(), 4u);
  const std::string shot = data.Read("ScreenShot.png");
  std::vector<nlohmann::json> messages;
  for (const auto& f : files) {
    if (f.extension() == ".json") {
      messages.push_back(ReadJson(f));
      // The message names its image relative to its own folder. Comparing the bytes shows that the
      // outbox holds an unchanged copy of the screenshot.
      EXPECT_EQ(TempFolder::ReadPath(f.parent_path() / messages.back()["image"].get<std::string>()), shot);
    }
  }
  ASSERT_EQ(messages.size(), 2u);
  // Descending by service puts "twitter" before "facebook", so the checks below don't depend on
  // how the files are named.
  std::sort(messages.begin(), messages.end(), [](auto& a, auto& b) { return a["service"] > b["service"]; });
  EXPECT_EQ(messages[0]["service"], "twitter");
  EXPECT_EQ(messages[0]["message"], "look at this");
  EXPECT_EQ(messages[1]["service"], "facebook");
  EXPECT_EQ(messages[1]["message"], "") << "Facebook gets no message text";
  EXPECT_EQ(messages[0]["source"], shots->ImagePath().string());
}

TEST_F(ScreenShotShareTest, UnwritableOutboxReportsFalseAndLosesNothing) {
  ASSERT_TRUE(Capture());
  // A plain file under the folder's name blocks the outbox for every user, while removed write
  // permissions would not stop a test run as root.
  data.Write("outbox", "a file where the folder should be");
  data.Write("other.txt", "kept");
  const std::string shot = data.Read("ScreenShot.png");
  std::vector<bool> results;
  shots->ShareTwitter("m", [&](bool ok) { results.push_back(ok); });
  engine->RunFrame();
  EXPECT_EQ(results, std::vector<bool>{false});
  // Neither the file in the way, nor the screenshot, nor an unrelated file may be changed or
  // removed by the failed share.
  EXPECT_EQ(data.Read("outbox"), "a file where the folder should be");
  EXPECT_EQ(data.Read("ScreenShot.png"), shot);
  EXPECT_EQ(data.Read("other.txt"), "kept");

  // A missing image is a failure too, and the next request's callback is the one called.
  std::filesystem::remove(data.path() / "outbox");
  std::vector<int> called;
  share->ShareTwitter("m", (data.path() / "missing.png").string(), [&](bool ok) { called.push_back(ok ? 1 : 0); });
  engine->RunFrame();
  EXPECT_EQ(called, std::vector<int>{0});
  // Holds whether the outbox folder was not created at all or was created and left empty: a failed
  // share leaves no half of a pair behind.
  EXPECT_TRUE(Outbox().empty());
}

TEST_F(ScreenShotShareTest, SharingATextureSavesItAsPngFirst) {
  Texture2D t(4, 2);
  t.Fill(Color::green());
  bool ok = false;
  share->ShareTwitter("tex", t, [&](bool r) { ok = r; });
  engine->RunFrame();
  EXPECT_TRUE(ok);
  EXPECT_EQ(share->TexturePath, (data.path() / "SNSTexture.png").string());
  const std::string png = data.Read("SNSTexture.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "the bytes alone, nothing before them";
  // The 1 x 1 size is only a start; loading the image replaces it, as the width of 4 shows.
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage({reinterpret_cast<const uint8_t*>(png.data()), png.size()}));
  EXPECT_EQ(back.width(), 4);
  EXPECT_EQ(back.GetPixel32(0, 0), Color32(0, 255, 0, 255));
}

// The host's side of the exchange: method names and arguments, and its text answer.
class RecordingTarget : public ShareTarget {
 public:
  struct Recorded {
    std::string method;
    std::vector<Arg> args;
  };
  explicit RecordingTarget(std::vector<Recorded>* calls) : calls_(calls) {}
  // Only records and never answers. The test plays the host's part by calling the stored result
  // callback itself.
  void Call(const std::string& method, const std::vector<Arg>& args) override { calls_->push_back({method, args}); }

 private:
  // Borrowed: the target belongs to the manager that made it, while the list belongs to the test,
  // which reads it.
  std::vector<Recorded>* calls_;
};

TEST_F(ScreenShotShareTest, HostCallsAndAnswers) {
  std::vector<RecordingTarget::Recorded> calls;
  ShareTarget::ResultCallback answer;
  // Set after the fixture made its manager, so only managers created from here on use it. The
  // result callback is kept so that the test can answer in the host's place.
  ShareManager::SetTargetFactory([&](ShareTarget::ResultCallback r) {
    answer = r;
    return std::make_unique<RecordingTarget>(&calls);
  });
  ShareManager* m = GameObject::Create("Other")->AddComponent<ShareManager>();
  // The first manager stays the instance; this one is a duplicate and made no host.
  EXPECT_EQ(m->worker(), nullptr);
  // The first instance has to go before a new manager can take its place and make a host. Its
  // object also carries the ScreenShotManager, so neither share nor shots may be used after this.
  share->OnDestroy();
  Object::DestroyImmediate(share->gameObject());
  ShareManager* fresh = GameObject::Create("Fresh")->AddComponent<ShareManager>();
  ASSERT_NE(fresh->worker(), nullptr);

  using Arg = ShareTarget::Arg;
  fresh->ShareTwitter("msg", std::string("/x/a.png"), [](bool) {});
  fresh->ShareFacebook("dropped", std::string("/x/b.png"), [](bool) {});
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "postTwitterOrFacebook");
  // The arguments are true for Twitter or false for Facebook, the message, an empty string and the
  // image path. For Facebook the message slot is empty, whatever text was passed in.
  EXPECT_EQ(calls[0].args, (std::vector<Arg>{true, std::string("msg"), std::string(), std::string("/x/a.png")}));
  EXPECT_EQ(calls[1].args, (std::vector<Arg>{false, std::string(), std::string(), std::string("/x/b.png")}));

  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"0", true}, {"1", false}, {"", false}, {"00", false}, {" 0", false}};
  // Only the exact text "0" means success. "00" and " 0" would also be zero if read as numbers, so
  // they show that the text itself is compared.
  for (const auto& c : cases) {
    std::vector<bool> got;
    // Set anew for each answer, because the callback refers to this round's list; the frame below
    // delivers the answer before that list goes away.
    fresh->callback = [&](bool ok) { got.push_back(ok); };
    answer(c.text);
    EXPECT_TRUE(got.empty());
    engine->RunFrame();
    EXPECT_EQ(got, std::vector<bool>{c.ok}) << '"' << c.text << '"';
  }
}

// One key press, in the first frame polled.
class KeyOnce : public InputSource {
 public:
  explicit KeyOnce(KeyCode key) : key_(key) {}
  void Poll(const InputPollTime&, std::vector<InputEvent>& out) override {
    // The first poll sees 0 and sends the press; later polls send nothing, not even a release. The
    // key therefore stays down, and the single file expected below shows that holding it takes no
    // further pictures.
    if (sent_++ > 0) return;
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key_;
    out.push_back(e);
  }

 private:
  KeyCode key_;
  int sent_ = 0;
};

TEST(ScreenShotKey, F12WritesADatedScreenshotIntoTheDataFolder) {
  TempFolder data;
  setenv("PATHPAW_DATA_DIR", data.path().c_str(), 1);
  {
    // The inner scope ends the engine, and with it all work on the picture, before the folder is
    // read and the screen is reset.
    Engine engine;
    RegisterRenderComponents();
    engine.AddSystem<InputSystem>(std::make_unique<KeyOnce>(KeyCode::F12));
    WindowOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 48;
    engine.AddSystem<RenderSystem>(o);
    GameObject::Create("Managers")->AddComponent<ScreenShotManager>();
    engine.RunFrames(3);
  }
  Screen::Reset();
  std::vector<std::filesystem::path> shots;
  // Without an error code a missing folder throws here, which fails the test as well.
  for (const auto& e : std::filesystem::directory_iterator(data.path() / "screenshots")) shots.push_back(e.path());
  ASSERT_EQ(shots.size(), 1u) << "one press, one picture";
  EXPECT_EQ(shots[0].filename().string().rfind("pathpaw-", 0), 0u);
  Texture2D t(1, 1);
  const std::string png = TempFolder::ReadPath(shots[0]);
  ASSERT_TRUE(t.LoadImage({reinterpret_cast<const uint8_t*>(png.data()), png.size()}));
  EXPECT_EQ(t.width(), 64);
  EXPECT_EQ(t.height(), 48);
}

TEST(OutboxShareTarget, ChooserAndUnknownCalls) {
  TempFolder folder;
  folder.Write("pic.png", "png bytes");
  std::vector<std::string> answers;
  // The "out" folder does not exist yet, so the first share also has to create it.
  OutboxShareTarget outbox([&](const std::string& r) { answers.push_back(r); }, folder.path() / "out");
  const std::string pic = (folder.path() / "pic.png").string();
  outbox.Call("createChooser", {std::string("hello"), pic});
  outbox.Call("createChooser", {std::string("again"), pic});
  // A known method with the wrong arguments, text where the Twitter flag belongs, followed by a
  // method the outbox doesn't know. Both are answered with "1" rather than ignored, so a caller is
  // not left waiting.
  outbox.Call("postTwitterOrFacebook", {std::string("wrong"), pic});
  outbox.Call("shareEverywhere", {pic});
  EXPECT_EQ(answers, (std::vector<std::string>{"0", "0", "1", "1"}));
  const auto j = nlohmann::json::parse(TempFolder::ReadPath(outbox.lastMessage()));
  EXPECT_EQ(j["service"], "chooser");
  // The two failed calls came after this share, so they must leave the last message and image
  // alone and add no files.
  EXPECT_EQ(j["message"], "again");
  EXPECT_EQ(TempFolder::ReadPath(outbox.lastImage()), "png bytes");
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path() / "out")) ++n;
  EXPECT_EQ(n, 4u) << "two shares, each its own pair of files";
}

// The outbox keeps the last shares, not every picture ever shared.
TEST(OutboxShareTarget, KeepsTheLastTwentyShares) {
  TempFolder folder;
  folder.Write("pic.png", "png bytes");
  const auto out = folder.path() / "out";
  // Older shares from earlier runs, one a minute, numbered past 9 as well.
  for (int i = 0; i < 25; ++i) {
    // For i = 6 this gives share-20260101-100600-7. The last number runs from 1 to 12 and starts
    // over, so age follows from the time and not from that number.
    const std::string base = "share-20260101-10" + std::string(i < 10 ? "0" : "") + std::to_string(i) + "00-" + std::to_string(i % 12 + 1);
    folder.Write("out/" + base + ".png", "old");
    folder.Write("out/" + base + ".json", "{}");
  }
  folder.Write("out/notes.txt", "not a share");
  OutboxShareTarget outbox([](const std::string&) {}, out);
  // One call has to clear the whole backlog: 25 old shares and the new one make 26, of which 20
  // stay, so minutes 0 to 5 go and minute 6 is the oldest left.
  outbox.Call("createChooser", {std::string("new"), (folder.path() / "pic.png").string()});
  std::vector<std::string> pngs;
  size_t jsons = 0;
  for (const auto& e : std::filesystem::directory_iterator(out)) {
    if (e.path().extension() == ".png") pngs.push_back(e.path().filename().string());
    jsons += e.path().extension() == ".json";
  }
  std::sort(pngs.begin(), pngs.end());
  EXPECT_EQ(pngs.size(), OutboxShareTarget::MaxShares);
  // The limit counts shares, not files: an image and its message must go together, or these two
  // counts would differ.
  EXPECT_EQ(jsons, OutboxShareTarget::MaxShares);
  EXPECT_TRUE(std::filesystem::exists(outbox.lastImage())) << "the new share stays";
  ASSERT_FALSE(pngs.empty());
  EXPECT_EQ(pngs.front(), "share-20260101-100600-7.png") << "the six oldest went";
  // Cleaning up must pass over files that are not shares.
  EXPECT_TRUE(std::filesystem::exists(out / "notes.txt"));
}
}  // namespace
