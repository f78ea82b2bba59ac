#pragma once
#include <cstdint>

// The GL context's bookkeeping: whether one is current, its generation (GL
// names from an earlier context are never deleted in a later one) and the
// per-frame counters that benchmarks and tests read.
struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;
  int batches = 0;        // 2D batches flushed
  int textureBinds = 0;
  int culled = 0;         // 2D draws skipped as wholly outside the view
  int opaqueTriangles = 0;  // 2D triangles of large opaque calls, drawn unblended
  int plainTriangles = 0;   // 2D triangles drawn without a texture read
  int covered = 0;          // 2D triangles skipped as covered by later opaque ones
  int coverCuts = 0;        // 2D calls drawn only above the rows later opaque ones cover
  int atlasUploads = 0;     // images copied into the atlas page
  int atlasResets = 0;      // times the full atlas page was emptied
  int points = 0;           // point sprites drawn (particles)
};

class GraphicsDevice {
 public:
  static bool available() { return current_ != 0; }
  static uint32_t generation() { return current_; }
  // The window calls these around the life of its context.
  static void OnContextCreated();
  static void OnContextDestroyed();

  static RenderStats& stats() { return stats_; }
  static void ResetStats() { stats_ = {}; }
  static void CountDraw(int triangles) {
    ++stats_.drawCalls;
    stats_.triangles += triangles;
  }
  // Logs the GL error state (if any) with a place name; true when clean.
  static bool CheckError(const char* where);

 private:
  static inline uint32_t current_ = 0;
  static inline uint32_t lastGeneration_ = 0;
  static inline RenderStats stats_{};
};
