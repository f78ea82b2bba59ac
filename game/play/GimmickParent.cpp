/*
 * Gives the hooks empty bodies, so a gimmick overrides just the ones it needs.
 */
#include "game/play/GimmickParent.h"

#include "engine/core/GameObject.h"

void GimmickParent::TriggerEnter(Cat*, Collider2D*, PartType) {}
void GimmickParent::TriggerExit(Cat*, Collider2D*, PartType) {}
void GimmickParent::CollisionEnter(Cat*, const Collision2D&, PartType) {}
void GimmickParent::CollisionExit(Cat*, const Collision2D&, PartType) {}
void GimmickParent::Reset() {}

// A null object gives null, so a caller can pass one unchecked.
GimmickParent* GimmickParent::FindOn(GameObject* go) { return go ? go->GetComponentInParent<GimmickParent>() : nullptr; }
