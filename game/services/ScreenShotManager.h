#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/shell/SingletonBehaviour.h"

// Screenshots of the game into the data folder: one at a caller's request
// (CaptureScreenShot, with actions just before and after so that controls
// can be hidden from the picture), read back as a texture or a sprite and
// handed to the share manager. F12 writes a dated screenshot at any time.
class ScreenShotManager : public SingletonBehaviour<ScreenShotManager> {
 public:
  using Act = std::function<void()>;

  std::shared_ptr<Texture> defaultScreenShotTexture;  // unset: the engine's white texture
  std::string shareImageFileName = "ScreenShot.png";

  void Awake() override;
  void Update() override;

  std::filesystem::path ImagePath() const;
  bool ExistsScreenShot() const;

  // callback runs once the new screenshot is in its file. When the old file
  // cannot be removed or the new one cannot be written, failed runs instead
  // (if set) and callback never does: an old picture never passes for new.
  void CaptureScreenShot(Act justBeforeAction, Act justAfterAction, Act callback, Act failed = {});
  // The screenshot decoded, or the default texture when there is none or it does not decode.
  std::shared_ptr<Texture> GetTexture() const;
  // The whole of GetTexture(), pivot at the lower left corner.
  std::shared_ptr<Sprite> GetSprite() const;
  void ShareTwitter(const std::string& message, std::function<void(bool)> callback);
  // The message is not passed on.
  void ShareFacebook(const std::string& message, std::function<void(bool)> callback);

  // The file F12 writes now (dated, in the data folder).
  static std::filesystem::path NextKeyScreenshotPath();

  template <class F>
  static void Fields(F& f) {
    f.Add("defaultScreenShotTexture", &ScreenShotManager::defaultScreenShotTexture);
    f.Add("shareImageFileName", &ScreenShotManager::shareImageFileName);
  }

 private:
  Routine _CaptureScreenShot(Act justBeforeAction, Act justAfterAction, Act callback, Act failed);
};
