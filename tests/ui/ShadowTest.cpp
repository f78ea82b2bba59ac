#include <gtest/gtest.h>

#include "engine/ui/Shadow.h"
#include "engine/ui/UIMesh.h"

namespace {
Texture* FakeTexture(int n) { return reinterpret_cast<Texture*>(static_cast<uintptr_t>(0x1000 * n)); }

// Two quads drawn with two textures (a text over two glyph pages).
UIMesh TwoRuns() {
  UIMesh m;
  m.SetTexture(FakeTexture(1));
  m.AddRect(0, 0, 10, 10, 0, 0, 1, 1, Color::white());
  m.SetTexture(FakeTexture(2));
  m.AddRect(20, 0, 30, 10, 0, 0, 1, 1, Color(1, 1, 1, 0.5f));
  return m;
}

// The copies come first, each a shifted image of the graphic in the effect's
// colour with its own runs; the graphic itself comes last, unchanged.
TEST(ShadowTest, CopiesPrecedeTheGraphicWithTheirOwnRuns) {
  const UIMesh original = TwoRuns();
  const Vector2 offsets[2] = {{1, -1}, {-2, 3}};
  for (bool useAlpha : {false, true}) {
    UIMesh m = TwoRuns();
    Shadow::AddCopies(m, offsets, 2, Color(0, 0, 0, 0.8f), useAlpha);
    const size_t nv = original.vertices.size(), ni = original.indices.size(), nr = original.runs.size();
    ASSERT_EQ(m.vertices.size(), 3 * nv);
    ASSERT_EQ(m.indices.size(), 3 * ni);
    ASSERT_EQ(m.runs.size(), 3 * nr);
    for (size_t k = 0; k < 3; ++k) {
      for (size_t i = 0; i < nv; ++i) {
        const UIVertex& got = m.vertices[k * nv + i];
        const UIVertex& src = original.vertices[i];
        const Vector2 shift = k < 2 ? offsets[k] : Vector2{};
        EXPECT_EQ(got.position, src.position + shift) << k << " " << i;
        EXPECT_EQ(got.uv, src.uv);
        const float alpha = k == 2 ? src.color.a : (useAlpha ? 0.8f * src.color.a : 0.8f);
        EXPECT_FLOAT_EQ(got.color.a, alpha) << k << " " << i << " alpha " << useAlpha;
      }
      for (size_t i = 0; i < ni; ++i) EXPECT_EQ(m.indices[k * ni + i], original.indices[i] + k * nv);
      for (size_t r = 0; r < nr; ++r) {
        EXPECT_EQ(m.runs[k * nr + r].firstIndex, original.runs[r].firstIndex + k * ni);
        EXPECT_EQ(m.runs[k * nr + r].texture, original.runs[r].texture);
      }
    }
  }
}

// A graphic of one texture has no runs, and its copies need none.
TEST(ShadowTest, AMeshWithoutRunsGetsNone) {
  UIMesh m;
  m.AddRect(0, 0, 4, 4, 0, 0, 1, 1, Color::white());
  const Vector2 offset{1, 1};
  Shadow::AddCopies(m, &offset, 1, Color::black(), false);
  EXPECT_TRUE(m.runs.empty());
  EXPECT_EQ(m.vertices.size(), 8u);
  EXPECT_EQ(m.indices.size(), 12u);
}
}  // namespace
