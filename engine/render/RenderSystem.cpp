/*
 * Draws a frame and hands it to the window, and feeds window size, safe area and input scaling to
 * Screen and Input. Render() first settles which framebuffer stands for the screen, then runs
 * cameras, canvas hooks, overlay and captures against it, and last stretches it to the window if
 * the sizes differ and swaps. Those stages share one batch, so each sets its own projection and
 * clip rectangle and flushes before the next takes over. A fence set after one swap is waited for
 * before the next.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scratch.h"
#include "engine/core/Time.h"
#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/GUI.h"
#include "engine/render/Gizmos.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SafeAreaInsets.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture2D.h"

namespace {
// The system constructed last; a plain pointer that owns nothing.
RenderSystem* g_current = nullptr;
}

Color32 FrameImage::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color32(0, 0, 0, 0);
  // Widened before the multiplication so that a large image cannot overflow int. In an image 4
  // pixels wide, (1, 2) is index 2 * 4 + 1 = 9.
  return pixels[static_cast<size_t>(y) * width + x];
}

RenderSystem::RenderSystem(const WindowOptions& options) {
  window_ = std::make_unique<Window>(options);
  g_current = this;
  EventPump::ResetFrameGuard();
  Screen::Reset();
  Gizmos::Reset();
  if (Engine::HasCurrent()) RegisterRenderAssetTypes(Engine::Current().assets());
  // Read once: PollInput passes this same value on with every later size.
  dpi_ = window_->dpi();
  Screen::SetNativeSize(window_->drawableWidth(), window_->drawableHeight(), dpi_);
  ApplySettings();  // after the size: the safe area is checked against it
  batch_.SetDefaultShader(Shader::Find("Sprite"));
  // Gives the first EndOfFrame a start to pace from; a default time point would put the due time
  // far in the past and the first frame would not be held back.
  lastFrameEnd_ = std::chrono::steady_clock::now();
}

// GL objects go first, with the context current, and the window last. batch_ is a member and so
// outlives this body, which is why its device objects have to be released here by hand.
RenderSystem::~RenderSystem() {
  if (window_) window_->MakeCurrent();
  DropFence();
  batch_.ReleaseDevice();
  scaledTarget_.reset();
  // A system created later may have taken the slot already; it must keep it.
  if (g_current == this) g_current = nullptr;
  window_.reset();
}

RenderSystem* RenderSystem::Current() { return g_current; }

// Does nothing without an engine, as the content root comes from there. The insets pass through
// stages that share one error string: the file fills them, the environment variable may replace
// them, and Check holds the outcome against the screen. Text left in error at the end means
// default insets.
void RenderSystem::ApplySettings() {
  if (!Engine::HasCurrent()) return;
  const std::string root = Engine::Current().contentRoot().string();
  SortingLayer::LoadSettings(root);
  // Safe-area insets (left, right, top, bottom) in window pixels: a desktop
  // setting, overridable by PATHPAW_SAFE_AREA="l,r,t,b". Insets that are not
  // numbers or would leave nothing of the screen are refused: none are used.
  SafeAreaInsets insets;
  std::string source, error;
  if (std::ifstream in(root + "/settings/screen.json"); in) {
    // With exceptions off, a malformed file yields a discarded value; that is not an object, so it
    // ends in the error logged below.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.contains("safeAreaInsets") && j["safeAreaInsets"].is_array() &&
        j["safeAreaInsets"].size() == 4) {
      source = "settings/screen.json safeAreaInsets";
      float v[4] = {};
      for (int i = 0; i < 4; ++i) {
        // A later bad entry overwrites the message of an earlier one: [10, "a", 0, null] reports
        // entry 3. Bad entries stay 0, but the message alone is enough to drop all four.
        if (j["safeAreaInsets"][i].is_number())
          v[i] = j["safeAreaInsets"][i].get<float>();
        else
          error = "entry " + std::to_string(i) + " is not a number";
      }
      insets = {v[0], v[1], v[2], v[3]};
    } else if (!j.is_object()) {
      Log::Error("settings/screen.json is not a JSON object");
    }
  }
  if (const char* env = std::getenv("PATHPAW_SAFE_AREA"); env && *env) {
    source = "PATHPAW_SAFE_AREA";
    // Once the variable is set, a fault in the file must not count against the insets given here.
    error.clear();
    if (auto parsed = SafeAreaInsets::Parse(env, error)) insets = *parsed;
  }
  // Skipped when reading already failed, so the first message is the one that gets logged.
  if (error.empty()) error = insets.Check(Screen::currentResolution().width, Screen::currentResolution().height);
  if (!error.empty()) {
    Log::Warning(source + " must be left,right,top,bottom in pixels inside the screen: " + error + "; using none");
    insets = {};
  }
  Screen::SetSafeAreaInsets(insets.left, insets.right, insets.top, insets.bottom);
}

// The order matters: events and a pending fullscreen switch are handled before the window is
// measured, so Screen and then Input get sizes from after the change.
void RenderSystem::PollInput() {
  EventPump::Pump();
  // Negative means no request is pending; 1 enters fullscreen and other values leave it.
  int fs = Screen::TakeFullScreenRequest();
  if (fs >= 0) window_->SetFullscreen(fs == 1);
  Screen::SetNativeSize(window_->drawableWidth(), window_->drawableHeight(), dpi_);
  Screen::SetFullScreenState(window_->fullscreen());
  // Window units and Screen pixels can differ, by display density or render scale, so Input is
  // given both sizes.
  Input::SetPointerSpace({static_cast<float>(window_->width()), static_cast<float>(window_->height())},
                         {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

// Ids come from one counter shared with the camera hooks, so no two hooks of either kind have the
// same id. The stable sort keeps equal orders in the order they were added: hooks 1, 2 and 3 with
// orders 5, 0 and 5 run as 2, 1, 3.
int RenderSystem::AddCanvasHook(int order, CanvasHook hook) {
  canvasHooks_.push_back({nextHookId_, order, std::move(hook), {}});
  std::stable_sort(canvasHooks_.begin(), canvasHooks_.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
  return nextHookId_++;
}
// An unknown id, or one already removed, matches nothing and is ignored.
void RenderSystem::RemoveCanvasHook(int id) {
  std::erase_if(canvasHooks_, [id](const Hook& h) { return h.id == id; });
}
int RenderSystem::AddCameraHook(int order, CameraHook hook) {
  cameraHooks_.push_back({nextHookId_, order, {}, std::move(hook)});
  std::stable_sort(cameraHooks_.begin(), cameraHooks_.end(), [](const Hook& a, const Hook& b) { return a.order < b.order; });
  return nextHookId_++;
}
void RenderSystem::RemoveCameraHook(int id) {
  std::erase_if(cameraHooks_, [id](const Hook& h) { return h.id == id; });
}

// Only queues the request; Capture serves all that are waiting from a single readback.
void RenderSystem::RequestScreenshot(std::filesystem::path file, ScreenshotDone done) {
  screenshots_.push_back({std::move(file), std::move(done)});
}

// Without a graphics device the sync object cannot be deleted any more, so only the pointer is
// forgotten. Null is what marks no frame as in flight.
void RenderSystem::DropFence() {
  if (frameFence_ && GraphicsDevice::available()) glDeleteSync(static_cast<GLsync>(frameFence_));
  frameFence_ = nullptr;
}

// Returns at once with no fence pending, leaving the counters alone. Otherwise a signalled fence,
// a failed wait and a timeout all end the same way: the fence is dropped and counted as waited
// for, so a stuck frame is not waited on twice.
void RenderSystem::WaitForPreviousFrame() {
  if (!frameFence_) return;
  const auto start = std::chrono::steady_clock::now();
  const GLsync fence = static_cast<GLsync>(frameFence_);
  // The flush bit makes sure the fence reaches the GPU; then wait in steps
  // of a second so a hung driver gets logged rather than waited on silently.
  GLbitfield flags = GL_SYNC_FLUSH_COMMANDS_BIT;
  for (int seconds = 0;; ++seconds) {
    const GLenum r = glClientWaitSync(fence, flags, 1'000'000'000ull);
    // One flush is enough; the repeated waits need none.
    flags = 0;
    if (r == GL_ALREADY_SIGNALED || r == GL_CONDITION_SATISFIED) break;
    if (r == GL_WAIT_FAILED) {
      GraphicsDevice::CheckError("waiting for the previous frame");
      break;
    }
    // The count starts at 0, so the fifth wait of one second ends with it at 4.
    if (seconds == 4) {
      Log::Warning("the GPU has not finished the previous frame after 5 s; going on without it");
      break;
    }
  }
  DropFence();
  ++waitedFences_;
  lastFenceWait_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// In a browser build the fence stays null after this, which makes WaitForPreviousFrame return
// immediately and framesInFlight report 0.
void RenderSystem::EndFrameFence() {
  DropFence();
#ifdef __EMSCRIPTEN__
  // The browser presents once per animation frame and bounds the frames in
  // flight itself; WebGL also allows no blocking wait on a fence.
  return;
#endif
  // Placed after the swap, so it signals once the GPU is through with the commands issued up to
  // there.
  frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Start the GPU on this frame now, while the next one is computed.
  glFlush();
}

void RenderSystem::BindScreenTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  glViewport(0, 0, Screen::width(), Screen::height());
}

// effectViewport_ is set only while a camera's effects run. It confines the last effect to that
// camera's part of the screen, rounded as in RenderCamera so that both cover the same pixels.
void RenderSystem::BindEffectDestination() {
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  if (effectViewport_) {
    const Rect& r = *effectViewport_;
    glViewport(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
               static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
  } else {
    glViewport(0, 0, Screen::width(), Screen::height());
  }
}

// The former value is put back rather than cleared, so a replaced draw started from within another
// leaves the outer one's material in force.
void RenderSystem::RenderCameraReplaced(Camera& cam, Material* material) {
  Material* saved = replacement_;
  replacement_ = material;
  RenderCamera(cam);
  replacement_ = saved;
}

// Redirects the camera into a temporary texture, draws it, restores it, then passes the image
// through its effects. effectSource_ tells the nested RenderCamera that this camera is already
// being handled; without it the two methods would call each other endlessly.
void RenderSystem::RenderCameraWithEffects(Camera& cam) {
  // Measured before the redirect below changes the camera's target and rect.
  const Rect pr = cam.pixelRect();
  const int w = static_cast<int>(std::lround(pr.width)), h = static_cast<int>(std::lround(pr.height));
  if (w <= 0 || h <= 0) return;
  auto source = RenderTexture::GetTemporary(w, h, 24);
  const std::shared_ptr<RenderTexture> target = cam.targetTexture;
  const Rect viewport = cam.rect;
  cam.targetTexture = source;
  // The temporary is only as large as the camera's own area, so the camera has to fill it
  // completely.
  cam.rect = Rect(0, 0, 1, 1);
  Camera* outer = effectSource_;
  effectSource_ = &cam;
  RenderCamera(cam);
  effectSource_ = outer;
  cam.targetTexture = target;
  cam.rect = viewport;

  const std::optional<Rect> outerViewport = effectViewport_;
  effectViewport_ = pr;
  // A copy, as an effect may remove itself; from the pool, as this runs every frame.
  Scratch<std::vector<ImageEffect*>> effectList;
  effectList->assign(cam.imageEffects().begin(), cam.imageEffects().end());
  const std::vector<ImageEffect*>& effects = *effectList;
  std::shared_ptr<RenderTexture> current = source;
  // With effects A, B and C: A reads source and writes t1, B reads t1 and writes t2, C reads t2
  // and writes the camera's target, null for the screen. Each intermediate goes back as soon as it
  // has been read; source is held until after the loop.
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    std::shared_ptr<RenderTexture> next = last ? nullptr : RenderTexture::GetTemporary(w, h, 0);
    // A throwing effect is logged and the chain goes on with whatever its destination holds, so
    // the temporaries are still released.
    try {
      effects[i]->OnRenderImage(*current, last ? target.get() : next.get());
    } catch (const std::exception& e) {
      Log::Error(std::string("exception in an image effect of ") + cam.gameObject()->path() + ": " + e.what());
    }
    if (current != source) RenderTexture::ReleaseTemporary(current);
    current = next;
  }
  RenderTexture::ReleaseTemporary(source);
  effectViewport_ = outerViewport;
}

void RenderSystem::RenderCamera(Camera& cam) {
  if (!cam.imageEffects().empty() && effectSource_ != &cam) {
    RenderCameraWithEffects(cam);
    return;
  }
  // Inside Render() the wait comes just before the swap; a camera drawn on its own has to wait
  // here.
  if (!inFrame_) WaitForPreviousFrame();
  if (cam.targetTexture) {
    if (!cam.targetTexture->BindAsTarget()) return;
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  }
  const Rect pr = cam.pixelRect();
  const int x = static_cast<int>(std::lround(pr.x)), y = static_cast<int>(std::lround(pr.y));
  const int w = static_cast<int>(std::lround(pr.width)), h = static_cast<int>(std::lround(pr.height));
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  if (cam.clearFlags != CameraClearFlags::Nothing) {
    // glClear ignores the viewport, so the scissor keeps it to this camera's rectangle and off
    // those of other cameras on the same target.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    // glClear obeys the depth mask: left off by an earlier draw, it would keep the old depth
    // values.
    glDepthMask(GL_TRUE);
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    // Other flags reach this point with depth alone cleared, which keeps the colours of cameras
    // drawn before. Skybox is filled with the background colour.
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
      const Color& c = cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }

  const Matrix4x4 view = cam.worldToCameraMatrix();
  const Matrix4x4 proj = cam.projectionMatrix();
  RenderContext ctx{batch_, cam, view, proj, proj * view, replacement_};

  struct Item {
    Renderer* r;
    int bucket;
    float distance;
    size_t index;  // registration order: ties keep it, as a stable sort would
  };
  // From the pool, not the heap: this runs for every camera every frame.
  Scratch<std::vector<Item>> list;
  std::vector<Item>& items = *list;
  items.reserve(Renderer::all().size());
  const int mask = cam.cullingMask;
  for (Renderer* r : Renderer::all()) {
    const int layer = r->gameObject()->layer();
    // One bit per layer: mask 5 lets layers 0 and 2 through. The range test comes first, as
    // shifting by a negative or too large count is undefined.
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(mask) >> layer) & 1u)) continue;
    // View space looks along negative z, so the negated z grows with distance in front of the
    // camera.
    const float d = -view.MultiplyPoint3x4(r->transform()->position()).z;
    items.push_back({r, r->renderQueue() < 2500 ? 0 : 1, d, items.size()});
  }
  // Queues below 2500 form bucket 0 and are drawn first. In bucket 1 sorting layer and order
  // outrank distance: of two renderers in one layer, order 0 is drawn before order 1 even if it is
  // nearer. The index settles what is still equal, since std::sort keeps no order among ties.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.bucket != b.bucket) return a.bucket < b.bucket;
    if (a.bucket == 0) {
      if (a.distance != b.distance) return a.distance < b.distance;  // opaque: near first
      return a.index < b.index;
    }
    if (a.r->sortingLayerValue() != b.r->sortingLayerValue()) return a.r->sortingLayerValue() < b.r->sortingLayerValue();
    if (a.r->sortingOrder() != b.r->sortingOrder()) return a.r->sortingOrder() < b.r->sortingOrder();
    if (a.distance != b.distance) return a.distance > b.distance;  // far first
    if (a.r->enableSequence() != b.r->enableSequence()) return a.r->enableSequence() < b.r->enableSequence();
    return a.index < b.index;
  });

  batch_.SetViewProjection(ctx.viewProj);
  batch_.SetClipRect(std::nullopt);
  batch_.SetReplacementMaterial(replacement_);
  for (const Item& it : items) {
    // Caught per renderer, so one that throws does not cost the camera the rest.
    try {
      it.r->Draw(ctx);
    } catch (const std::exception& e) {
      Log::Error(std::string("exception drawing ") + it.r->gameObject()->path() + ": " + e.what());
    }
  }
  for (auto& h : cameraHooks_) h.camera(ctx);
  if (!replacement_) Gizmos::DrawFor(cam, batch_);
  // Queued draws must go out while this camera's target and the replacement material are still
  // set.
  batch_.Flush();
  batch_.SetReplacementMaterial(nullptr);
}

void RenderSystem::RunCanvasHooks() {
  if (canvasHooks_.empty()) return;
  BindScreenTarget();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // A hook may add or remove hooks: the pass runs the ones there at its
  // start, skipping any removed meanwhile.
  Scratch<std::vector<int>> ids;
  for (const Hook& h : canvasHooks_) ids->push_back(h.id);
  for (int id : *ids) {
    auto it = std::find_if(canvasHooks_.begin(), canvasHooks_.end(), [id](const Hook& h) { return h.id == id; });
    if (it == canvasHooks_.end()) continue;
    const CanvasHook hook = it->canvas;  // the list may grow while it runs
    // Set again for each hook, as the one before may have changed projection or clip.
    batch_.SetViewProjection(Batch2D::PixelProjection(W, H));
    batch_.SetClipRect(std::nullopt);
    hook(batch_);
    batch_.Flush();
  }
  batch_.SetClipRect(std::nullopt);
}

// Runs the GUI once per pointer or key event of the frame, then once for layout and once for
// repaint: a press and a release make four runs. Events of other types are skipped.
void RenderSystem::RunOverlay() {
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  if (engine.liveBehaviourCount(3) == 0) return;  // nobody has OnGUI
  BindScreenTarget();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  // Puts the origin at the top left with y downwards, while input counts from the bottom; hence
  // the H - y below. At a height of 600, an input y of 550 becomes 50.
  batch_.SetViewProjection(Matrix4x4::Ortho(0.0f, W, H, 0.0f, -1000.0f, 1000.0f));
  batch_.SetClipRect(std::nullopt);
  GUI::BeginPass(&batch_, H);
  bool held = false;
  for (const InputEvent& ie : Input::frameEvents()) {
    using T = InputEvent::Type;
    const Vector2 gui{ie.position.x, H - ie.position.y};
    Event ev;
    switch (ie.type) {
      case T::PointerDown:
        ev = Event(EventType::MouseDown, gui, ie.button);
        held = true;
        break;
      case T::PointerUp:
        ev = Event(EventType::MouseUp, gui, ie.button);
        held = false;
        break;
      case T::PointerMove:
        // held follows presses and releases within this frame's events; the polled state covers a
        // left button already down before them.
        ev = Event(held || Input::GetMouseButton(0) ? EventType::MouseDrag : EventType::MouseMove, gui, 0);
        break;
      case T::KeyDown: ev = Event(EventType::KeyDown, gui, 0, ie.key); break;
      case T::KeyUp: ev = Event(EventType::KeyUp, gui, 0, ie.key); break;
      default: continue;
    }
    Event::SetCurrent(&ev);
    engine.RunGUI();
  }
  const Vector2 mouse{Input::mousePosition().x, H - Input::mousePosition().y};
  Event layout(EventType::Layout, mouse);
  Event::SetCurrent(&layout);
  engine.RunGUI();
  Event repaint(EventType::Repaint, mouse);
  Event::SetCurrent(&repaint);
  engine.RunGUI();
  batch_.Flush();
  GUI::EndPass();
}

// Runs before the stretch to the window, so at a render scale the image has Screen's size, not the
// window's. Returns early if nobody asked, sparing the GPU readback.
void RenderSystem::Capture() {
  if (!captureNext_ && screenshots_.empty()) return;
  FrameImage img;
  img.width = Screen::width();
  img.height = Screen::height();
  img.pixels.resize(static_cast<size_t>(img.width) * img.height);
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
  // The screen is opaque whatever alpha the drawing left behind.
  for (auto& p : img.pixels) p.a = 255;
  // Taken first: a done callback may ask for another screenshot.
  auto shots = std::move(screenshots_);
  screenshots_.clear();
  for (const auto& shot : shots) {
    const bool written = WritePNG(shot.file, img.width, img.height, img.pixels);
    if (written) Log::Info("screenshot written to " + shot.file.string());
    if (shot.done) shot.done(written);
  }
  // Last, because moving the image out leaves no pixels for the files written above.
  if (captureNext_) {
    captured_ = std::move(img);
    captureNext_ = false;
  }
}

void RenderSystem::Render() {
  window_->MakeCurrent();
  lastFenceWait_ = 0.0;
  inFrame_ = true;  // the previous frame is waited for at the end
  GraphicsDevice::ResetStats();
  const int W = Screen::width(), H = Screen::height();
  const Resolution native = Screen::currentResolution();
  // A window of 1920x1080 with Screen at 960x540 draws into a 960x540 texture that is stretched at
  // the end. The texture is kept between frames and replaced only when the size changes.
  const bool scaled = W != native.width || H != native.height;
  if (scaled) {
    if (!scaledTarget_ || scaledTarget_->width() != W || scaledTarget_->height() != H)
      scaledTarget_ = std::make_shared<RenderTexture>(W, H, 24);
    scaledTarget_->BindAsTarget();
    screenFramebuffer_ = scaledTarget_->framebuffer();
  } else {
    scaledTarget_.reset();
    // Framebuffer 0 is the window's own.
    screenFramebuffer_ = 0;
  }

  Scratch<std::vector<Camera*>> cameraList;
  std::vector<Camera*>& cams = *cameraList;
  cams.assign(Camera::allCameras().begin(), Camera::allCameras().end());
  // Targets first, then by depth; insertion sort keeps ties in order
  // without the buffer std::stable_sort takes.
  auto before = [](Camera* a, Camera* b) {
    // A camera drawing to a texture goes before those drawing the screen, whatever its depth, so
    // they can show this frame's image: a texture camera of depth 5 precedes a screen camera of
    // depth -1.
    if (static_cast<bool>(a->targetTexture) != static_cast<bool>(b->targetTexture)) return a->targetTexture != nullptr;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < cams.size(); ++i)
    for (size_t j = i; j > 0 && before(cams[j], cams[j - 1]); --j) std::swap(cams[j], cams[j - 1]);
  const bool screenCamera = std::any_of(cams.begin(), cams.end(), [](Camera* c) { return !c->targetTexture; });
  batch_.atlas().NextFrame();
  if (!screenCamera) {
    // Nothing draws the screen: show black, not last frame's leftovers.
    BindScreenTarget();
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (Camera* c : cams) RenderCamera(*c);
  RunCanvasHooks();
  RunOverlay();
  Capture();
  if (scaled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, W, H, 0, 0, native.width, native.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  lastStats_ = GraphicsDevice::stats();
  GraphicsDevice::CheckError("end of frame");
  // This frame is fully recorded by now, so the GPU had all that time to finish the previous one.
  WaitForPreviousFrame();
  inFrame_ = false;
  window_->Swap();
  EndFrameFence();
  ++presentedFrames_;
}

// At a target of 50 a frame lasts 20 ms. If the last ended at 100 ms and work is done at 112, this
// sleeps until 120; done at 135, it does not sleep and the next is due at 155, with no attempt to
// catch up.
void RenderSystem::EndOfFrame() {
  Gizmos::EndFrame();
  // Pace a windowed run to the target frame rate (vsync may run faster);
  // headless runs go as fast as they can.
  const int target = Time::targetFrameRate();
  auto now = std::chrono::steady_clock::now();
  if (!window_->headless() && target > 0) {
    auto due = lastFrameEnd_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(1.0 / target));
    if (due > now) {
      std::this_thread::sleep_until(due);
      // The due time is kept, not the moment of waking, so late wake-ups do not add up from frame
      // to frame.
      now = due;
    }
  }
  lastFrameEnd_ = now;
}
