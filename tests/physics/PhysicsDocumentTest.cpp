/*
 * Reads objects with physics components from JSON text and checks what Instantiate makes of them.
 * The text is parsed, read into a template held by a separate scene, and copied from there into
 * the world. The checks cover field values, references between objects, the independence of two
 * copies, and the error for a bad value.
 */
#include <gtest/gtest.h>

#include "engine/core/DocumentReader.h"
#include "engine/core/Instantiate.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

// The wheel's hinge refers to a body on its parent. Its connected anchor equals the wheel's own
// position under the cart, so the hinge starts without strain.
const char* kCart = R"({
  "name": "Cart", "layer": "Vehicle",
  "transform": {"position": [0, 2]},
  "components": [
    {"type": "Rigidbody2D", "gravityScale": 0.5, "constraints": "FreezeRotation", "angularDrag": 0.2},
    {"type": "BoxCollider2D", "size": [2, 1], "offset": [0, 0.5], "density": 2,
     "sharedMaterial": {"friction": 0.9, "bounciness": 0.1}},
    {"type": "FixedJoint2D", "enabled": false}
  ],
  "children": [{
    "name": "Wheel", "transform": {"position": [1, -0.5]},
    "components": [
      {"type": "Rigidbody2D"},
      {"type": "CircleCollider2D", "radius": 0.3},
      {"type": "HingeJoint2D", "connectedBody": {"ref": "Cart", "component": "Rigidbody2D"},
       "autoConfigureConnectedAnchor": false, "connectedAnchor": [1, -0.5],
       "useMotor": true, "motor": {"motorSpeed": 90, "maxMotorTorque": 50}}
    ]
  }]
})";

TEST_F(PhysicsTest, ComponentsReadFromADocumentAndCopy) {
  // Declared before the template, so it is destroyed after it.
  Scene holder("<template>", false);
  auto root = DocumentReader::ReadTemplate(DocumentReader::Parse(kCart, "Cart.json"), "Cart.json", &holder);
  const GameObject* original = root.get();
  // A template never wakes: nothing of it is in the world.
  EXPECT_TRUE(world->bodies().empty());

  GameObject* cart = Instantiate(original);
  ASSERT_NE(cart, nullptr);
  auto* rb = cart->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->gravityScale(), 0.5f);
  EXPECT_TRUE(rb->freezeRotation());
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.2f);
  auto* box = cart->GetComponent<BoxCollider2D>();
  EXPECT_EQ(box->size(), Vector2(2, 1));
  EXPECT_FLOAT_EQ(box->friction(), 0.9f);
  EXPECT_FLOAT_EQ(box->bounciness(), 0.1f);
  // The document gives no mass: it follows from the collider, 2 x 1 in area times density 2. The
  // centre of mass likewise follows the box's offset. The wheel's circle adds nothing, as it
  // belongs to the wheel's own body.
  EXPECT_NEAR(rb->mass(), 4.0f, 1e-4f);
  EXPECT_NEAR(rb->centerOfMass().y, 0.5f, 1e-5f);
  EXPECT_FALSE(cart->GetComponent<FixedJoint2D>()->InWorld());  // disabled in the document

  GameObject* wheel = cart->transform()->Find("Wheel")->gameObject();
  auto* hinge = wheel->GetComponent<HingeJoint2D>();
  EXPECT_EQ(hinge->connectedBody().Get(), rb);  // the copy's own body
  EXPECT_FALSE(hinge->autoConfigureConnectedAnchor());
  EXPECT_EQ(hinge->connectedAnchor(), Vector2(1, -0.5f));
  EXPECT_TRUE(hinge->useMotor());
  EXPECT_EQ(hinge->motor().motorSpeed, 90.0f);
  EXPECT_TRUE(hinge->InWorld());
  EXPECT_EQ(wheel->GetComponent<CircleCollider2D>()->attachedRigidbody(), wheel->GetComponent<Rigidbody2D>());

  // A second copy is independent.
  GameObject* second = Instantiate(original, Vector3(10, 2, 0), Quaternion::identity());
  // Each copy brings two bodies, cart and wheel, and the template still adds none.
  EXPECT_EQ(world->bodies().size(), 4u);
  EXPECT_NEAR(second->GetComponent<Rigidbody2D>()->position().x, 10.0f, 1e-5f);
  Seconds(0.5f);
  // The cart's rotation is frozen, so while it falls the hinge must keep the wheel 1 unit to its
  // right.
  EXPECT_NEAR(wheel->GetComponent<Rigidbody2D>()->position().x - rb->position().x, 1.0f, 0.01f);
}

TEST_F(PhysicsTest, BadFieldValuesAreDocumentErrors) {
  Scene holder("<template>", false);
  // The JSON is well formed and just the bodyType name is unknown, so the failure has to come from
  // reading the field, not fall back to a default.
  const char* bad = R"({"name": "X", "components": [{"type": "Rigidbody2D", "bodyType": "Floating"}]})";
  EXPECT_THROW(DocumentReader::ReadTemplate(DocumentReader::Parse(bad, "X.json"), "X.json", &holder), std::exception);
}

}  // namespace
