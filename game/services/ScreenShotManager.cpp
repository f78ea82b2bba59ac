/*
 * Writes screenshots to files, reads the shared one back as a texture or sprite, and passes its
 * path to ShareManager. A requested capture is a routine: it deletes the old file, lets the caller
 * hide its controls, asks for the capture, lets the caller restore them, then waits for the write
 * to finish before it reports. Sharing and reading both go through ImagePath(), so they find
 * whatever the latest capture left there. The F12 key takes a separate path with its own file
 * names and no callbacks.
 */
#include "game/services/ScreenShotManager.h"

#include <time.h>

#include <chrono>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "game/services/ShareManager.h"

namespace fs = std::filesystem;

void ScreenShotManager::Awake() { CheckInstance(); }

fs::path ScreenShotManager::ImagePath() const { return DataFolder::Path() / shareImageFileName; }

bool ScreenShotManager::ExistsScreenShot() const {
  // The error_code overload does not throw: a path that cannot be examined counts as no
  // screenshot.
  std::error_code ec;
  return fs::is_regular_file(ImagePath(), ec);
}

void ScreenShotManager::CaptureScreenShot(Act justBeforeAction, Act justAfterAction, Act callback, Act failed) {
  StartRoutine(_CaptureScreenShot(std::move(justBeforeAction), std::move(justAfterAction), std::move(callback),
                                  std::move(failed)));
}

Routine ScreenShotManager::_CaptureScreenShot(Act justBeforeAction, Act justAfterAction, Act callback, Act failed) {
  const fs::path path = ImagePath();
  std::error_code ec;
  // An old screenshot must not pass for the new one below: one that stays
  // ends the capture here.
  fs::remove(path, ec);
  std::error_code statusError;
  // Whether something is still there decides, not the error of remove. symlink_status does not
  // follow links, so a dangling link also counts as a leftover.
  if (fs::exists(fs::symlink_status(path, statusError))) {
    Log::Error("cannot remove the old screenshot " + path.string() + (ec ? ": " + ec.message() : ""));
    if (failed) failed();
    co_return;
  }
  co_await NextFrame();
  justBeforeAction();
  // Captured as this frame is drawn, after the updates that just ran.
  fs::create_directories(path.parent_path(), ec);
  // Three states: empty while the write is pending, then true or false. It is shared because the
  // capture's callback holds it too and must not depend on this routine's frame still existing.
  auto written = std::make_shared<std::optional<bool>>();
  ScreenCapture::CaptureScreenshot(path, [written](bool ok) { *written = ok; });
  co_await NextFrame();
  // Runs one frame after the request without waiting for the file, so a slow write does not keep
  // the controls hidden.
  justAfterAction();
  while (!written->has_value()) co_await NextFrame();
  if (**written && fs::is_regular_file(path, ec))
    callback();
  else if (failed)
    failed();
}

std::shared_ptr<Texture> ScreenShotManager::GetTexture() const {
  const auto fallback = [this]() -> std::shared_ptr<Texture> {
    if (defaultScreenShotTexture) return defaultScreenShotTexture;
    return Texture2D::whiteTexture();
  };
  std::optional<std::string> bytes;
  try {
    bytes = AtomicFile::Read(ImagePath());
  } catch (const std::exception&) {
    return fallback();
  }
  // No file, an unreadable file and undecodable data all end in the fallback, so callers get a
  // texture in each case.
  if (!bytes) return fallback();
  auto t = std::make_shared<Texture2D>(2, 2);
  // A failed decode is the "bogus" texture: LoadImage says so itself.
  if (!t->LoadImage({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()})) return fallback();
  return t;
}

std::shared_ptr<Sprite> ScreenShotManager::GetSprite() const {
  auto t = GetTexture();
  return Sprite::Create(t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())), {0, 0});
}

void ScreenShotManager::ShareTwitter(const std::string& message, std::function<void(bool)> callback) {
  if (ShareManager* s = ShareManager::Instance()) s->ShareTwitter(message, ImagePath().string(), std::move(callback));
}

void ScreenShotManager::ShareFacebook(const std::string& /*message*/, std::function<void(bool)> callback) {
  if (ShareManager* s = ShareManager::Instance()) s->ShareFacebook(std::string(), ImagePath().string(), std::move(callback));
}

fs::path ScreenShotManager::NextKeyScreenshotPath() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const fs::path dir = DataFolder::Path() / "screenshots";
  std::error_code ec;
  fs::path p = dir / (std::string("pathpaw-") + stamp + ".png");
  // Names go down to the second, so a taken name gets a counter: the plain name first, then "-2",
  // then "-3".
  for (int n = 2; fs::exists(p, ec); ++n) p = dir / (std::string("pathpaw-") + stamp + "-" + std::to_string(n) + ".png");
  return p;
}

void ScreenShotManager::Update() {
  if (!Input::GetKeyDown(KeyCode::F12)) return;
  const fs::path p = NextKeyScreenshotPath();
  std::error_code ec;
  fs::create_directories(p.parent_path(), ec);
  ScreenCapture::CaptureScreenshot(p);
}
