// The web lines: a RopeBridge hangs between its ends at its rest distance, and a fired web
// line grows over the first second of its travel and is reeled in by the retraction.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/LineRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "game/core/GameData.h"
#include "game/hero/RopeBridge.h"
#include "tests/game/hero/anim_world.h"

namespace animtest {
namespace {

// Adds free-standing ropes to the hero's world, so the hanging of a line can be tested apart from
// the hero. The tests of fired lines use the two ropes on his model instead.
class Rope : public AnimWorld {
 protected:
  RopeBridge* MakeRope(glm::vec3 from, glm::vec3 to, float segLen) {
    auto* node = engine::GameObject::Create("Rope");
    auto* start = engine::GameObject::Create("Start");
    auto* end = engine::GameObject::Create("End");
    start->transform()->SetPosition(from);
    end->transform()->SetPosition(to);
    node->AddComponent<engine::LineRenderer>();
    auto* rope = node->AddComponent<RopeBridge>();
    // The ends and the rest length are filled in before a frame runs, because the rope lays out
    // its segments from them on its first frame.
    rope->StartPoint = start->transform();
    rope->EndPoint = end->transform();
    rope->ropeSegLen = segLen;
    return rope;
  }
};

TEST_F(Rope, ATightLineRunsNearlyStraightFromTheHandToItsEnd) {
  const glm::vec3 from{-2, 3, -6.9f}, to{2, 3, -6.9f};
  // The ends are 4 apart with 24 links between 25 segments. Each link rests at 0.8 of its share,
  // 0.133 against 0.167, so the line stays stretched.
  RopeBridge* rope = MakeRope(from, to, 0.8f * 4.0f / 24.0f);
  Run(1.0);
  ASSERT_EQ(rope->ropeSegments.size(), 25u);
  EXPECT_NEAR(rope->ropeSegments.front().posNow.x, -2.0f, 1e-4f);
  // Looser than at the hand. A pass pins both ends first and then corrects the links from the hand
  // outwards, so the last link pulls the final segment slightly off its point.
  EXPECT_NEAR(rope->ropeSegments.back().posNow.x, 2.0f, 0.05f);
  for (size_t i = 0; i < rope->ropeSegments.size(); ++i) {
    EXPECT_NEAR(rope->ropeSegments[i].posNow.y, 3.0f, 0.15f) << i;
    if (i > 0) {
      // Rising x shows that the line does not fold back on itself.
      EXPECT_GT(rope->ropeSegments[i].posNow.x, rope->ropeSegments[i - 1].posNow.x) << i;
    }
  }
  // The line is drawn through the segments at the hand's depth.
  const auto& points = rope->lineRenderer->positions();
  ASSERT_EQ(points.size(), 25u);
  EXPECT_FLOAT_EQ(points[12].z, -6.9f);
  EXPECT_NEAR(points[12].x, rope->ropeSegments[12].posNow.x, 1e-5f);
  EXPECT_FLOAT_EQ(rope->lineRenderer->startWidth, rope->lineWidth);
}

TEST_F(Rope, ASlackLineSagsBelowItsEnds) {
  // The 24 links of 0.15 give 3.6 units of line for a gap of 2. Pulled into a plain V it would
  // hang about 1.5 below its ends, so a sag of more than 1 is within reach.
  RopeBridge* rope = MakeRope({-1, 3, -6.9f}, {1, 3, -6.9f}, 0.15f);
  Run(2.0);
  float lowest = 10.0f;
  for (const RopeSegment& s : rope->ropeSegments) lowest = std::min(lowest, s.posNow.y);
  EXPECT_LT(lowest, 2.0f);
  EXPECT_NEAR(rope->ropeSegments.back().posNow.x, 1.0f, 0.01f);
}

/// One step the plain way: move, then pass after pass, each pinning both ends first.
void PlainStep(std::vector<RopeSegment>& segs, glm::vec2 start, glm::vec2 end, float restLength, float dt) {
  // Starts at 1 because the first segment is held at the hand and has no motion of its own.
  for (size_t i = 1; i < segs.size(); ++i) {
    // No speed is stored. The distance covered in the last step stands for it, so a correction of
    // posNow below also changes the motion in the next step.
    const glm::vec2 velocity = segs[i].posNow - segs[i].posOld;
    segs[i].posOld = segs[i].posNow;
    segs[i].posNow += velocity + glm::vec2(0.0f, -1.0f) * dt;
  }
  for (int pass = 0; pass < RopeBridge::kConstraintPasses; ++pass) {
    // Pinned again in each pass, because correcting the last link moves the end segment away from
    // its point.
    segs.front().posNow = start;
    segs.back().posNow = end;
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
      RopeSegment& a = segs[i];
      RopeSegment& b = segs[i + 1];
      const glm::vec2 delta = a.posNow - b.posNow;
      const float dist = glm::length(delta);
      // Two segments on the same spot give no direction, and dividing by their distance would
      // spread NaN along the line.
      if (dist < 1e-6f) continue;
      const float err = std::abs(dist - restLength);
      // Points from b to a when the link is too long and the other way when it is too short. With
      // a rest length of 0.15 and a distance of 0.2, the pair has to close up by 0.05.
      const glm::vec2 change = (dist > restLength ? delta / dist : -delta / dist) * err;
      // The first segment is the hand and must stay, so its neighbour takes the whole correction.
      // Elsewhere the two share it, 0.025 each in a link that is 0.05 too long.
      if (i == 0) {
        b.posNow += change;
      } else {
        a.posNow -= change * 0.5f;
        b.posNow += change * 0.5f;
      }
    }
  }
}

TEST_F(Rope, TheStepGivesTheSegmentsOfPlainPassAfterPassToTheBit) {
  struct Case {
    int segments;
    glm::vec3 from, to;
  };
  // Besides an ordinary line, the cases cover both ends on one spot, a single link, where the
  // hand's rule is the only one used, and two links, the shortest line that uses both rules.
  for (const Case c : {Case{25, {-2, 3, -6.9f}, {2, 3, -6.9f}}, Case{25, {0, 3, -6.9f}, {0, 3, -6.9f}},
                       Case{2, {-1, 3, -6.9f}, {1, 4, -6.9f}}, Case{3, {-1, 3, -6.9f}, {1, 2, -6.9f}}}) {
    SCOPED_TRACE(c.segments);
    RopeBridge* rope = MakeRope(c.from, c.to, 0.0f);
    rope->segmentLength = c.segments;
    // The segments are made during this frame, from the count set just above. The plain copy is
    // taken afterwards, so both sides start from the same positions.
    Frames(1);
    ASSERT_EQ(rope->ropeSegments.size(), static_cast<size_t>(c.segments));
    std::vector<RopeSegment> plain = rope->ropeSegments;
    engine::Transform* end = rope->EndPoint.Get();
    for (int step = 0; step < 120; ++step) {
      // The end flies out and swings while the line lets out, then reels in.
      end->SetPosition(c.to + glm::vec3(std::sin(step * 0.1f), 0.5f * std::cos(step * 0.07f), 0.0f));
      // The rest length starts at 0, peaks at 0.15 near step 52 and is back near 0 around step
      // 105, so 120 steps take in both letting out and reeling in.
      rope->ropeSegLen = 0.15f * std::abs(std::sin(step * 0.03f));
      const glm::vec3 hand = rope->StartPoint->position(), tip = end->position();
      PlainStep(plain, {hand.x, hand.y}, {tip.x, tip.y}, rope->ropeSegLen, 0.02f);
      // Called directly with the same step as the plain version. Running frames instead would
      // leave the number and size of the steps to the engine.
      rope->Simulate(0.02f);
      for (size_t i = 0; i < plain.size(); ++i) {
        ASSERT_EQ(rope->ropeSegments[i].posNow.x, plain[i].posNow.x) << step << " " << i;
        ASSERT_EQ(rope->ropeSegments[i].posNow.y, plain[i].posNow.y) << step << " " << i;
        ASSERT_EQ(rope->ropeSegments[i].posOld.x, plain[i].posOld.x) << step << " " << i;
        ASSERT_EQ(rope->ropeSegments[i].posOld.y, plain[i].posOld.y) << step << " " << i;
      }
    }
    engine::Destroy(rope->gameObject());
  }
}

TEST_F(Rope, AnUndrawnRunLeavesTheSegmentsAndDrawingAgainLaysThemOutFromTheHand) {
  struct Case {
    int undrawnFrames;
    glm::vec3 handMovesBy;
  };
  engine::RenderRegistry& registry = engine::Runtime::Current().Get<engine::RenderRegistry>();
  // The first case shows that one undrawn frame is enough to cause a new layout, even with the
  // hand still. The second adds a long gap and a hand that has moved.
  for (const Case c : {Case{1, {0, 0, 0}}, Case{30, {1.5f, -0.5f, 0}}}) {
    SCOPED_TRACE(c.undrawnFrames);
    RopeBridge* rope = MakeRope({-2, 3, -6.9f}, {2, 3, -6.9f}, 0.1f);
    Frames(10);
    const std::vector<RopeSegment> before = rope->ropeSegments;
    const std::vector<glm::vec3> lineBefore = rope->lineRenderer->positions();
    registry.SetDrawn(false);
    Frames(c.undrawnFrames);
    rope->StartPoint->SetPosition(rope->StartPoint->position() + c.handMovesBy);
    // One more undrawn frame after the move, so the checks below show that even a moved hand
    // leaves the segments and the drawn points alone.
    Frames(1);
    ASSERT_EQ(rope->ropeSegments.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(rope->ropeSegments[i].posNow, before[i].posNow) << i;
      EXPECT_EQ(rope->ropeSegments[i].posOld, before[i].posOld) << i;
    }
    EXPECT_EQ(rope->lineRenderer->positions(), lineBefore);
    // A rope that never saw the undrawn frames, at the same ends, steps the same to the bit.
    RopeBridge* fresh = MakeRope(rope->StartPoint->position(), rope->EndPoint->position(), 0.1f);
    // Still undrawn, so both ropes lay themselves out on the same later frame. The older one has
    // ten frames of motion behind it and can match the new one only if it drops them.
    Frames(1);
    registry.SetDrawn(true);
    Frames(20);
    EXPECT_EQ(rope->ropeSegments.front().posNow, glm::vec2(rope->StartPoint->position()));
    ASSERT_EQ(fresh->ropeSegments.size(), rope->ropeSegments.size());
    for (size_t i = 0; i < fresh->ropeSegments.size(); ++i) {
      EXPECT_EQ(rope->ropeSegments[i].posNow, fresh->ropeSegments[i].posNow) << i;
      EXPECT_EQ(rope->ropeSegments[i].posOld, fresh->ropeSegments[i].posOld) << i;
    }
    EXPECT_EQ(rope->lineRenderer->positions(), fresh->lineRenderer->positions());
    engine::Destroy(rope->gameObject());
    engine::Destroy(fresh->gameObject());
  }
}

TEST_F(Rope, AFiredLineGrowsForTheFirstSecondOfItsTravelOnly) {
  struct Case {
    float travel;
  };
  for (const Case c : {Case{0.2f}, Case{0.12f}}) {
    SCOPED_TRACE(c.travel);
    // Works back from the wanted travel time to a distance. A result that reaches the limit for
    // the near speed is worked out again with the far speed, and the ASSERT confirms that the
    // controller gives the same time for it.
    float distance = c.travel * Lumora::GameData::SpeedRopeNear();
    if (distance >= Lumora::GameData::DistanceCheckRopeFar()) distance = c.travel * Lumora::GameData::SpeedRopeFar();
    ASSERT_NEAR(PlayerAnimationConrtoller::RopeTravelTime(distance), c.travel, 1e-5f);
    RopeBridge* line = anim->ropeL.Get();
    const glm::vec3 hand = line->StartPoint->position();
    // The factors 0.6 and 0.8 form a vector of length one, so the target lies exactly the chosen
    // distance from the hand.
    const glm::vec3 target = hand + glm::vec3(distance * 0.6f, distance * 0.8f, 0.0f);
    bool arrived = false;
    anim->OnRopeGoEnd = [&] { arrived = true; };
    anim->SetRopeEndPoint(target, Lumora::Controller::IDLE_STATE::GROUND, false);
    EXPECT_EQ(anim->currentRope(), line);
    EXPECT_TRUE(line->gameObject()->activeSelf());
    EXPECT_FALSE(anim->ropeR->gameObject()->activeSelf());
    Run(c.travel + 0.1);
    EXPECT_TRUE(arrived);
    const float full = distance / 36.0f;
    EXPECT_GE(line->ropeSegLen, c.travel * full - 1e-5f);
    // The rest length grows by full per second and stops on arrival, at most one frame late. For a
    // travel of 0.2 s the limit is about 0.217 of full, whereas growth through the whole 0.3 s run
    // would give 0.3.
    EXPECT_LE(line->ropeSegLen, (c.travel + 1.0f / 60.0f) * full + 1e-5f);
    EXPECT_NEAR(glm::distance(line->EndPoint->position(), target), 0.0f, 1e-3f);
    // Retraction reels the line in over the move's time.
    anim->RopePullBack(0.3f, hero->transform()->position(), nullptr);
    // Slightly longer than the 0.3 s of the move, so the reeling in has ended and the links are at
    // their shortest, 0.01.
    Run(0.35);
    EXPECT_NEAR(line->ropeSegLen, 0.01f, 1e-4f);
    anim->OffRope();
    EXPECT_FALSE(line->gameObject()->activeSelf());
  }
}

TEST_F(Rope, TheWallAndCeilingFireFromTheRightHand) {
  anim->SetRopeEndPoint(hero->transform()->position() + glm::vec3(0, 3, 0), Lumora::Controller::IDLE_STATE::CELING, false);
  EXPECT_EQ(anim->currentRope(), anim->ropeR.Get());
  EXPECT_EQ(anim->lineInUse(), Lumora::Controller::Direction::RIGHT);
  EXPECT_TRUE(anim->ropeR->gameObject()->activeSelf());
  EXPECT_FALSE(anim->ropeL->gameObject()->activeSelf());
  // The line's end is in the world, not on the model.
  EXPECT_EQ(anim->ropeR->EndPoint->parent(), nullptr);
}

}  // namespace
}  // namespace animtest
