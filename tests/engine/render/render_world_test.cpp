/*
 * Checks what the render world hands to the renderer for a given camera, without drawing anything.
 * Tests place objects around a camera at z = -10 and call Collect, CollectLines or
 * CollectParticles, then compare the list with the objects expected to be visible. For meshes the
 * order matters too: opaque items are grouped by material and transparent ones follow by depth.
 * The last test covers how the main light is picked from the live lights.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "RenderTestWorld.h"
#include "engine/core/Log.h"

using namespace engine;
using render_test::RenderTestWorld;

namespace {

class RenderWorldTest : public RenderTestWorld {
 protected:
  // Keeps the order of the items, so the result shows draw order as well as membership.
  std::vector<std::string> Names(const std::vector<DrawItem>& items) {
    std::vector<std::string> names;
    for (const DrawItem& item : items) names.push_back(item.renderer->gameObject()->name());
    return names;
  }
};

TEST_F(RenderWorldTest, CollectDrawsOnlyLiveVisibleRenderersGroupedByMaterial) {
  Camera* cam = MakeCamera({0, 0, -10});
  // Clears bit 5, which hides the layer that HiddenLayer is put on below.
  cam->cullingMask = ~(1u << 5);
  SharedMaterial wall = Load("Material/Wall");
  SharedMaterial die = Load("Material/EnemyDie2");

  MakeBox("WallA", {-1, 0, 0}, wall);
  MakeBox("Enemy", {0, 0, 0}, die);
  MakeBox("WallB", {1, 0, 0}, wall);
  MakeBox("Plain", {0, 1, 0});
  MeshRenderer* disabled = MakeBox("Disabled", {0, -1, 0}, wall);
  disabled->SetEnabled(false);
  MakeBox("Inactive", {0, 2, 0}, wall)->gameObject()->SetActive(false);
  MakeBox("Behind", {0, 0, -20}, wall);
  MakeBox("OffToTheSide", {50, 0, 0}, wall);
  MakeBox("HiddenLayer", {0, -2, 0}, wall)->gameObject()->SetLayer(5);
  MeshRenderer* doomed = MakeBox("Doomed", {2, 0, 0}, die);
  Destroy(doomed->gameObject());
  // Runs a frame after Destroy, so Doomed has gone by the time items are collected.
  runtime.RunFrames(1);

  std::vector<DrawItem> items;
  RenderStats stats = RenderWorld::Collect(*cam, items);
  std::vector<std::string> names = Names(items);
  // Order between materials is left open, so membership is checked on a sorted copy and adjacency
  // on the original order.
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"Enemy", "Plain", "WallA", "WallB"}));
  EXPECT_EQ(stats.visible, 4);
  // The disabled, inactive, destroyed and masked boxes are not counted here: culled covers objects
  // rejected by the view itself.
  EXPECT_EQ(stats.culled, 2) << "behind and off to the side";
  // One batch each for the wall material, the enemy's and the default one that Plain falls back
  // to.
  EXPECT_EQ(stats.batches, 3) << "the two walls draw together";
  const auto wallA = std::find(names.begin(), names.end(), "WallA");
  EXPECT_TRUE(wallA + 1 != names.end() && (*(wallA + 1) == "WallB" || *(wallA - 1) == "WallB")) << "walls adjacent";
  for (const DrawItem& item : items) {
    ASSERT_NE(item.material, nullptr);
    EXPECT_EQ(item.mesh, MeshIdOf(PrimitiveMesh::BOX));
    // Depth is measured along the view direction. WallA, one unit to the side, still reads 10 and
    // not its straight-line distance of about 10.05.
    EXPECT_NEAR(item.viewDepth, 10.0f, 1e-4f);
    EXPECT_EQ(item.localToWorld, item.renderer->transform()->localToWorldMatrix());
  }
  const auto plain = std::find_if(items.begin(), items.end(), [](const DrawItem& i) { return i.renderer->gameObject()->name() == "Plain"; });
  EXPECT_EQ(plain->material, Materials::Default().get());

  disabled->SetEnabled(true);
  cam->cullingMask = ~0u;
  stats = RenderWorld::Collect(*cam, items);
  // The 4 from before plus Disabled and HiddenLayer. Both use the wall material, so the batch
  // count stays at 3.
  EXPECT_EQ(stats.visible, 6) << "re-enabled, and the hidden layer is drawn now";
  EXPECT_EQ(stats.batches, 3);
}

TEST_F(RenderWorldTest, TransparentItemsDrawAfterOpaqueOnesFarthestFirst) {
  Camera* cam = MakeCamera({0, 0, -10});
  SharedMaterial glass = Load("Material/Glass");
  // Created out of depth order, at depths 5, 15 and 10, so creation order cannot pass for sorting.
  // Solid lies at 18, behind all the glass, and must still come first.
  MakeBox("NearGlass", {0, 0, -5}, glass);
  MakeBox("FarGlass", {0, 0, 5}, glass);
  MakeBox("Solid", {0, 0, 8}, Load("Material/Wall"));
  MakeBox("MidGlass", {0, 0, 0}, glass);
  MeshRenderer* mirrored = MakeBox("Mirrored", {0, 3, 0}, Load("Material/Wall"));
  // A negative scale on one axis reverses the winding of the triangles on screen, which is what
  // the mirrored flag tells the renderer.
  mirrored->transform()->SetLocalScale({-1, 1, 1});

  std::vector<DrawItem> items;
  RenderWorld::Collect(*cam, items);
  std::vector<std::string> names = Names(items);
  ASSERT_EQ(names.size(), 5u);
  std::sort(names.begin(), names.begin() + 2);  // one batch: either order
  EXPECT_EQ(names, (std::vector<std::string>{"Mirrored", "Solid", "FarGlass", "MidGlass", "NearGlass"}));
  for (const DrawItem& item : items) EXPECT_EQ(item.mirrored, item.renderer == mirrored);
}

TEST_F(RenderWorldTest, LineRendererPointsFollowTheirSpaceAndOnlyDrawableLinesAreCollected) {
  Camera* cam = MakeCamera({0, 0, -10});
  GameObject* hand = GameObject::Create("Hand");
  hand->transform()->SetPosition({1, 2, 0});
  auto* web = hand->AddComponent<LineRenderer>();
  const std::vector<glm::vec3> rope = {{0, 0, 0}, {0.5f, 1, 0}, {1, 3, 0}};
  web->SetPositions(rope);
  web->startWidth = 0.1f;
  web->endWidth = 0.02f;
  web->endColor = {1, 1, 1, 0};
  EXPECT_EQ(web->positionCount(), 3);
  EXPECT_EQ(web->WorldPosition(2), glm::vec3(1, 3, 0)) << "world space by default";
  web->useWorldSpace = false;
  // The hand's position plus the local point: (1, 2, 0) + (1, 3, 0) = (2, 5, 0).
  EXPECT_EQ(web->WorldPosition(2), glm::vec3(2, 5, 0)) << "local points move with the hand";
  // Halfway between 0.1 and 0.02 is 0.06.
  EXPECT_NEAR(web->WidthAt(0.5f), 0.06f, 1e-6f);
  EXPECT_EQ(web->ColorAt(1.0f).a, 0.0f);
  const Bounds box = web->bounds();
  EXPECT_TRUE(box.Contains({1, 2, 0}) && box.Contains({2, 5, 0}));

  std::vector<std::string> errors;
  const int token = Log::AddListener([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::ERROR) errors.emplace_back(line);
  });
  // Three points make 2 the last valid index, so 3 tests the first one past the end.
  web->SetPosition(3, {9, 9, 9});
  web->SetPosition(-1, {9, 9, 9});
  // The listener captures the local errors vector by reference, so it must be removed before that
  // vector goes out of scope.
  Log::RemoveListener(token);
  EXPECT_EQ(errors.size(), 2u) << "out-of-range points are reported";
  EXPECT_EQ(web->positions(), rope) << "and change nothing";
  web->SetPositionCount(2);
  web->SetPosition(1, {0, -1, 0});
  EXPECT_EQ(web->GetPosition(1), glm::vec3(0, -1, 0));

  // A single point spans no segment, so this line is left out although it is enabled.
  auto* single = GameObject::Create("Single")->AddComponent<LineRenderer>();
  single->SetPositionCount(1);
  auto* hidden = GameObject::Create("Hidden")->AddComponent<LineRenderer>();
  hidden->SetPositions(rope);
  hidden->SetEnabled(false);
  std::vector<const LineRenderer*> lines;
  RenderWorld::CollectLines(*cam, lines);
  EXPECT_EQ(lines, (std::vector<const LineRenderer*>{web}));
  EXPECT_EQ(web->drawMaterial()->shader(), "Lumora/Line");
}

TEST_F(RenderWorldTest, ParticleSystemsWithParticlesInViewAreCollected) {
  Camera* cam = MakeCamera({0, 0, -10});
  // Zero speed keeps the particles where the system stands, so its position alone decides whether
  // they are in view.
  auto make = [](const char* name, const glm::vec3& at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->burstCount = 3;
    ps->startSpeed = 0.0f;
    return ps;
  };
  ParticleSystem* seen = make("Seen", {0, 0, 0});
  make("Behind", {0, 0, -30});
  ParticleSystem* idle = make("Idle", {0, 0, 0});
  // Stands in plain view but never emits, which separates having no particles from being out of
  // view.
  idle->playOnAwake = false;
  runtime.RunFrames(1);
  std::vector<const ParticleSystem*> systems;
  RenderWorld::CollectParticles(*cam, systems);
  EXPECT_EQ(systems, (std::vector<const ParticleSystem*>{seen}));
}

TEST_F(RenderWorldTest, TheMainLightIsTheFirstLiveDirectionalLight) {
  EXPECT_EQ(Light::Main(), nullptr);
  // Created before the sun, so picking the first light regardless of type would return this one.
  auto* glow = GameObject::Create("Glow")->AddComponent<Light>();
  glow->type = LightType::POINT;
  GameObject* sunObject = GameObject::Create("Sun");
  sunObject->transform()->SetEulerAngles({90, 0, 0});
  auto* sun = sunObject->AddComponent<Light>();
  sun->shadows = LightShadows::SOFT;
  EXPECT_EQ(Light::Main(), sun);
  EXPECT_NEAR(sun->direction().y, -1.0f, 1e-5f) << "pitched 90 degrees: shining straight down";
  EXPECT_EQ(Light::All().size(), 2u);
  // Deactivating the object removes its light from both Main and All, which leaves the point light
  // alone in the list.
  sunObject->SetActive(false);
  EXPECT_EQ(Light::Main(), nullptr);
  EXPECT_EQ(Light::All().size(), 1u);
}

}  // namespace
