// skinlist-shots DIR: writes DIR/skin-list-page1.png, DIR/skin-list-page2.png,
// DIR/skin-preview-glow.png (a close-up of page 1), DIR/fade-at-launch.png and DIR/settings-dialog.png
// at 1080 x 1920. Each run keeps its saved data in
// a folder of its own, removed afterwards.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "game/audio/SettingsDialogManager.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/play/GameManager.h"
#include "game/shell/DialogManager.h"
#include "game/shell/FadeManager.h"
#include "game/skins/PageScrollView.h"
#include "game/skins/SkinListDialogManager.h"

namespace {
class Taps : public InputSource {
 public:
  std::deque<std::vector<InputEvent>> frames;
  void Poll(const InputPollTime&, std::vector<InputEvent>& out) override {
    if (frames.empty()) return;
    for (auto& e : frames.front()) out.push_back(e);
    frames.pop_front();
  }
  void Tap(Vector3 p) {
    InputEvent move{InputEvent::Type::PointerMove, {p.x, p.y}};
    InputEvent down{InputEvent::Type::PointerDown, {p.x, p.y}};
    InputEvent up{InputEvent::Type::PointerUp, {p.x, p.y}};
    frames.push_back({move, down});
    frames.push_back({up});
  }
};

struct Session {
  std::filesystem::path data;
  std::unique_ptr<GameHost> host;
  Taps* taps = nullptr;

  Session(int stage, const std::vector<int>& owned, int chosen) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "skinlist-shots-XXXXXX").string();
    data = mkdtemp(tmpl.data());
    setenv("PATHPAW_DATA_DIR", data.c_str(), 1);
    GameDataManager::Unload();
    DialogManager::ResetAll();  // a new process: no dialog from the last session showing
    GameData& d = GameDataManager::GameData();
    d.stage = stage;
    for (int id : owned) d.AddSkin(id);
    d.skinId = chosen;
    d.newSkinIdList.clear();
    GameDataManager::SaveGameData();
    GameDataManager::Unload();
    GameHostOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    host = std::make_unique<GameHost>(o);
    auto src = std::make_unique<Taps>();
    taps = src.get();
    host->engine().GetSystem<InputSystem>()->SetSource(std::move(src));
    host->Boot();
  }
  ~Session() {
    host.reset();
    GameDataManager::Unload();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->RunFrame();
  }
  // The part of the next frame inside rect (pixels, origin top left).
  void Crop(const std::filesystem::path& file, int x, int y, int w, int h) {
    RenderSystem* render = host->engine().GetSystem<RenderSystem>();
    render->RequestFrameCapture();
    host->RunFrame();
    const FrameImage& img = render->capturedFrame();
    std::vector<Color32> part;
    for (int row = h - 1; row >= 0; --row)  // bottom row first
      for (int col = 0; col < w; ++col) part.push_back(img.at(x + col, img.height - 1 - (y + row)));
    WritePNG(file, w, h, part);
    std::printf("%s\n", file.c_str());
  }
  void Shot(const std::filesystem::path& file) {
    host->RequestScreenshot(file);
    host->RunFrame();
    std::printf("%s\n", file.c_str());
  }
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skinlist-shots DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  {
    // Owned, earned with the badge (Calico at stage 8) and locked cells.
    Session s(8, {1, 2, 3}, 2);
    s.Frames(40);
    GameManager* gm = FindObjectOfType<GameManager>();
    if (!gm || !gm->skinListButton) return 1;
    s.taps->Tap(gm->skinListButton->transform()->position());
    s.Frames(50);
    auto* dialog = FindObjectOfType<SkinListDialogManager>();
    if (!dialog) return 1;
    s.Shot(out / "skin-list-page1.png");
    // The chosen skin's preview with its glow, close up.
    s.Crop(out / "skin-preview-glow.png", 280, 360, 520, 420);
    PageScrollView* view = dialog->listPageScrollView.Get();
    if (!view || !view->nextButton) return 1;
    s.taps->Tap(view->nextButton->transform()->position());
    s.Frames(40);
    s.Shot(out / "skin-list-page2.png");
  }
  {
    Session s(3, {1, 2}, 1);
    FadeManager* fade = nullptr;
    for (int i = 0; i < 60 && !(fade && fade->IsFading() && fade->fadeAlpha() <= 0.53f); ++i) {
      s.Frames(1);
      fade = FadeManager::ExistsInstance() ? FadeManager::Instance() : nullptr;
    }
    s.Shot(out / "fade-at-launch.png");
  }
  {
    Session s(3, {1, 2}, 1);
    s.Frames(40);
    Button* gear = nullptr;
    for (Button* b : FindObjectsOfType<Button>())
      if (b->gameObject()->name() == "SettingsButton") gear = b;
    if (!gear) return 1;
    s.taps->Tap(gear->transform()->position());
    s.Frames(40);
    if (!FindObjectOfType<SettingsDialogManager>()) return 1;
    s.Shot(out / "settings-dialog.png");
  }
  return 0;
}
