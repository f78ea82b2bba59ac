// adshots DIR: writes DIR/title-banner.png, DIR/interstitial.png and
// DIR/rewarded.png at 1080 x 1920, from the desktop house-ad network as the
// game shows it.
#include <cstdio>
#include <filesystem>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/HouseAdNetwork.h"
#include "engine/ui/Button.h"
#include "game/play/GameManager.h"
#include "game/services/AdManager.h"
#include "game/skins/SkinListDialogManager.h"
#include "tools/shothost/ShotSession.h"

namespace {
// Gives an empty view when the current network is not the house one, so the polling conditions
// below can read fields without a null check.
HouseAdView View() {
  auto* house = dynamic_cast<HouseAdNetwork*>(AdNetwork::Current());
  return house ? house->View() : HouseAdView{};
}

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
    // Each picture has its own block, so a session is destroyed before the next one starts with
    // another stage and set of skins.
    ShotSession s("adshots", 3, {1, 2}, 2);
    // A wait that reaches its limit returns false, and the run ends with status 1 instead of
    // saving a picture without the ad.
    if (!s.Until([&] { return View().banner; }, 180)) return Fail("no banner");
    s.Frames(10);
    s.Shot(out / "title-banner.png");
  }
  {
    // Four next-stage requests in a row show the interstitial; here over a
    // stage in play.
    ShotSession s("adshots", 5, {1, 2}, 1);
    s.Frames(70);
    // The middle of the 1080 by 1920 screen.
    s.Tap(Vector3(540, 960, 0));
    s.Frames(150);
    AdManager* ads = AdManager::Instance();
    if (!ads || !ads->IsLoadedInterstitial()) return Fail("no interstitial loaded");
    for (int i = 0; i < 4; ++i) ads->ShowInterstitial();
    // The close control appears later than the card, so waiting for it puts both in the picture.
    if (!s.Until([&] { return View().closeEnabled; }, 60 * 5)) return Fail("no interstitial with its close control");
    s.Frames(5);
    s.Shot(out / "interstitial.png");
  }
  {
    // The badge of an earned skin (Calico at stage 8) offers the rewarded video.
    ShotSession s("adshots", 8, {1, 2, 3}, 2);
    if (!s.Until([&] { return AdManager::Instance()->IsLoadedRewardVideo(); }, 180)) return Fail("no rewarded video");
    GameManager* gm = FindObjectOfType<GameManager>();
    if (!gm || !gm->skinListButton) return Fail("no skins button");
    s.Tap(gm->skinListButton->transform()->position());
    if (!s.Until([] { return FindObjectOfType<SkinListDialogManager>() != nullptr; }, 30)) return Fail("no skin list");
    s.Frames(40);
    // Keeps the first cell with a badge; empty references in the list are passed over.
    SkinNode* badge = nullptr;
    for (const Ref<SkinNode>& n : FindObjectOfType<SkinListDialogManager>()->nodeList())
      if (n && n->HasAdIcon() && !badge) badge = n.Get();
    if (!badge) return Fail("no cell with the badge");
    s.Tap(badge->transform()->position());
    // Waits for the last three seconds of the countdown, so the picture shows the card with a low
    // number.
    if (!s.Until([&] { return View().card == HouseAdView::Card::Rewarded && View().secondsLeft <= 3; }, 60 * 4))
      return Fail("no rewarded card");
    s.Shot(out / "rewarded.png");
  }
  return 0;
}
