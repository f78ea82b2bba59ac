/*
 * Runs the game headless from a prepared record, with taps fed through a queue and pictures taken
 * from rendered frames. The constructor writes the record into a temporary folder before booting
 * the host, and the destructor undoes this in reverse. Time advances only when a method runs
 * frames, and both picture methods run one themselves.
 */
#include "tools/shothost/ShotSession.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "game/data/GameData.h"
#include "game/data/GameDataManager.h"

ShotSession::ShotSession(const std::string& tag, int stage, const std::vector<int>& owned, int chosen) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (tag + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so tmpl holds the real folder name afterwards.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a folder for the session's record");
  data_ = tmpl;
  setenv("PATHPAW_DATA_DIR", data_.c_str(), 1);
  GameHost::ForgetProcessState();
  GameData& d = GameDataManager::GameData();
  d.stage = stage;
  for (int id : owned) d.AddSkin(id);
  d.skinId = chosen;
  d.newSkinIdList.clear();
  // The record has to be on disk before the host boots from it.
  GameDataManager::SaveGameData();
  GameDataManager::Unload();
  GameHostOptions o;
  o.headless = true;
  o.width = 1080;
  o.height = 1920;
  host_ = std::make_unique<GameHost>(o);
  auto src = std::make_unique<QueuedInputSource>();
  // The input system takes ownership of the source below; this plain pointer stays behind for
  // queueing taps.
  input_ = src.get();
  host_->engine().GetSystem<InputSystem>()->SetSource(std::move(src));
  host_->Boot();
}

ShotSession::~ShotSession() {
  // The host goes before its folder does. The error code overload keeps a failed removal from
  // throwing out of the destructor.
  host_.reset();
  GameHost::ForgetProcessState();
  std::error_code ec;
  std::filesystem::remove_all(data_, ec);
}

void ShotSession::Frames(int n) {
  for (int i = 0; i < n; ++i) host_->RunFrame();
}

bool ShotSession::Until(const std::function<bool()>& cond, int max) {
  // The condition is tested before each frame, so one that already holds costs no frame. It is
  // called again for the result, so it should have no side effects.
  for (int i = 0; i < max && !cond(); ++i) host_->RunFrame();
  return cond();
}

void ShotSession::Shot(const std::filesystem::path& file) {
  host_->RequestScreenshot(file);
  host_->RunFrame();
  std::printf("%s\n", file.c_str());
}

void ShotSession::Crop(const std::filesystem::path& file, int x, int y, int w, int h) {
  RenderSystem* render = host_->engine().GetSystem<RenderSystem>();
  render->RequestFrameCapture();
  host_->RunFrame();
  const FrameImage& img = render->capturedFrame();
  if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > img.width || y + h > img.height)
    throw std::runtime_error("crop rectangle outside the frame");
  std::vector<Color32> part;
  part.reserve(static_cast<size_t>(w) * h);
  // Rows are counted from the top in y but from the bottom in the image. With height 1920, y = 100
  // and h = 50, this reads image rows 1770 up to 1819.
  for (int row = h - 1; row >= 0; --row)  // bottom row first
    for (int col = 0; col < w; ++col) part.push_back(img.at(x + col, img.height - 1 - (y + row)));
  WritePNG(file, w, h, part);
  std::printf("%s\n", file.c_str());
}
