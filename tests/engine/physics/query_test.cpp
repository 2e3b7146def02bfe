// Queries: rays (nearest, all, masks, triggers), sphere overlaps, closest points and bounds.
#include "tests/engine/physics/PhysicsWorldTest.h"

namespace physics_test {
namespace {

// Checks physics queries against small scenes whose answers can be worked out by hand. Many tests
// cast a ray from the origin along x at boxes one metre wide, so a box centred at x = 5 is met at
// 4.5. Others edit transforms, collider fields, layers or the active state between two queries and
// expect the second to see the edit without a physics step, unless a PhysicsQueryBatch is holding
// the world still. The objects share one static Physics world, so tests that build a scene
// repeatedly destroy its objects before the next round.
class QueryTest : public PhysicsTest {
 protected:
  GameObject* Wall(const std::string& name, float x, int layer, bool trigger = false) {
    GameObject* go = StaticBox(name, {x, 0, 0});
    go->SetLayer(layer);
    Get<BoxCollider>(go).isTrigger = trigger;
    return go;
  }
};

TEST_F(QueryTest, RayReportsTheNearestHitWithItsDistanceNormalAndPoint) {
  // The far wall is made first, so reporting whichever object was created first would give the
  // wrong one.
  Wall("Far", 10, 0);
  GameObject* near = Wall("Near", 5, 0);
  RaycastHit hit;
  // The direction has length 2, yet the distance is expected in metres: 5 - 0.5 = 4.5. Measured in
  // units of the direction it would be 2.25. The start at y = 0.2 shows that the hit point lies on
  // the ray and not at the centre of the face.
  ASSERT_TRUE(Physics::Raycast({0, 0.2f, 0}, {2, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), near);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_TRUE(Near(hit.point, {4.5f, 0.2f, 0}, 1e-3f));
  EXPECT_TRUE(Near(hit.normal, {-1, 0, 0}, 1e-3f));
  // The wall has no body, so rigidbody() is null and transform() gives the transform of the wall
  // itself.
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_EQ(hit.transform(), near->transform());

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 4.4f)) << "out of reach";
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0})) << "nothing behind";
  EXPECT_FALSE(Physics::Raycast({5, 0, 0}, {1, 0, 0}, hit, 4.0f)) << "a ray from inside a box does not see it";
}

TEST_F(QueryTest, RayHonoursLayerMasksUpToBit31) {
  Wall("Layer30", 3, 30);
  Wall("Layer3", 6, 3);
  Wall("IgnoreRaycast", 1, Physics::IGNORE_RAYCAST_LAYER);
  Wall("Layer31", 9, 31);
  struct Case {
    int mask;
    const char* expected;  // nullptr: no hit
  };
  // The wall at x = 1 is nearest but sits on the layer the default mask leaves out, so the default
  // answer is Layer30 at x = 3, while ALL_LAYERS finds the one at 1. Bit 31 is the sign bit of an
  // int: it is shifted as unsigned and then cast, and the negative mask must still select layer
  // 31.
  const Case cases[] = {
      {Physics::DEFAULT_RAYCAST_LAYERS, "Layer30"},
      {Physics::ALL_LAYERS, "IgnoreRaycast"},
      {1 << 30, "Layer30"},
      {1 << 3, "Layer3"},
      {static_cast<int>(1u << 31), "Layer31"},
      {(1 << 3) | static_cast<int>(1u << 31), "Layer3"},
      {1 << 5, nullptr},
      {0, nullptr},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(found) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(found) << "mask " << c.mask;
    EXPECT_EQ(hit.collider->name(), c.expected) << "mask " << c.mask;
  }
}

TEST_F(QueryTest, RaysPassThroughTriggersUnlessAskedAndRaycastAllSortsByDistance) {
  Wall("Solid", 6, 0);
  Wall("Zone", 3, 0, true);
  Wall("Behind", 12, 0);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->name(), "Solid");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::INFINITE_DISTANCE, Physics::ALL_LAYERS,
                               QueryTriggers::COLLIDE));
  EXPECT_EQ(hit.collider->name(), "Zone");

  // Solid was made before Zone, so the expected order can only come from sorting by distance: 2.5,
  // 5.5, 11.5.
  std::vector<std::string> names;
  std::vector<float> distances;
  for (const RaycastHit& h : Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 20.0f, Physics::ALL_LAYERS,
                                                 QueryTriggers::COLLIDE)) {
    names.push_back(h.collider->name());
    distances.push_back(h.distance);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Solid", "Behind"}));
  ASSERT_EQ(distances.size(), 3u);
  EXPECT_NEAR(distances[2], 11.5f, 1e-3f);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 10.0f).size(), 1u) << "the trigger is skipped, Behind too far";
}

TEST_F(QueryTest, QueriesSeeObjectsMadeAndMovedThisFrameAndBodiesHitReportTheirBody) {
  Rigidbody* crate = DynamicBox("Crate", {0, 5, 0});
  crate->useGravity = false;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit)) << "made this frame, before any step";
  EXPECT_EQ(hit.rigidbody(), crate);
  EXPECT_EQ(hit.transform(), crate->transform());
  // The move is written to the transform and no step follows, so the query itself has to bring it
  // into the physics world before it casts.
  crate->transform()->SetPosition({3, 5, 0});
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 1, 0})) << "moved away this frame";
  EXPECT_TRUE(Physics::Raycast({3, 0, 0}, {0, 1, 0}));
  crate->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 1, 0})) << "an inactive object is not there";
}

TEST_F(QueryTest, TheNearestHitIsTheFirstOfAllHitsWhateverOrderObjectsWereMadeIn) {
  // Boxes, balls and a turned box along one ray, made far to near and near to far: the nearest
  // hit never depends on which object Bullet happens to test first.
  const float spots[] = {14, 3, 9, 6, 11, 4.5f};
  for (int round = 0; round < 2; ++round) {
    std::vector<GameObject*> made;
    for (int k = 0; k < 6; ++k) {
      // Position, shape and name all follow i, so both rounds build the same row and differ only
      // in the order of creation: 0 to 5, then 5 to 0.
      const int i = round == 0 ? k : 5 - k;
      GameObject* go = GameObject::Create("Thing" + std::to_string(i));
      go->transform()->SetPosition({spots[i], 0.3f * static_cast<float>(i % 3) - 0.3f, 0});
      if (i % 2 == 0) {
        go->AddComponent<BoxCollider>()->size = {1, 2, 2};
        if (i == 2) go->transform()->SetEulerAngles({0, 45, 0});
      } else {
        go->AddComponent<SphereCollider>()->radius = 0.8f;
      }
      made.push_back(go);
    }
    // The heights change which things are met: -0.6 passes under ball 5 (centre 0.3, radius 0.8,
    // lowest point -0.5) and 0.7 passes over ball 3 (centre -0.3, top at 0.5). Box 4 spans -1 to
    // 1, so there is at least one hit at each height and front() may be read.
    for (const float y : {-0.6f, -0.2f, 0.0f, 0.45f, 0.7f}) {
      const std::vector<RaycastHit> all = Physics::RaycastAll({0, y, 0}, {1, 0, 0}, 30.0f);
      RaycastHit nearest;
      ASSERT_EQ(Physics::Raycast({0, y, 0}, {1, 0, 0}, nearest, 30.0f), !all.empty()) << "y " << y;
      ASSERT_FALSE(all.empty()) << "y " << y;
      EXPECT_EQ(nearest.collider, all.front().collider) << "round " << round << ", y " << y;
      // Compared without a tolerance: both queries must arrive at the same float for the same hit,
      // not merely at a close one.
      EXPECT_EQ(nearest.distance, all.front().distance) << "round " << round << ", y " << y;
      // Backwards, from beyond the far end.
      RaycastHit back;
      ASSERT_TRUE(Physics::Raycast({30, y, 0}, {-1, 0, 0}, back));
      const std::vector<RaycastHit> allBack = Physics::RaycastAll({30, y, 0}, {-1, 0, 0});
      EXPECT_EQ(back.collider, allBack.front().collider) << "round " << round << ", y " << y;
    }
    // The second round puts its things in the same spots, so the first set must be gone or each
    // ray would meet two of everything.
    for (GameObject* go : made) DestroyImmediate(go);
  }
}

TEST_F(QueryTest, ANearerBoxTheRayOnlyGrazesDoesNotHideTheHitBehindIt) {
  // The ball's box reaches the ray, the ball does not: the wall behind is the nearest hit.
  GameObject* ball = GameObject::Create("Ball");
  // The centre is sqrt(0.95² + 0.95²), about 1.34 m, from the x axis, more than the radius of 1.
  // The bounding box still reaches down to 0.95 - 1 = -0.05 in y and z, so the ray runs through
  // the box and misses the ball.
  ball->transform()->SetPosition({3, 0.95f, 0.95f});
  ball->AddComponent<SphereCollider>()->radius = 1.0f;
  Wall("Wall", 8, 0);
  Wall("Zone", 2, 0, true);
  Wall("Other", 5, 7);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, ~(1 << 7)));
  EXPECT_EQ(hit.collider->name(), "Wall") << "not the ball, the trigger or the masked-out wall";
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(QueryTest, RaysFollowCollidersMovedThroughTheirParents) {
  // Root -> Arm -> Hand, with a static box on the hand; the world sees each move above it.
  GameObject* root = GameObject::Create("Root");
  GameObject* arm = GameObject::Create("Arm");
  arm->transform()->SetParent(root->transform(), false);
  GameObject* hand = StaticBox("Hand", {0, 0, 0});
  hand->transform()->SetParent(arm->transform(), false);
  RaycastHit hit;
  // Casts upwards at the given x and accepts only the hand, so a hit on some other object counts
  // as a failure. The hand is half a metre wide on either side of its centre.
  auto hitAt = [&](float x) {
    return Physics::Raycast({x, -5, 0}, {0, 1, 0}, hit) && hit.collider->gameObject() == hand;
  };
  EXPECT_TRUE(hitAt(0));
  root->transform()->SetPosition({4, 0, 0});
  EXPECT_TRUE(hitAt(4)) << "the root moved";
  EXPECT_FALSE(hitAt(0));
  hand->transform()->SetLocalPosition({1, 0, 0});  // the hand is stale now, the arm is not
  // The root at 10 plus the hand's local 1 gives 11.
  root->transform()->SetPosition({10, 0, 0});
  EXPECT_TRUE(hitAt(11)) << "the root moved after the hand did";
  Steps(1);
  EXPECT_TRUE(hitAt(11));
  (void)hand->transform()->position();  // the hand's matrix is fresh, its version not read
  // The shift of 0.2 in z stays within the half width of the box, so the ray at z = 0 still meets
  // the hand, now at x = -6 + 1 = -5.
  arm->transform()->SetLocalPosition({0, 0, 0.2f});
  root->transform()->SetPosition({-6, 0, 0});
  EXPECT_TRUE(hitAt(-5)) << "two moves above it between queries";
  Steps(1);

  // Moved to another parent that itself moved this frame.
  GameObject* other = GameObject::Create("Other");
  other->transform()->SetPosition({20, 0, 0});
  // Passing false keeps the local position, so the hand's local x of 1 now counts from Other: 20 +
  // 1 = 21.
  hand->transform()->SetParent(other->transform(), false);
  EXPECT_TRUE(hitAt(21)) << "under its new parent";
  other->transform()->SetPosition({30, 0, 0});
  EXPECT_TRUE(hitAt(31));
  Steps(1);

  // Taken out of the hierarchy it stays where it was, and its own moves still count.
  DestroyImmediate(root);
  // The hand hangs under Other by now, so destroying the root did not take it along. Without the
  // false argument SetParent keeps the world position, which leaves the hand at 30 + 1 = 31.
  hand->transform()->SetParent(nullptr);
  EXPECT_TRUE(hitAt(31));
  hand->transform()->SetPosition({-20, 0, 0});
  EXPECT_TRUE(hitAt(-20));
  EXPECT_FALSE(hitAt(31));
}

TEST_F(QueryTest, RaysSeeShapeFieldsLayersAndTriggerFlagsEditedBetweenQueries) {
  // Collider fields are plain fields: every query must see edits made since the last one,
  // with or without a step in between.
  GameObject* boxObject = Wall("Box", 10, 0);
  auto& box = Get<BoxCollider>(boxObject);
  GameObject* ballObject = GameObject::Create("Ball");
  ballObject->transform()->SetPosition({0, 10, 0});
  auto* ball = ballObject->AddComponent<SphereCollider>();
  GameObject* pillObject = GameObject::Create("Pill");
  pillObject->transform()->SetPosition({0, 0, 10});
  auto* pill = pillObject->AddComponent<CapsuleCollider>();
  GameObject* hullObject = GameObject::Create("Hull");
  hullObject->transform()->SetPosition({0, -10, 0});
  auto* hull = hullObject->AddComponent<MeshCollider>();
  hull->points = {{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
  Rigidbody* crate = DynamicBox("Crate", {0, 0, -10});
  crate->useGravity = false;
  auto& crateBox = Get<BoxCollider>(crate->gameObject());

  // Gives -1 for a miss, which no real hit can return; the checks below for a value under 0
  // therefore mean that nothing was hit.
  auto distance = [](const glm::vec3& dir, int mask = Physics::ALL_LAYERS) {
    RaycastHit hit;
    return Physics::Raycast({0, 0, 0}, dir, hit, 100.0f, mask) ? hit.distance : -1.0f;
  };
  for (int round = 0; round < 2; ++round) {
    const float k = round == 0 ? 1.0f : 0.5f;  // the second round shrinks everything back
    box.center = {0, 0, 0};
    box.size = glm::vec3(3.0f * k);
    EXPECT_NEAR(distance({1, 0, 0}), 10 - 1.5f * k, 1e-3f) << "box size, round " << round;
    box.center = {-1.0f * k, 0, 0};
    // The centre shift brings the box nearer on top of its size: 10 - 1 - 1.5 = 7.5 in the first
    // round, 10 - 0.5 - 0.75 = 8.75 in the second.
    EXPECT_NEAR(distance({1, 0, 0}), 10 - 1.0f * k - 1.5f * k, 1e-3f) << "box centre, round " << round;
    ball->radius = 2.0f * k;
    EXPECT_NEAR(distance({0, 1, 0}), 10 - 2.0f * k, 1e-3f) << "ball radius, round " << round;
    // Direction 2 lays the capsule along z. The height includes the round ends, so half of it is
    // the reach towards the origin: 10 - 3 = 7, then 10 - 1.5 = 8.5.
    pill->direction = 2;
    pill->height = 6.0f * k;
    EXPECT_NEAR(distance({0, 0, 1}), 10 - 3.0f * k, 1e-3f) << "capsule along z, round " << round;
    // sign() brings each coordinate back to -1 or 1 first, so the rounds do not build on each
    // other: the corners are at 2, then at 1. The points change in place while their count stays
    // the same, so a check of the count alone would miss the edit.
    for (glm::vec3& p : hull->points) p = glm::sign(p) * 2.0f * k;
    EXPECT_NEAR(distance({0, -1, 0}), 10 - 2.0f * k, 0.02f) << "hull points, round " << round;
    crateBox.center = {0, 0, 1.0f * k};
    EXPECT_NEAR(distance({0, 0, -1}), 10 - 1.0f * k - 0.5f, 1e-3f) << "body collider centre, round " << round;
    // With this step the edits of the second round come after the world has been simulated, those
    // of the first round before any step.
    Steps(1);
  }
  box.center = {0, 0, 0};
  box.size = glm::vec3(1.0f);
  EXPECT_NEAR(distance({1, 0, 0}), 9.5f, 1e-3f);
  boxObject->SetLayer(9);
  EXPECT_LT(distance({1, 0, 0}, ~(1 << 9)), 0.0f) << "moved to a masked-out layer";
  EXPECT_NEAR(distance({1, 0, 0}, 1 << 9), 9.5f, 1e-3f);
  box.isTrigger = true;
  EXPECT_LT(distance({1, 0, 0}), 0.0f) << "a trigger now";
  Steps(1);
  EXPECT_LT(distance({1, 0, 0}), 0.0f);
  box.isTrigger = false;
  boxObject->SetLayer(0);
  EXPECT_NEAR(distance({1, 0, 0}), 9.5f, 1e-3f) << "solid again";
  crate->gameObject()->SetLayer(9);
  EXPECT_LT(distance({0, 0, -1}, ~(1 << 9)), 0.0f) << "a body moved to a masked-out layer";
  EXPECT_GT(distance({0, 0, -1}, 1 << 9), 0.0f);
}

TEST_F(QueryTest, RaysKeepFindingObjectsAsOthersComeAndGo) {
  // Walls along x at 2, 4, ..., 12; each one taken away uncovers the next.
  std::vector<GameObject*> walls;
  // Wall i stands at x = 2 + 2i, all on the ray, so the name that comes back tells exactly which
  // walls the query still knows.
  for (int i = 0; i < 6; ++i) walls.push_back(Wall("Wall" + std::to_string(i), 2.0f + 2.0f * i, 0));
  auto nearest = []() -> std::string {
    RaycastHit hit;
    return Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit) ? hit.collider->name() : "";
  };
  EXPECT_EQ(nearest(), "Wall0");
  DestroyImmediate(walls[2]);  // from the middle of the world's lists
  walls[0]->SetActive(false);
  EXPECT_EQ(nearest(), "Wall1");
  Steps(1);
  // Wall2 at x = 6 would be next in line, but it was destroyed above, so the answer has to jump to
  // Wall3 at x = 8.
  walls[1]->SetActive(false);
  EXPECT_EQ(nearest(), "Wall3") << "the destroyed one is gone";
  walls[0]->SetActive(true);
  EXPECT_EQ(nearest(), "Wall0") << "back in";
  walls[0]->SetActive(false);
  // A body that grows a second collider is rebuilt: the ray sees both shapes.
  Rigidbody* body = DynamicBox("Body", {0, 5, 0});
  body->useGravity = false;
  GameObject* arm = StaticBox("Arm", {7.0f, 5, 0});
  // Parented under the body, the arm's box becomes one of the body's shapes. A hit there reports
  // the arm as the collider but the crate's body as the rigidbody.
  arm->transform()->SetParent(body->transform());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({7, 0, 0}, {0, 1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), arm);
  EXPECT_EQ(hit.rigidbody(), body);
  Steps(1);
  // The arm is carried along to z = 1.5 and covers 1 to 2 there, so the ray at z = 0 passes it.
  body->transform()->SetPosition({0, 5, 1.5f});
  EXPECT_FALSE(Physics::Raycast({7, 0, 0}, {0, 1, 0})) << "the whole body moved";
  EXPECT_EQ(nearest(), "Wall3");
}

TEST_F(QueryTest, EqualHitsOnTwoObjectsGiveOneAnswerThatStaysPut) {
  // Two boxes in the same place: the ray meets both at the same distance. Which one is
  // reported follows Bullet's own order, so it must not depend on how often one asks, and
  // taking the reported one away reports the other at the same distance.
  GameObject* a = Wall("A", 5, 0);
  GameObject* b = Wall("B", 5, 0);
  Wall("Behind", 9, 0);
  // The first pass asks before any step, the next two after one and two steps. The two answers are
  // compared within a pass, so which box is reported may differ from one pass to the next.
  for (int step = 0; step < 3; ++step) {
    RaycastHit first, again;
    ASSERT_TRUE(Physics::Raycast({0, 0.1f, 0}, {1, 0, 0}, first));
    ASSERT_TRUE(Physics::Raycast({0, 0.1f, 0}, {1, 0, 0}, again));
    EXPECT_EQ(first.collider, again.collider);
    EXPECT_EQ(first.distance, again.distance);
    EXPECT_NEAR(first.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(first.collider->gameObject() == a || first.collider->gameObject() == b);
    Steps(1);  // the boxes settle into Bullet's tree of resting objects
  }
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0.1f, 0}, {1, 0, 0}, hit));
  const float distance = hit.distance;
  GameObject* other = hit.collider->gameObject() == a ? b : a;
  // Going inactive takes the box out of the queries, which leaves its twin as the nearest hit.
  // Both have the same pose and size, so the distance is compared exactly.
  hit.collider->gameObject()->SetActive(false);
  ASSERT_TRUE(Physics::Raycast({0, 0.1f, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject(), other);
  EXPECT_EQ(hit.distance, distance);
}

TEST_F(QueryTest, OverlapSphereFindsWhatTouchesItNearestFirst) {
  GameObject* a = StaticBox("A", {2, 0, 0});
  GameObject* b = StaticBox("B", {0, 0, 3});
  b->SetLayer(30);
  GameObject* sphere = GameObject::Create("Ball");
  // The near point of the ball is 3.5 - 1 = 2.5 away, just as far as B's face at 3 - 0.5, so this
  // pair shows how equal distances are ordered.
  sphere->transform()->SetPosition({0, 0, -3.5f});
  sphere->AddComponent<SphereCollider>()->radius = 1.0f;
  StaticBox("Far", {10, 0, 0});

  std::vector<std::string> names;
  for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 2.6f)) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Ball"})) << "distances 1.5, 2.5, 2.5 (Ball made last)";
  const auto only30 = Physics::OverlapSphere({0, 0, 0}, 2.6f, 1 << 30);
  ASSERT_EQ(only30.size(), 1u);
  EXPECT_EQ(only30[0]->gameObject(), b);
  // The nearest surface is A's face at 2 - 0.5 = 1.5, just beyond a radius of 1.4.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.4f).empty());
  (void)a;
}

TEST_F(QueryTest, ClosestPointAndBoundsFollowPoseAndScale) {
  GameObject* boxObject = GameObject::Create("Box");
  // Scale comes first, then the turn, then the position. The scale of 2 along local x becomes the
  // height in the world after the quarter turn, which makes the box 2 m tall and 1 m wide.
  boxObject->transform()->SetPosition({1, 2, 0});
  boxObject->transform()->SetEulerAngles({0, 0, 90});
  boxObject->transform()->SetLocalScale({2, 1, 1});
  auto* box = boxObject->AddComponent<BoxCollider>();
  box->size = {1, 1, 1};
  box->center = {0.25f, 0, 0};  // local: 0.5 m up in the world after the scale and the turn
  // World box: x in [0.5, 1.5], y in [1.5, 3.5], z in [-0.5, 0.5].
  GameObject* ballObject = GameObject::Create("Ball");
  ballObject->transform()->SetPosition({-4, 0, 0});
  ballObject->transform()->SetLocalScale({1, 3, 1});
  auto* ball = ballObject->AddComponent<SphereCollider>();
  // A sphere collider stays round under uneven scale: 0.5 * 3 = 1.5 applies in every direction.
  // That is why the query from the origin ends at x = -4 + 1.5 = -2.5 although the scale along x
  // is 1.
  ball->radius = 0.5f;  // 1.5 m after the largest scale

  struct Case {
    Collider* collider;
    glm::vec3 query;
    glm::vec3 expected;
  };
  const Case cases[] = {
      {box, {1, 3, 0}, {1, 3, 0}},           // inside: itself
      {box, {5, 3, 0}, {1.5f, 3, 0}},        // beside
      {box, {1, 10, 0.2f}, {1, 3.5f, 0.2f}}, // above
      {box, {-3, -3, 4}, {0.5f, 1.5f, 0.5f}},  // off a corner
      {ball, {-4, 0.5f, 0}, {-4, 0.5f, 0}},
      {ball, {0, 0, 0}, {-2.5f, 0, 0}},
      {ball, {-4, 0, -9}, {-4, 0, -1.5f}},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(Near(c.collider->ClosestPoint(c.query), c.expected, 1e-4f))
        << c.collider->name() << " from (" << c.query.x << ", " << c.query.y << ", " << c.query.z << ")";

  const Aabb bounds = box->bounds();
  EXPECT_TRUE(Near(bounds.min, {0.5f, 1.5f, -0.5f}));
  EXPECT_TRUE(Near(bounds.max, {1.5f, 3.5f, 0.5f}));
}

TEST_F(QueryTest, CapsuleAndHullColliderGeometry) {
  GameObject* go = GameObject::Create("Capsule");
  go->transform()->SetPosition({0, 1, 0});
  auto* capsule = go->AddComponent<CapsuleCollider>();
  // Height and radius keep their defaults, and the expected values rest on them: the ends lie 1 m
  // from the centre and the side 0.5 m from the axis, so the point above x = 0.3 lands at y = 1 +
  // 0.5.
  capsule->direction = 0;  // lying along x: ends at x = +-1
  EXPECT_TRUE(Near(capsule->ClosestPoint({3, 1, 0}), {1, 1, 0}));
  EXPECT_TRUE(Near(capsule->ClosestPoint({0.3f, 4, 0}), {0.3f, 1.5f, 0}));
  EXPECT_TRUE(Near(capsule->bounds().max, {1, 1.5f, 0.5f}));

  GameObject* wedge = GameObject::Create("Wedge");
  wedge->transform()->SetPosition({0, 0, 5});
  auto* hull = wedge->AddComponent<MeshCollider>();
  // A roof shape: a flat base at y = 0 and a ridge at x = 0, y = 1 running along z, from 4 to 6 in
  // the world.
  hull->points = {{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {0, 1, -1}, {0, 1, 1}};
  EXPECT_TRUE(Near(hull->ClosestPoint({0, 0.5f, 5}), {0, 0.5f, 5})) << "inside";
  EXPECT_TRUE(Near(hull->ClosestPoint({0, 3, 5}), {0, 1, 5}, 1e-3f)) << "the ridge";
  EXPECT_TRUE(Near(hull->bounds().min, {-1, 0, 4}));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 5}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, hull);
  EXPECT_NEAR(hit.point.y, 1.0f, 0.02f) << "within the hull's 1 cm rounding";
}

TEST_F(QueryTest, QueryBatchSyncsOnceAndEndsWithItsScope) {
  GameObject* wall = Wall("Wall", 5, 0);
  RaycastHit hit;
  {
    PhysicsQueryBatch still;
    // The first query in the batch brings the world up to date; the ones after it reuse that
    // state.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // Inside the batch the world keeps what it saw first: a moved wall stays where it was.
    wall->transform()->SetPosition({8, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    {
      // Closing the inner batch must not end the outer one, which the query after this block
      // checks.
      PhysicsQueryBatch nested;
      ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
      EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    }
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << "the outer batch still holds";
    // A collider that comes along ends the trust: the next query syncs everything again.
    Wall("Near", 3, 0);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
    // The move is made before the step, so the query that follows reports the wall at 20 - 0.5 =
    // 19.5. Near still stands in front of it, hence two hits.
    wall->transform()->SetPosition({20, 0, 0});
    Steps(1);
    // A physics step ends it too.
    const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_NEAR(hits.back().distance, 19.5f, 1e-3f);
  }
  // Out of the batch every query sees the scene as it is now.
  wall->transform()->SetPosition({6, 0, 0});
  // No step and no new collider came since the move, so only the end of the batch can explain that
  // the wall is seen at 6 - 0.5 = 5.5.
  const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_NEAR(hits.back().distance, 5.5f, 1e-3f);
}

// Between two queries with no step in between, whatever the game changed must be seen by the
// second one, even when no transform was written since the first (the sync then skips looking
// at transforms) and when the first query ran right after a step's write-back.
TEST_F(QueryTest, EachQuerySeesWhatChangedSinceThePreviousOne) {
  struct Scene {
    GameObject* holder;
    GameObject* wall;  // under holder, at x = 5
    GameObject* mover;  // at x = 3
    Rigidbody* crate;  // at x = 12
  };
  struct Case {
    const char* change;
    // The scene is built anew for each case, so it is passed in; the lambdas capture nothing and
    // convert to plain function pointers.
    void (*apply)(const Scene&);
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // Each distance is the near face after the change. Moving the parent by 2 puts the wall at 7, so
  // 6.5. Re-parenting keeps the local 5 under the mover at 3, so 8 and 7.5. A 3 m box reaches 1.5
  // m forward, so 3.5. Where the wall drops out, the crate at 12 answers with 11.5. The layer
  // matrix governs contacts between objects, so the ray still meets the wall.
  const Case cases[] = {
      {"nothing", [](const Scene&) {}, "Wall", 4.5f},
      {"move the wall", [](const Scene& s) { s.wall->transform()->SetPosition({8, 0, 0}); }, "Wall", 7.5f},
      {"move its parent", [](const Scene& s) { s.holder->transform()->SetPosition({2, 0, 0}); }, "Wall", 6.5f},
      {"re-parent it", [](const Scene& s) { s.wall->transform()->SetParent(s.mover->transform(), false); },
       "Wall", 7.5f},
      {"grow its box", [](const Scene& s) { Get<BoxCollider>(s.wall).size = {3, 1, 1}; }, "Wall", 3.5f},
      {"shift its centre", [](const Scene& s) { Get<BoxCollider>(s.wall).center = {-2, 0, 0}; }, "Wall", 2.5f},
      {"make it a trigger", [](const Scene& s) { Get<BoxCollider>(s.wall).isTrigger = true; }, "Crate", 11.5f},
      {"change its layer", [](const Scene& s) { s.wall->SetLayer(Physics::IGNORE_RAYCAST_LAYER); }, "Crate", 11.5f},
      {"move the body", [](const Scene& s) { s.crate->transform()->SetPosition({2, 0, 0}); }, "Crate", 1.5f},
      {"make the body kinematic and move it",
       [](const Scene& s) {
         s.crate->isKinematic = true;
         s.crate->transform()->SetPosition({3, 0, 0});
       },
       "Crate", 2.5f},
      {"change the layer matrix", [](const Scene&) { Physics::IgnoreLayerCollision(0, 0); }, "Wall", 4.5f},
  };
  const auto cast = [](const char* expected, float distance, const std::string& what) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, Physics::DEFAULT_RAYCAST_LAYERS,
                                        QueryTriggers::IGNORE);
    if (!expected) {
      EXPECT_FALSE(found) << what;
      return;
    }
    // ASSERT_TRUE returns from this lambda only: a miss ends this one check before the unset
    // collider is read, and the remaining casts still run.
    ASSERT_TRUE(found) << what;
    EXPECT_EQ(hit.collider->gameObject()->name(), expected) << what;
    EXPECT_NEAR(hit.distance, distance, 1e-3f) << what;
  };
  for (const bool afterStep : {false, true}) {
    for (const Case& c : cases) {
      // The layer matrix is global and outlives the scene, so the pair ignored by the last case
      // would otherwise carry over into the second pass.
      Physics::ResetLayers();
      Scene s{};
      s.holder = GameObject::Create("Holder");
      s.wall = StaticBox("Wall", {5, 0, 0});
      s.wall->transform()->SetParent(s.holder->transform());
      s.mover = GameObject::Create("Mover");
      s.mover->transform()->SetPosition({3, 0, 0});
      s.crate = DynamicBox("Crate", {12, 0, 0});
      s.crate->useGravity = false;
      const std::string what = std::string(c.change) + (afterStep ? " (after a step)" : "");
      if (afterStep) Steps(1);
      cast("Wall", 4.5f, what + ", first query");
      // Nothing changed since the first query, so this one must give the same answer and leaves
      // the world fully up to date before the change is applied.
      cast("Wall", 4.5f, what + ", a query with nothing new");
      c.apply(s);
      cast(c.expected, c.distance, what);
      // Asks again once the change has been taken over, to show that it is neither lost nor
      // applied twice.
      cast(c.expected, c.distance, what + ", once more");
      // The wall goes with its parent, which is the holder, or the mover in the re-parenting case,
      // so it needs no entry of its own.
      for (GameObject* go : {s.crate->gameObject(), s.mover, s.holder}) DestroyImmediate(go);
    }
  }
}

}  // namespace
}  // namespace physics_test
