// The landing probe: a point near a surface becomes the spot where the hero stands on it.
#include <glm/vec3.hpp>

#include "game/hero/PlayerCheck.h"
#include "tests/game/hero/HeroWorld.h"

namespace herotest {
namespace {

using LandingProbe = HeroWorld;

TEST_F(LandingProbe, SnapsToTheStandingSpotOfTheSurfaceNearThePoint) {
  auto* probe = Named("PlayerCheck")->GetComponent<Lumora::PlayerCheck>();
  ASSERT_NE(probe, nullptr);
  struct Case {
    glm::vec3 point;
    glm::vec3 expected;
    const char* surface;
  };
  const Case cases[] = {
      {{0.0f, 0.5f, -6.9f}, {0.0f, 0.8f, -6.9f}, "Floor"},        // 0.5 above the floor line
      {{0.0f, 7.5f, -6.9f}, {0.0f, 6.8f, -6.9f}, "Ceiling"},      // 0.5 below the ceiling line
      {{-7.3f, 4.0f, -6.9f}, {-7.03f, 4.0f, -6.9f}, "WallLeft"},  // against the left wall
      {{7.3f, 4.0f, -6.9f}, {7.03f, 4.0f, -6.9f}, "WallRight"},
      {{-7.3f, 0.3f, -6.9f}, {-7.03f, 0.8f, -6.9f}, "WallLeft"},  // a corner snaps on both axes
      {{4.5f, 3.2f, -6.0f}, {4.5f, 3.8f, -6.9f}, "Ledge"},        // and comes back to the play plane
      {{0.0f, 4.0f, -6.9f}, {0.0f, 4.0f, -6.9f}, "Ledge"},        // nothing near: stays, keeps the last
  };
  for (const Case& c : cases) {
    probe->OnCheckLimit(c.point);
    const glm::vec3 at = probe->transform()->position();
    EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.surface;
    EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.surface;
    EXPECT_NEAR(at.z, c.expected.z, 1e-4f) << c.surface;
    EXPECT_EQ(NameOf(probe->currentTarget.Get()), c.surface);
  }
}

TEST_F(LandingProbe, PutsTheHeroAgainstTheWallItLastSnappedTo) {
  engine::Transform* body = hero->transform();
  hero->playerCheck->OnCheckLimit({7.2f, 3.0f, -6.9f});
  body->SetPosition({6.0f, 3.0f, -6.9f});
  hero->ResetPositionOnWall();
  EXPECT_NEAR(body->position().x, 7.03f, 1e-4f);
  EXPECT_NEAR(body->position().y, 3.0f, 1e-4f);

  hero->playerCheck->OnCheckLimit({0.0f, 0.3f, -6.9f});  // the floor: not a wall, nothing moves
  hero->ResetPositionOnWall();
  EXPECT_NEAR(body->position().x, 7.03f, 1e-4f);
}

}  // namespace
}  // namespace herotest
