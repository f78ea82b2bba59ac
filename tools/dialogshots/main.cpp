// skinlist-shots DIR: writes DIR/skin-list-page1.png, DIR/skin-list-page2.png,
// DIR/skin-preview-glow.png (a close-up of page 1), DIR/fade-at-launch.png and DIR/settings-dialog.png
// at 1080 x 1920.
#include <cstdio>
#include <filesystem>

#include "engine/ui/Button.h"
#include "game/audio/SettingsDialogManager.h"
#include "game/play/GameManager.h"
#include "game/shell/FadeManager.h"
#include "game/skins/PageScrollView.h"
#include "game/skins/SkinListDialogManager.h"
#include "tools/shothost/ShotSession.h"

// Returns 2 for wrong usage and 1 as soon as a needed object is not found; pictures saved before
// that stay in DIR.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skinlist-shots DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  {
    // Owned, earned with the badge (Calico at stage 8) and locked cells.
    ShotSession s("skinlist-shots", 8, {1, 2, 3}, 2);
    s.Frames(40);
    GameManager* gm = FindObjectOfType<GameManager>();
    if (!gm || !gm->skinListButton) return 1;
    s.Tap(gm->skinListButton->transform()->position());
    // The dialog is looked up only after these frames, which give the tap time to open it and the
    // list time to settle.
    s.Frames(50);
    auto* dialog = FindObjectOfType<SkinListDialogManager>();
    if (!dialog) return 1;
    s.Shot(out / "skin-list-page1.png");
    // The chosen skin's preview with its glow, close up.
    s.Crop(out / "skin-preview-glow.png", 280, 360, 520, 420);
    PageScrollView* view = dialog->listPageScrollView.Get();
    if (!view || !view->nextButton) return 1;
    s.Tap(view->nextButton->transform()->position());
    s.Frames(40);
    s.Shot(out / "skin-list-page2.png");
  }
  {
    ShotSession s("skinlist-shots", 3, {1, 2}, 1);
    FadeManager* fade = nullptr;
    // Steps a frame at a time, since the fade passes quickly, and stops at the first frame with an
    // alpha of 0.53 or less. If that does not come within 60 frames, the picture is taken anyway.
    for (int i = 0; i < 60 && !(fade && fade->IsFading() && fade->fadeAlpha() <= 0.53f); ++i) {
      s.Frames(1);
      // Looked up anew after each frame, because the manager may not exist yet in the first ones.
      fade = FadeManager::ExistsInstance() ? FadeManager::Instance() : nullptr;
    }
    s.Shot(out / "fade-at-launch.png");
  }
  {
    ShotSession s("skinlist-shots", 3, {1, 2}, 1);
    s.Frames(40);
    Button* gear = nullptr;
    // The button is found by its object's name, so renaming that object makes this tool return 1.
    for (Button* b : FindObjectsOfType<Button>())
      if (b->gameObject()->name() == "SettingsButton") gear = b;
    if (!gear) return 1;
    s.Tap(gear->transform()->position());
    s.Frames(40);
    // Confirms that the tap opened the dialog before a picture is saved under its name.
    if (!FindObjectOfType<SettingsDialogManager>()) return 1;
    s.Shot(out / "settings-dialog.png");
  }
  return 0;
}
