// adshots DIR: writes DIR/title-banner.png, DIR/interstitial.png and
// DIR/rewarded.png at 1080 x 1920, from the desktop house-ad network as the
// game shows it. Each run keeps its saved data in a folder of its own,
// removed afterwards.
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"
#include "game/play/GameManager.h"
#include "game/services/AdManager.h"
#include "game/shell/DialogManager.h"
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
    std::string tmpl = (std::filesystem::temp_directory_path() / "adshots-XXXXXX").string();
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
  HouseAdView View() const {
    auto* house = dynamic_cast<HouseAdNetwork*>(AdNetwork::Current());
    return house ? house->View() : HouseAdView{};
  }
  // Runs frames until cond holds; false after max frames.
  bool Until(const std::function<bool()>& cond, int max) {
    for (int i = 0; i < max && !cond(); ++i) host->RunFrame();
    return cond();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) host->RunFrame();
  }
  void Shot(const std::filesystem::path& file) {
    host->RequestScreenshot(file);
    host->RunFrame();
    std::printf("%s\n", file.c_str());
  }
};

int Fail(const char* what) {
  std::fprintf(stderr, "adshots: %s\n", what);
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: adshots DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  {
    Session s(3, {1, 2}, 2);
    if (!s.Until([&] { return s.View().banner; }, 180)) return Fail("no banner");
    s.Frames(10);
    s.Shot(out / "title-banner.png");
  }
  {
    // Four next-stage requests in a row show the interstitial; here over a
    // stage in play.
    Session s(5, {1, 2}, 1);
    s.Frames(70);
    s.taps->Tap(Vector3(540, 960, 0));
    s.Frames(150);
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsLoadedInterstitial()) return Fail("no interstitial loaded");
    for (int i = 0; i < 4; ++i) ads->ShowInterstitial();
    if (!s.Until([&] { return s.View().closeEnabled; }, 60 * 5)) return Fail("no interstitial with its close control");
    s.Frames(5);
    s.Shot(out / "interstitial.png");
  }
  {
    // The badge of an earned skin (Calico at stage 8) offers the rewarded video.
    Session s(8, {1, 2, 3}, 2);
    if (!s.Until([&] { return AdManager::Instance()->IsLoadedRewardVideo(); }, 180)) return Fail("no rewarded video");
    GameManager* gm = FindObjectOfType<GameManager>();
    if (!gm || !gm->skinListButton) return Fail("no skins button");
    s.taps->Tap(gm->skinListButton->transform()->position());
    if (!s.Until([] { return FindObjectOfType<SkinListDialogManager>() != nullptr; }, 30)) return Fail("no skin list");
    s.Frames(40);
    SkinNode* badge = nullptr;
    for (const Ref<SkinNode>& n : FindObjectOfType<SkinListDialogManager>()->nodeList())
      if (n && n->HasAdIcon() && !badge) badge = n.Get();
    if (!badge) return Fail("no cell with the badge");
    s.taps->Tap(badge->transform()->position());
    if (!s.Until([&] { return s.View().card == HouseAdView::Card::Rewarded && s.View().secondsLeft <= 3; }, 60 * 4))
      return Fail("no rewarded card");
    s.Shot(out / "rewarded.png");
  }
  return 0;
}
