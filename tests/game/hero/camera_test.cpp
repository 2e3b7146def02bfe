// The camera: the rig follows the hero inside the level's band (the background along), narrow
// screens widen the view, kills shake it.
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Runtime.h"
#include "game/hero/CameraController.h"
#include "game/hero/CameraFollow.h"
#include "game/hero/CameraScale.h"
#include "game/hero/CameraShake.h"

namespace herotest {
namespace {

// Anchors: yMin 0, yBottom 4, yTop 10.
TEST(CameraFollow, TheRigHeightInEachBand) {
  // Between yMin and yBottom the offset above the hero runs in a straight line from 5.35 down to
  // 0.9. At height 2 of 4 it is (5.35 + 0.9) / 2 = 3.125, which puts the rig at 5.125.
  const std::pair<float, float> cases[] = {
      {-1.0f, -1.0f + 5.35f},  // below the band: high above the hero
      {0.0f, 5.35f},           // at yMin
      {2.0f, 2.0f + 3.125f},   // halfway to yBottom: halfway between the offsets
      {4.0f, 4.9f},            // at yBottom: 0.9 above him
      {7.0f, 7.9f},            // inside the band
      {12.0f, 10.9f},          // 2 above yTop: held at yTop + 0.9
  };
  for (const auto& [hero, rig] : cases)
    EXPECT_NEAR(Lumora::CameraFollowHeight(hero, 0.0f, 4.0f, 10.0f), rig, 1e-4f) << hero;
}

TEST(CameraFollow, MovesOnlyTheRigHeightAndKeepsTheBackgroundAtItsOffset) {
  engine::Runtime runtime(engine::RuntimeConfig{1});
  engine::GameObject* hero = engine::GameObject::Create("Hero");
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  engine::GameObject* bg = engine::GameObject::Create("Background");
  hero->transform()->SetPosition({3.0f, 7.0f, -6.9f});
  rig->transform()->SetPosition({1.0f, 5.0f, 10.0f});
  bg->transform()->SetPosition({2.0f, -4.0f, 6.0f});
  // The last two numbers are the heights at which rig and background were placed. The hero at 7 is
  // inside the band, so the rig goes to 7.9, a rise of 2.9 over 5.0, and the background takes the
  // same rise from -4.0 to -1.1.
  Lumora::FollowHero(*hero->transform(), *rig->transform(), bg->transform(), 0.0f, 4.0f, 10.0f, 5.0f, -4.0f);
  EXPECT_EQ(rig->transform()->position(), glm::vec3(1.0f, 7.9f, 10.0f));
  EXPECT_NEAR(bg->transform()->position().y, -4.0f + 2.9f, 1e-4f);
  EXPECT_FLOAT_EQ(bg->transform()->position().x, 2.0f);
  EXPECT_FLOAT_EQ(bg->transform()->position().z, 6.0f);
}

TEST(CameraScale, ScreensNarrowerThanNineBySixteenWidenTheView) {
  // 1080 / 2400 is 0.45, narrower than 9 / 16 = 0.5625, so the view opens from 35 to 50 degrees.
  // 1080 / 1920 sits exactly on the limit and 1536 / 2048 = 0.75 is wider; both keep 35.
  const struct {
    int width, height;
    float fov;
  } cases[] = {{1080, 2400, 50.0f}, {1080, 1920, 35.0f}, {1536, 2048, 35.0f}};
  for (const auto& c : cases) {
    engine::Runtime runtime(engine::RuntimeConfig{1});
    engine::Screen::SetSize(c.width, c.height);
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->AddComponent<engine::Camera>()->fieldOfView = 35.0f;
    cam->AddComponent<CameraScale>();
    runtime.RunFrames(1, 1.0 / 60.0);
    EXPECT_NEAR(cam->GetComponent<engine::Camera>()->fieldOfView, c.fov, 1e-3f) << c.width << "x" << c.height;
    engine::Screen::SetSize(1080, 1920);
  }
}

TEST(CameraShake, ShakesAroundItsRestPlaceUntilTheTimeRunsOutAndAKillRestartsIt) {
  engine::Runtime runtime(engine::RuntimeConfig{1});
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  engine::GameObject* cam = engine::GameObject::Create("Camera");
  cam->transform()->SetParent(rig->transform(), false);
  cam->transform()->SetLocalPosition({0.0f, 1.0f, -10.0f});
  auto* shake = cam->AddComponent<CameraShake>();
  shake->shakeDuration = 0.5f;
  bool moved = false;
  // 20 frames are a third of a second, so the 0.5 s shake lasts through the whole loop. A single
  // frame may show hardly any offset, so the limit of 0.7 is checked per frame but movement is
  // asked for just once.
  for (int i = 0; i < 20; ++i) {
    runtime.RunFrames(1, 1.0 / 60.0);
    const glm::vec3 offset = cam->transform()->localPosition() - glm::vec3(0.0f, 1.0f, -10.0f);
    EXPECT_LE(glm::length(offset), 0.7f + 1e-4f);
    moved = moved || glm::length(offset) > 1e-3f;
  }
  EXPECT_TRUE(moved);
  // About 0.17 s is left here. Set to 0.5 it lasts 30 frames: still above zero after 29, over
  // after 32. Had the times been added, 0.67 s would take 40 frames and the check after 32 would
  // fail.
  shake->shakeDuration = 0.5f;  // a second kill: the full time again, not added
  runtime.RunFrames(29, 1.0 / 60.0);
  EXPECT_GT(shake->shakeDuration, 0.0f);
  runtime.RunFrames(3, 1.0 / 60.0);
  EXPECT_EQ(shake->shakeDuration, 0.0f);
  EXPECT_EQ(cam->transform()->localPosition(), glm::vec3(0.0f, 1.0f, -10.0f));
}

TEST(CameraController, TheMatchIntroPansFromOneFighterToTheOtherAndBack) {
  engine::Runtime runtime(engine::RuntimeConfig{1});
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0.0f, 4.0f, -20.0f});
  auto* controller = engine::GameObject::Create("CameraController")->AddComponent<Lumora::Controller::CameraController>();
  controller->mainCamera = cam->AddComponent<engine::Camera>();
  engine::GameObject* bot1 = engine::GameObject::Create("Bot1");
  engine::GameObject* bot2 = engine::GameObject::Create("Bot2");
  bot1->transform()->SetPosition({-3.0f, 1.0f, -6.9f});
  bot2->transform()->SetPosition({3.0f, 2.0f, -6.9f});
  controller->ShowStartPvp(bot1->transform(), bot2->transform());
  // Seconds from the start: 0.5 to the first, a 0.5 pause, 0.5 to the second, a 0.5 pause, 0.5 back.
  const struct {
    // Frames add up from stop to stop: 45, 105 and 165 in total. The first two totals fall in the
    // middle of the pauses, 0.5 to 1.0 s and 1.5 to 2.0 s, so a frame more or less does not
    // matter.
    int frames;
    // A stop shares the fighter's x and y and stands 9 units off in depth: -6.9 - 9 = -15.9. The
    // last stop is where the camera started.
    glm::vec3 at;
  } stops[] = {
      {45, {-3.0f, 1.0f, -15.9f}},  // 0.75 s: at the first fighter
      {60, {3.0f, 2.0f, -15.9f}},   // 1.75 s: at the second
      {60, {0.0f, 4.0f, -20.0f}},   // 2.75 s: back
  };
  for (const auto& stop : stops) {
    runtime.RunFrames(stop.frames, 1.0 / 60.0);
    EXPECT_NEAR(glm::distance(cam->transform()->position(), stop.at), 0.0f, 1e-3f);
  }
}

TEST(CameraController, TheSecondaryCameraIsTheFourthOfTheList) {
  engine::Runtime runtime(engine::RuntimeConfig{1});
  auto* controller = engine::GameObject::Create("CameraController")->AddComponent<Lumora::Controller::CameraController>();
  controller->ActiveCameraPlayer(true);  // fewer than four cameras: nothing to show
  std::vector<engine::GameObject*> cams;
  for (int i = 0; i < 4; ++i) {
    cams.push_back(engine::GameObject::Create("Camera" + std::to_string(i)));
    controller->listCamera.emplace_back(cams.back()->AddComponent<engine::Camera>());
  }
  // Index 3 is the camera being switched. The first one is checked too, to show that hiding the
  // fourth leaves it alone.
  controller->ActiveCameraPlayer(false);
  EXPECT_FALSE(cams[3]->activeSelf());
  EXPECT_TRUE(cams[0]->activeSelf());
  controller->ActiveCameraPlayer(true);
  EXPECT_TRUE(cams[3]->activeSelf());
}

}  // namespace
}  // namespace herotest
