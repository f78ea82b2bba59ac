/*
 * Ties the play component types to the names they are registered under, one Register call per
 * concrete class. The name is a plain string beside the type, so the compiler does not notice when
 * the two differ: renaming a class leaves its registered name as it was.
 */
#include "game/play/PlayComponents.h"

// Field tables name the referenced types, so they must be complete here.
#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Image.h"
#include "game/play/CameraPivot.h"
#include "game/play/Cat.h"
#include "game/play/CatBody.h"
#include "game/play/EventPoint.h"
#include "game/play/GimmickGoal.h"
#include "game/play/LandingDust.h"
#include "game/play/Stage.h"
#include "game/play/StageGimmicks.h"
#include "game/play/StageProgress.h"
#include "game/play/StrokeSparkle.h"
#include "game/play/TimeManager.h"
#include "game/play/Wheel.h"

// A new component needs its header included above as well as a line here, because Register is
// instantiated with the class itself.
void RegisterPlayComponents() {
  ComponentRegistry::Register<Cat>("Cat");
  ComponentRegistry::Register<CatBody>("CatBody");
  ComponentRegistry::Register<Wheel>("Wheel");
  ComponentRegistry::Register<LandingDust>("LandingDust");
  ComponentRegistry::Register<StrokeSparkle>("StrokeSparkle");
  ComponentRegistry::Register<GimmickGoal>("GimmickGoal");
  ComponentRegistry::Register<Stage>("Stage");
  // This and the next five types come from StageGimmicks.h, while GimmickGoal has its own header.
  // Their common base GimmickParent is not registered here.
  ComponentRegistry::Register<GimmickHazard>("GimmickHazard");
  ComponentRegistry::Register<MovingPlatform>("MovingPlatform");
  ComponentRegistry::Register<GimmickSpring>("GimmickSpring");
  ComponentRegistry::Register<GimmickGate>("GimmickGate");
  ComponentRegistry::Register<GimmickButton>("GimmickButton");
  ComponentRegistry::Register<GimmickWind>("GimmickWind");
  ComponentRegistry::Register<EventPoint>("EventPoint");
  ComponentRegistry::Register<StageProgress>("StageProgress");
  ComponentRegistry::Register<CameraPivot>("CameraPivot");
  ComponentRegistry::Register<TimeManager>("TimeManager");
}
