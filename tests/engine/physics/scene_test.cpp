// Bodies and colliders written in a scene file, as level designers write them.
#include <nlohmann/json.hpp>

#include "engine/content/SceneLoader.h"
#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsWorldTest.h"

namespace physics_test {
namespace {

using SceneTest = PhysicsTest;

// Covers the whole path from JSON to simulation: the fields are checked as loaded, then the crate
// is stepped until it rests.
TEST_F(SceneTest, ACrateFromAFileFallsOntoItsFloorKeepingToThePlayPlane) {
  const auto doc = nlohmann::json::parse(R"({
    "objects": [
      { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
        "components": [ { "type": "BoxCollider", "size": [20, 1, 4] } ] },
      { "name": "Crate", "transform": { "position": [0, 3, 0.25], "rotation": [0, 0, 20] },
        "components": [
          { "type": "BoxCollider", "size": [1, 1, 1], "center": [0, 0, 0] },
          { "type": "Rigidbody", "mass": 3, "drag": 0.1,
            "constraints": ["FREEZE_POSITION_Z", "FREEZE_ROTATION_X", "FREEZE_ROTATION_Y"] } ] },
      { "name": "Zone", "transform": { "position": [5, 0, 0] },
        "components": [ { "type": "SphereCollider", "radius": 2, "isTrigger": true } ] }
    ]
  })");
  auto roots = SceneLoader::LoadDocumentInto(*runtime.scenes().active(), doc, "Test.json");
  ASSERT_TRUE(roots) << roots.error();
  GameObject* crate = GameObject::Find("Crate");
  ASSERT_NE(crate, nullptr);
  Rigidbody* body = &Get<Rigidbody>(crate);
  // Equality rather than a bit test, so the three listed names must combine into one mask with no
  // extra flag set.
  EXPECT_EQ(body->constraints, RigidbodyConstraints::FREEZE_POSITION_Z | RigidbodyConstraints::FREEZE_ROTATION_X |
                                   RigidbodyConstraints::FREEZE_ROTATION_Y);
  EXPECT_TRUE(Get<SphereCollider>(GameObject::Find("Zone")).isTrigger);

  Steps(150);
  // The ground's top is at -0.5 + 0.5 = 0, so a 1 m cube lying flat has its centre at 0.5. Still
  // tilted by its initial 20 degrees it would sit near 0.64, well outside the tolerance.
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f) << "tipped over onto a face";
  // Exact comparison: 0.25 has an exact float form, and a frozen axis must not drift at all.
  EXPECT_EQ(crate->transform()->position().z, 0.25f);
  EXPECT_EQ(body->mass, 3.0f);
}

TEST_F(SceneTest, BadPhysicsFieldsAreReportedWithTheirPath) {
  // The first constraint name is valid, so the error must single out the second.
  const auto doc = nlohmann::json::parse(R"({
    "objects": [ { "name": "Crate", "components": [
      { "type": "Rigidbody", "constraints": ["FREEZE_POSITION_Z", "FREEZE_EVERYTHING"] } ] } ]
  })");
  auto roots = SceneLoader::LoadDocumentInto(*runtime.scenes().active(), doc, "Test.json");
  // Fatal on success, because the lines below read error(), which only a failed result holds.
  ASSERT_FALSE(roots);
  EXPECT_NE(roots.error().find("constraints"), std::string::npos) << roots.error();
  EXPECT_NE(roots.error().find("FREEZE_EVERYTHING"), std::string::npos) << roots.error();
  EXPECT_EQ(GameObject::Find("Crate"), nullptr) << "nothing is built";
}

}  // namespace
}  // namespace physics_test
