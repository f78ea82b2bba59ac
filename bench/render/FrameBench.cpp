// One play-like frame at 1080 x 1920, headless: 60 sprites (three textures),
// one 200-point polyline with round joins and caps, and 20 text-sized quads
// (each its own 256 x 64 texture, as rendered text lines are) drawn in screen
// space through a canvas hook. The same geometry is also drawn by a minimal
// hand-written GL ES program in the same context, for comparison. Both keep
// one frame in flight, as the game does: a fence after the swap, waited for
// before the next frame draws (the engine's own frame path; no extra finish).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/LineGeometry.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"

namespace {
// Times the same picture drawn two ways, once through the engine and once through plain GL calls.
// Scene is built once and shared: besides its game objects it keeps the sprite positions, text
// rectangles and textures, and RawProgram reads these back to bake matching buffers. RawProgram
// therefore needs a finished Scene, both for that data and for a current GL context. Each timed
// iteration is one whole frame, either Engine::RunFrame or RawProgram::Frame, and both go to the
// same window.
constexpr int W = 1080, H = 1920;

// Squares are 8 texels wide, and the one at the origin takes b: texel (0, 0) gives 0 % 2 = 0,
// while (8, 0) gives 1 and takes a.
std::shared_ptr<Texture2D> Checker(int w, int h, Color a, Color b) {
  auto t = std::make_shared<Texture2D>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, ((x / 8 + y / 8) % 2) ? a : b);
  return t;
}

// Dividing by 199 rather than 200 puts the last point exactly at t = 1, so x runs from -4.5 to
// 4.5. Both the engine's line and the raw buffers take their points from here, which keeps the two
// strokes identical.
std::vector<Vector3> StrokePoints() {
  std::vector<Vector3> p;
  for (int i = 0; i < 200; ++i) {
    float t = static_cast<float>(i) / 199.0f;
    p.push_back({-4.5f + 9.0f * t, 3.0f * std::sin(t * 12.0f), 0});
  }
  return p;
}

struct Scene {
  std::unique_ptr<Engine> engine;
  RenderSystem* render = nullptr;
  std::vector<std::shared_ptr<Texture2D>> spriteTextures, textTextures;
  std::vector<Vector3> spritePositions;
  std::vector<Rect> textRects;
  LineRenderer* line = nullptr;

  Scene() {
    engine = std::make_unique<Engine>();
    RegisterRenderComponents();
    WindowOptions o;
    o.width = W;
    o.height = H;
    o.headless = true;
    render = &engine->AddSystem<RenderSystem>(o);
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    Camera* cam = camGo->AddComponent<Camera>();
    // Half the view height: 19.2 units over 1920 pixels. RawProgram::Frame repeats this view by
    // hand as -5.4..5.4 by -9.6..9.6, so a change here must be made there too.
    cam->orthographicSize = 9.6f;  // 100 px per unit
    cam->backgroundColor = Color(0.2f, 0.3f, 0.5f, 1);
    for (int i = 0; i < 3; ++i)
      spriteTextures.push_back(Checker(128, 128, Color(1, 0.3f * i, 0, 1), Color(0.2f, 0.2f, 0.8f, 0.8f)));
    for (int i = 0; i < 60; ++i) {
      // Ten columns by six rows: i = 59 lands at x = 4.4, y = 0. Columns are 1 unit apart but the
      // raw quads are 1.28 wide, so neighbours overlap and the order of blending shows.
      Vector3 p{-4.6f + 1.0f * static_cast<float>(i % 10), -8.0f + 1.6f * static_cast<float>(i / 10), 0};
      spritePositions.push_back(p);
      GameObject* go = GameObject::Create("Sprite");
      go->transform()->SetPosition(p);
      auto* r = go->AddComponent<SpriteRenderer>();
      r->sprite = Sprite::Create(spriteTextures[i % 3], Rect(0, 0, 128, 128));
      // Sorting by the texture's index puts sprites of one texture next to each other in draw
      // order. RawProgram follows the same order with its three runs.
      r->SetSortingOrder(i % 3);
    }
    line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
    line->SetPositions(StrokePoints());
    line->startWidth = line->endWidth = 0.2f;
    line->numCornerVertices = 4;
    line->numCapVertices = 4;
    // Above the sprites' orders 0 to 2, so the stroke is drawn over them.
    line->SetSortingOrder(5);
    for (int i = 0; i < 20; ++i) {
      textTextures.push_back(Checker(256, 64, Color::white(), Color(0, 0, 0, 0)));
      // Two columns, at x = 40 and 560, and ten rows 85 apart; i = 19 gives (560, 865).
      textRects.push_back(Rect(40.0f + 520.0f * static_cast<float>(i % 2), 100.0f + 85.0f * static_cast<float>(i / 2),
                               256, 64));
    }
    // The hook captures this, so the Scene must stay at one address for as long as the engine runs
    // frames. The static in TheScene ensures that.
    render->AddCanvasHook(0, [this](Batch2D& b) {
      for (int i = 0; i < 20; ++i) b.DrawRect(textRects[i], Rect(0, 0, 1, 1), Color32(255, 255, 255), textTextures[i].get());
    });
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// The same frame by hand: static buffers built once, one draw per texture run.
struct RawProgram {
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
  GLint vpLoc = -1, texLoc = -1;
  std::vector<GLuint> textures;
  struct Draw {
    GLuint texture;
    GLsizei count;
    // Counted in indices, not bytes; Frame multiplies by the index size when drawing.
    size_t offset;
    // True for quads given in screen pixels, false for those in world units; it picks the
    // projection in Frame.
    bool pixels;
  };
  std::vector<Draw> draws;

  static GLuint Compile(GLenum stage, const char* src) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
  }
  static GLuint Upload(const Texture2D& t) {
    GLuint id;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().data());
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps. Without this
    // line the texture would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
  }

  explicit RawProgram(Scene& s) {
    const char* vs =
        "#version 300 es\nuniform mat4 vp; layout(location=0) in vec3 p; layout(location=1) in vec2 uv;"
        "layout(location=2) in vec4 c; out vec2 v_uv; out vec4 v_c;"
        "void main(){ v_uv = uv; v_c = c; gl_Position = vp * vec4(p, 1.0); }";
    const char* fs =
        "#version 300 es\nprecision mediump float; uniform sampler2D tex; in vec2 v_uv; in vec4 v_c; out vec4 o;"
        "void main(){ o = texture(tex, v_uv) * v_c; }";
    program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, vs));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(program);
    vpLoc = glGetUniformLocation(program, "vp");
    texLoc = glGetUniformLocation(program, "tex");

    std::vector<Vertex2D> v;
    std::vector<uint32_t> idx;
    // Takes two opposite corners and adds four vertices and six indices. The indices are offset by
    // the vertices already stored, since all draws share one vertex buffer.
    auto quad = [&](Vector3 a, Vector3 b) {
      uint32_t base = static_cast<uint32_t>(v.size());
      v.push_back({{a.x, a.y, 0}, {0, 0}, {255, 255, 255, 255}});
      v.push_back({{a.x, b.y, 0}, {0, 1}, {255, 255, 255, 255}});
      v.push_back({{b.x, b.y, 0}, {1, 1}, {255, 255, 255, 255}});
      v.push_back({{b.x, a.y, 0}, {1, 0}, {255, 255, 255, 255}});
      for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + i);
    };
    for (auto& t : s.spriteTextures) textures.push_back(Upload(*t));
    for (int k = 0; k < 3; ++k) {
      size_t start = idx.size();
      // Steps by 3 to pick the sprites that Scene gave texture k. Each run holds 20 quads, or 120
      // indices, so the three start at 0, 120 and 240.
      for (int i = k; i < 60; i += 3) {
        Vector3 p = s.spritePositions[i];
        quad({p.x - 0.64f, p.y - 0.64f, 0}, {p.x + 0.64f, p.y + 0.64f, 0});
      }
      draws.push_back({textures[k], static_cast<GLsizei>(idx.size() - start), start, false});
    }
    {
      // The shader always multiplies by a texture, so a white one leaves the stroke's vertex
      // colour unchanged.
      GLuint white = Upload(*Texture2D::whiteTexture());
      textures.push_back(white);
      LineStyle style;
      style.width = [](float) { return 0.2f; };
      style.color = [](float) { return Color32(255, 255, 255); };
      style.cornerVertices = style.capVertices = 4;
      std::vector<Vertex2D> lv;
      std::vector<uint32_t> li;
      auto pts = StrokePoints();
      BuildLineGeometry(pts, style, lv, li);
      size_t start = idx.size();
      // The line's indices count from its own first vertex, so they are shifted past the sprite
      // vertices already in v.
      uint32_t base = static_cast<uint32_t>(v.size());
      v.insert(v.end(), lv.begin(), lv.end());
      for (uint32_t i : li) idx.push_back(base + i);
      draws.push_back({white, static_cast<GLsizei>(li.size()), start, false});
    }
    for (int i = 0; i < 20; ++i) {
      GLuint t = Upload(*s.textTextures[i]);
      textures.push_back(t);
      size_t start = idx.size();
      const Rect& r = s.textRects[i];
      quad({r.x, r.y, 0}, {r.xMax(), r.yMax(), 0});
      draws.push_back({t, 6, start, true});
    }
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex2D)), v.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the bound vertex array, so this must come after
    // glBindVertexArray(vao). Frame then needs to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
  }

  GLsync fence = nullptr;

  void Frame(Window& window) {
    // Null only on the first frame. Later the wait ends when the GPU has finished the previous
    // frame, or after 5 seconds at most.
    if (fence) {
      glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 5'000'000'000ull);
      glDeleteSync(fence);
    }
    // The engine draws in the same context and may leave other state behind, so the state this
    // frame relies on is set again each time.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, W, H);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program);
    glUniform1i(texLoc, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    const Matrix4x4 world = Matrix4x4::Ortho(-5.4f, 5.4f, -9.6f, 9.6f, -1, 1);
    const Matrix4x4 pixels = Matrix4x4::Ortho(0, W, 0, H, -1, 1);
    // Starts as the opposite of the first draw, a world-space one, so that its matrix is uploaded.
    // If a pixel-space draw came first, this value would have to change, or no matrix would be set
    // for it. As built, the matrix is set twice a frame: before the sprites and before the text.
    bool inPixels = true;
    for (const auto& d : draws) {
      if (d.pixels != inPixels) {
        glUniformMatrix4fv(vpLoc, 1, GL_FALSE, (d.pixels ? pixels : world).data());
        inPixels = d.pixels;
      }
      glBindTexture(GL_TEXTURE_2D, d.texture);
      glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(d.offset * 4));
    }
    glBindVertexArray(0);
    window.Swap();
    fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    // Sends the fence to the GPU now instead of leaving it queued until the next frame's wait.
    glFlush();
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) s.engine->RunFrame();
  // The statistics describe the last frame only, which is enough because every frame draws the
  // same scene.
  state.counters["draw_calls"] = s.render->lastFrameStats().drawCalls;
  state.counters["triangles"] = s.render->lastFrameStats().triangles;
}

void BM_RawGLFrame(benchmark::State& state) {
  Scene& s = TheScene();
  // Static because the library may call this function several times while it settles on an
  // iteration count. Shaders, textures and buffers are then built once, outside the timed loop,
  // and the pending fence carries over between calls.
  static RawProgram raw(s);
  for (auto _ : state) raw.Frame(s.render->window());
  // Three sprite runs, one stroke and 20 text quads: 24.
  state.counters["draw_calls"] = static_cast<double>(raw.draws.size());
}
}  // namespace

// Real time is used because waiting on the GPU fence blocks the thread and would hardly show in
// its CPU time.
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_RawGLFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
  // The final 0 keeps a value already set in the environment, so another video driver can be
  // chosen from outside. It must run before the scene creates its window.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  // Builds the scene up front, so its cost falls outside every benchmark, whichever one a filter
  // selects first.
  TheScene();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
