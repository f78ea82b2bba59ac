/*
 * Draws one quad over the local rectangle, mapping uvRect's corners to its corners; without a
 * RectTransform it adds nothing.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

void RawImage::PopulateMesh(UIMesh& mesh) {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  mesh.AddRect(r.xMin(), r.yMin(), r.xMax(), r.yMax(), uvRect_.xMin(), uvRect_.yMin(), uvRect_.xMax(), uvRect_.yMax(),
               color_);
}
