/*
 * Asks for a RectTransform on waking; the lookup gives null for any other transform.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObjects.h"

void RectMask2D::Awake() { EnsureRectTransform(gameObject()); }

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
