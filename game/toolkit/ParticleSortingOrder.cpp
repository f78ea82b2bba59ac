/*
 * Awake passes the sortingOrder field to the object's ParticleSystem, if there is one.
 */
#include "game/toolkit/ParticleSortingOrder.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

void ParticleSortingOrder::Awake() {
  if (auto* ps = GetComponent<ParticleSystem>()) ps->SetSortingOrder(sortingOrder);
}
