/*
 * Renders each skin in the avatar table to a transparent PNG icon, and combines the icons into a
 * contact sheet if a path is given. A small headless engine draws one skin at a time into an
 * off-screen target of twice the icon size, which is then averaged down. Colours stay multiplied
 * by coverage until after the averaging. Pictures are held bottom row first, which decides how the
 * sheet is laid out. A skin that cannot be loaded or written throws and ends the run.
 */
#include "tools/stagecheck/SkinIcons.h"

#include <algorithm>
#include <stdexcept>

#include "app/GameHost.h"
#include "engine/anim/AnimModule.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "game/data/AvatarData.h"
#include "game/data/JsonHelper.h"
#include "game/data/SpreadsheetDataManager.h"
#include "game/play/Cat.h"

namespace {
// The part of the vehicle's frame the picture shows: tail tip to whiskers,
// wheels to the tips of the ears.
const Vector3 ViewCenter(-0.08f, 0.36f, -10.0f);
// Orthographic size is half the view's height, so the square target shows 2.44 units each way.
constexpr float ViewHalf = 1.22f;

// The target holds colour blended over transparent black, that is colour
// times coverage; pictures store plain colour and coverage.
Color32 Unpremultiply(Color32 c) {
  // Nothing was drawn here, and dividing by zero coverage must be avoided.
  if (c.a == 0) return {0, 0, 0, 0};
  // Red 64 at coverage 128 becomes 64 * 255 / 128 = 127. The limit stops a colour above its
  // coverage from wrapping round in eight bits.
  auto ch = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255, v * 255 / c.a)); };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Expects src to be a square of size * 2 pixels a side, stored row by row.
std::vector<Color32> Downsample(const std::vector<Color32>& src, int size) {
  std::vector<Color32> out(static_cast<size_t>(size) * size);
  const int w = size * 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          // With size 4 the source is 8 wide, and output pixel (3, 1) averages entries 22, 23, 30
          // and 31.
          const Color32 p = src[static_cast<size_t>((2 * y + dy) * w + 2 * x + dx)];
          r += p.r, g += p.g, b += p.b, a += p.a;
        }
      // Dividing by coverage after averaging keeps edges from darkening: two opaque red and two
      // empty pixels average to red 127, alpha 127, which becomes full red at half coverage.
      out[static_cast<size_t>(y * size + x)] = Unpremultiply(Color32(r / 4, g / 4, b / 4, a / 4));
    }
  return out;
}
}  // namespace

std::vector<std::filesystem::path> RenderSkinIcons(const std::filesystem::path& contentRoot,
                                                   const std::filesystem::path& outDir, int size,
                                                   const std::filesystem::path& sheetFile) {
  EngineOptions eo;
  eo.contentRoot = contentRoot;
  Engine engine(std::move(eo));
  RegisterAllModules();
  RegisterRenderAssetTypes(engine.assets());
  engine.AddSystem<PhysicsWorld>();
  RegisterAnimComponents();
  WindowOptions wo;
  wo.headless = true;
  // The window can be tiny because the icons are drawn into the camera's target texture instead.
  wo.width = 64;
  wo.height = 64;
  engine.AddSystem<RenderSystem>(wo);

  auto target = std::make_shared<RenderTexture>(size * 2, size * 2);
  GameObject* camObject = GameObject::Create("IconCamera");
  camObject->transform()->SetPosition(ViewCenter);
  Camera* cam = camObject->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = ViewHalf;
  // Zero alpha leaves whatever the skin does not cover transparent in the icon.
  cam->backgroundColor = Color(0, 0, 0, 0);
  cam->targetTexture = target;

  std::filesystem::create_directories(outDir);
  std::vector<std::filesystem::path> written;
  std::vector<std::vector<Color32>> pictures;
  for (const AvatarData& row : JsonHelper::JsonToArray<AvatarData>(SpreadsheetDataManager::LoadData("AvatarData"))) {
    auto tmpl = engine.assets().Load<TemplateAsset>(row.AvatarPrefabPath());
    if (!tmpl) throw std::runtime_error(row.AvatarPrefabPath() + ": " + engine.assets().lastError());
    GameObject* skin = Instantiate(tmpl->root(), Vector3(0, 0, 0), Quaternion::identity());
    if (Cat* cat = skin->GetComponent<Cat>()) cat->SetSkinDialogModel();
    // Frames have to run before the read, since the camera fills the target while rendering.
    engine.RunFrames(2);
    const std::vector<Color32> pixels = target->ReadPixels();
    // Four times size * size is the pixel count of the doubled target, and Downsample indexes on
    // that assumption.
    if (pixels.size() != static_cast<size_t>(4 * size * size)) throw std::runtime_error("no picture rendered");
    const std::filesystem::path file = outDir / (row.prefabName + ".png");
    if (!WritePNG(file, size, size, Downsample(pixels, size))) throw std::runtime_error("cannot write " + file.string());
    written.push_back(file);
    pictures.push_back(Downsample(pixels, size));
    // Removed at once so that this skin cannot show up in the next one's picture.
    Object::DestroyImmediate(skin);
  }
  // An empty table produces no sheet, even when a path for one was given.
  if (pictures.empty()) return written;
  // A contact sheet of all of them, three to a row, on the menu's cream.
  const int cols = 3, rows = static_cast<int>((pictures.size() + cols - 1) / cols);
  // Seven pictures need (7 + 2) / 3 = 3 rows, and unused cells keep the background colour.
  std::vector<Color32> sheet(static_cast<size_t>(cols * size) * rows * size, Color32(250, 243, 230, 255));
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Because rows are stored from the bottom, the first picture gets the largest oy: with 3 rows
    // it starts at 2 * size, the top left cell.
    const int ox = static_cast<int>(i % cols) * size, oy = (rows - 1 - static_cast<int>(i / cols)) * size;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const Color32 p = pictures[i][static_cast<size_t>(y * size + x)];
        Color32& d = sheet[static_cast<size_t>((oy + y) * cols * size + ox + x)];
        // Icons hold plain colour, so it is weighted by alpha here: 200 at alpha 128 over 250
        // gives 224.
        auto mix = [&](uint8_t s2, uint8_t d2) { return static_cast<uint8_t>((s2 * p.a + d2 * (255 - p.a)) / 255); };
        d = Color32(mix(p.r, d.r), mix(p.g, d.g), mix(p.b, d.b), 255);
      }
  }
  // An empty path skips the sheet; otherwise its path comes last in the returned list, after the
  // icons.
  if (!sheetFile.empty()) {
    if (!WritePNG(sheetFile, cols * size, rows * size, sheet)) throw std::runtime_error("cannot write " + sheetFile.string());
    written.push_back(sheetFile);
  }
  return written;
}
