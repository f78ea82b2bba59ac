#include "engine/ui/UiLabel.h"

#include <cmath>

#include "engine/ui/Shadow.h"

void UiLabel::PopulateMesh(UIMesh& mesh) {
  Text::PopulateMesh(mesh);
  if (outlineWidth_ <= 0.0f || mesh.indices.empty()) return;
  // Eight directions, so that the rim stays even round curves.
  const float w = outlineWidth_, d = outlineWidth_ * std::sqrt(0.5f);
  const Vector2 offsets[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {d, -d}, {-d, d}, {-d, -d}};
  Shadow::AddCopies(mesh, offsets, 8, outlineColor_, true);
}
