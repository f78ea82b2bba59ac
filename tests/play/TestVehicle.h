/*
 * Supplies the world the vehicle tests run in: layer settings and a vehicle template as JSON text,
 * and an engine whose registered component types cover the names the template uses. The template's
 * refs are paths from the root object, so renaming a child means changing the refs to it as well.
 * Both boxes sit centred on the root and overlap, which is why layer 8 must ignore itself. Wheel
 * centres lie 0.25 below the root and the radius is 0.25, so the wheels touch ground 0.5 below it:
 * that is kRideHeight.
 */
#pragma once
// The play tests' layer settings and test vehicle template, shared with the
// play benchmark.
#include <memory>

#include "engine/anim/AnimModule.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RegisterRender.h"
#include "game/play/PlayComponents.h"
#include "tests/support/TestContent.h"

namespace play_test {

// Layer 8 holds the vehicle's parts, which never collide with each other.
inline const char* kLayers = R"({
  "layers": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Cat"],
  "collision": {"ignore": [["Cat", "Cat"]]}
})";

// The smallest vehicle the mechanics need: two 0.6 x 0.4 segments welded at
// the root, each carrying a wheel of radius 0.25 on a motorised hinge.
inline const char* kVehicle = R"({
  "name": "Vehicle", "layer": "Cat",
  "components": [
    {"type": "Cat",
     "carBodies": [{"ref": "Vehicle/Front", "component": "CatBody"},
                   {"ref": "Vehicle/Back", "component": "CatBody"},
                   {"ref": "Vehicle/Front/FrontWheel", "component": "CatBody"},
                   {"ref": "Vehicle/Back/BackWheel", "component": "CatBody"}],
     "joint": {"ref": "Vehicle/Back", "component": "FixedJoint2D"},
     "splineLine": {"ref": "Vehicle/Spline", "component": "LineRenderer"},
     "splineRenderer": {"ref": "Vehicle/Spline", "component": "LineRenderer"},
     "wheels": [{"ref": "Vehicle/Front/FrontWheel", "component": "Wheel"},
                {"ref": "Vehicle/Back/BackWheel", "component": "Wheel"}]}
  ],
  "children": [
    {"name": "Front", "layer": "Cat",
     "components": [
       {"type": "Rigidbody2D"},
       {"type": "BoxCollider2D", "size": [0.6, 0.4]},
       {"type": "CatBody", "partType": "Front", "physicsBody": {"ref": "Vehicle/Front", "component": "Rigidbody2D"}}],
     "children": [
       {"name": "FrontWheel", "layer": "Cat", "transform": {"position": [0.25, -0.25]},
        "components": [
          {"type": "Rigidbody2D"},
          {"type": "CircleCollider2D", "radius": 0.25},
          {"type": "CatBody", "partType": "Front"},
          {"type": "HingeJoint2D", "connectedBody": {"ref": "Vehicle/Front", "component": "Rigidbody2D"},
           "motor": {"motorSpeed": 0, "maxMotorTorque": 20}},
          {"type": "Wheel", "wheelJoint": {"ref": "Vehicle/Front/FrontWheel", "component": "HingeJoint2D"},
           "circleCollider": {"ref": "Vehicle/Front/FrontWheel", "component": "CircleCollider2D"}}]}]},
    {"name": "Back", "layer": "Cat",
     "components": [
       {"type": "Rigidbody2D"},
       {"type": "BoxCollider2D", "size": [0.6, 0.4]},
       {"type": "CatBody", "partType": "Back"},
       {"type": "FixedJoint2D", "connectedBody": {"ref": "Vehicle/Front", "component": "Rigidbody2D"}}],
     "children": [
       {"name": "BackWheel", "layer": "Cat", "transform": {"position": [-0.25, -0.25]},
        "components": [
          {"type": "Rigidbody2D"},
          {"type": "CircleCollider2D", "radius": 0.25},
          {"type": "CatBody", "partType": "Back"},
          {"type": "HingeJoint2D", "connectedBody": {"ref": "Vehicle/Back", "component": "Rigidbody2D"},
           "motor": {"motorSpeed": 0, "maxMotorTorque": 20}},
          {"type": "Wheel", "wheelJoint": {"ref": "Vehicle/Back/BackWheel", "component": "HingeJoint2D"},
           "circleCollider": {"ref": "Vehicle/Back/BackWheel", "component": "CircleCollider2D"}}]}]},
    {"name": "Spline", "components": [{"type": "LineRenderer", "enabled": false}]}
  ]
})";

// Height of the root above flat ground when the vehicle rests on its wheels.
constexpr float kRideHeight = 0.5f;

// Builds an engine on the content's root folder whose manual clock takes its frame length from
// frameSeconds, so simulated time depends on the number of frames run and not on the machine. The
// caller owns the result. kLayers and kVehicle are not applied here; the caller has to pass them
// on itself.
inline std::unique_ptr<Engine> MakeEngine(const TestContent& content, double frameSeconds) {
  auto engine = std::make_unique<Engine>(EngineOptions{content.root(), std::make_unique<ManualClock>(frameSeconds)});
  engine->AddSystem<PhysicsWorld>();
  // The template names its components by type, such as Rigidbody2D, LineRenderer and Cat, so these
  // types must be registered before it is read. No render system is added: the LineRenderer is
  // there for the vehicle to refer to.
  RegisterPhysicsComponents();
  RegisterRenderComponents();
  RegisterAnimComponents();
  RegisterPlayComponents();
  return engine;
}

}  // namespace play_test
