/*
 * Checks how a camera maps between world, viewport and screen points and rays, what its frustum
 * planes cull, which pixels it draws to, and how cameras are picked and ordered. Expected values
 * come from plain geometry: the field of view is vertical, so at depth d half the view's height is
 * tan(fov / 2) * d, and half its width is that times the aspect. Screen points have their origin
 * at the bottom left and carry the depth in metres as z. Tests that loop over cameras destroy each
 * one before making the next.
 */
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "RenderTestWorld.h"

using namespace engine;
using render_test::RenderTestWorld;

namespace {

::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float eps) {
  // Compares component by component, so eps bounds the error on each axis and not the distance
  // between the points.
  if (glm::all(glm::epsilonEqual(actual, expected, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

class CameraTest : public RenderTestWorld {};

struct ScreenCase {
  int width, height;
};

TEST_F(CameraTest, KnownPointsLandOnTheCentreAndTheEdgesOfTheScreen) {
  // Turning the screen keeps the view's height and changes its width: at 10 m half the height is
  // 5.77 m both times, while half the width is 3.25 m in portrait and 10.26 m in landscape.
  for (ScreenCase screen : {ScreenCase{1080, 1920}, ScreenCase{1920, 1080}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    Screen::SetSize(screen.width, screen.height);
    Camera* cam = MakeCamera({0, 0, 0}, 60.0f);
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const float halfHeight = std::tan(glm::radians(30.0f)) * 10.0f;  // at 10 m
    const float halfWidth = halfHeight * w / h;
    EXPECT_FLOAT_EQ(cam->aspect(), w / h);

    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 10}), {w / 2, h / 2, 10}, 1e-2f)) << "optical axis";
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, halfHeight, 10}), {w / 2, h, 10}, 1e-2f)) << "top edge";
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, -halfHeight, 10}), {w / 2, 0, 10}, 1e-2f)) << "bottom edge";
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({halfWidth, 0, 10}), {w, h / 2, 10}, 1e-2f)) << "+x is on the right";
    EXPECT_TRUE(Near(cam->WorldToViewportPoint({-halfWidth, halfHeight, 10}), {0, 1, 10}, 1e-5f)) << "top-left";
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.0f) << "behind the camera";
    DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripForAMovedAndTurnedCamera) {
  Camera* cam = MakeCamera({3, 2, -5}, 40.0f);
  cam->transform()->SetEulerAngles({10, 30, 5});
  // The points lie in front of the turned camera, as the check on z confirms; a point at depth
  // zero could not be projected back.
  for (const glm::vec3& world : {glm::vec3(3, 2, 5), glm::vec3(6, -1, 4), glm::vec3(0, 4, 20)}) {
    const glm::vec3 screen = cam->WorldToScreenPoint(world);
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), world, 1e-3f));
  }
  // The third number is a distance along the view and not a depth buffer value, so (540, 960, 7.5)
  // means the middle of the screen, 7.5 m away.
  for (const glm::vec3& screen : {glm::vec3(0, 0, 1), glm::vec3(540, 960, 7.5f), glm::vec3(1080, 1700, 30)}) {
    EXPECT_TRUE(Near(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 2e-2f));
  }
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheWorldPointUnderThePixel) {
  struct Case {
    const char* name;
    glm::vec3 camera;
    glm::vec2 pixel;
    glm::vec3 expectedOnPlaneZ0;
  };
  // Portrait 1080x1920, fov 60: at 10 m the screen spans tan(30) * 10 = 5.774 m up from the centre.
  const float up = std::tan(glm::radians(30.0f)) * 10.0f;
  // About 3.25 m. Pixel 810 is halfway from the centre at 540 to the edge at 1080, so its ray
  // meets the plane at half of this, 1.62 m.
  const float right = up * 1080.0f / 1920.0f;
  const std::vector<Case> cases = {
      {"centre", {0, 0, -10}, {540, 960}, {0, 0, 0}},
      {"three-quarters right", {0, 0, -10}, {810, 960}, {right * 0.5f, 0, 0}},
      {"top row", {1, 2, -10}, {540, 1920}, {1, 2 + up, 0}},
      {"bottom-left corner", {0, 0, -10}, {0, 0}, {-right, -up, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = MakeCamera(c.camera, 60.0f);
    const Ray ray = cam->ScreenPointToRay(c.pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The camera looks along +z, so the dot product is how far ahead of it the ray starts.
    EXPECT_NEAR(glm::dot(ray.origin - c.camera, glm::vec3(0, 0, 1)), cam->nearClipPlane, 1e-4f) << "starts on the near plane";
    // Solves origin.z + t * direction.z = 0 for the point where the ray crosses the plane z = 0.
    const float t = -ray.origin.z / ray.direction.z;
    EXPECT_TRUE(Near(ray.GetPoint(t), c.expectedOnPlaneZ0, 1e-3f));
    DestroyImmediate(cam->gameObject());
  }

  const glm::vec3 target(1, 0.5f, 2);
  Camera* aimed = MakeCamera({6, 5, -4}, 40.0f, &target);
  const Ray ray = aimed->ScreenPointToRay({540, 960});
  const glm::vec3 toTarget = target - ray.origin;
  // For a unit direction the length of the cross product is the distance from the target to the
  // ray's line, so near zero means the ray goes through it.
  EXPECT_NEAR(glm::length(glm::cross(ray.direction, toTarget)), 0.0f, 1e-3f) << "the centre ray of a LookAt camera";
}

TEST_F(CameraTest, FrustumPlanesKeepBoxesInsideTheViewAndCullTheRest) {
  Camera* cam = MakeCamera({0, 0, 0}, 60.0f);
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 100.0f;
  const FrustumPlanes planes = cam->CalculateFrustumPlanes();
  // At 10 m the view is +-3.25 m wide and +-5.77 m tall (portrait, fov 60).
  struct Case {
    const char* name;
    glm::vec3 centre;
    float size;
    bool visible;
    int rejectingPlane;  // left, right, bottom, top, near, far; -1 when visible
  };
  // The edge cases show that the whole box counts and not its centre. The one at x = -3.5 has its
  // centre outside the 3.25 m edge but reaches in to -3.0. The one around the camera reaches past
  // the near plane to z = 1, while the tiny one ends at 0.15, short of the near plane at 0.3.
  const std::vector<Case> cases = {
      {"in front", {0, 0, 10}, 1.0f, true, -1},
      {"straddling the left edge", {-3.5f, 0, 10}, 1.0f, true, -1},
      {"around the camera", {0, 0, 0}, 2.0f, true, -1},
      {"behind", {0, 0, -10}, 1.0f, false, 4},
      {"left of the view", {-20, 0, 10}, 1.0f, false, 0},
      {"right of the view", {20, 0, 10}, 1.0f, false, 1},
      {"below the view", {0, -10, 10}, 1.0f, false, 2},
      {"above the view", {0, 10, 10}, 1.0f, false, 3},
      {"nearer than the near plane", {0, 0, 0.1f}, 0.1f, false, 4},
      {"beyond the far plane", {0, 0, 150}, 1.0f, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bounds box = Bounds::FromCenterSize(c.centre, glm::vec3(c.size));
    EXPECT_EQ(TestPlanesAABB(planes, box.min, box.max), c.visible);
    if (c.rejectingPlane >= 0) {
      const glm::vec4& p = planes[static_cast<size_t>(c.rejectingPlane)];
      // The plane normals point into the view, so a negative value means the centre is outside
      // that plane.
      EXPECT_LT(glm::dot(glm::vec3(p), c.centre) + p.w, 0.0f) << "outside plane " << c.rejectingPlane;
    }
  }
  // Unit normals make the plane equation give a distance in metres.
  for (const glm::vec4& p : planes) EXPECT_NEAR(glm::length(glm::vec3(p)), 1.0f, 1e-5f);
}

TEST_F(CameraTest, ARenderTextureOrAViewportRectSetsThePixelsTheCameraDrawsTo) {
  Camera* cam = MakeCamera({0, 0, 0}, 60.0f);
  cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
  // 256 / 128: the texture's size counts here and not the screen's.
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 4}), {128, 64, 4}, 1e-3f));

  cam->targetTexture = nullptr;
  cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the portrait screen
  EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 1920.0f);
  // The right half starts at pixel 540 and is 540 wide, so its middle is at 810. Screen points are
  // given on the whole screen, not within the rect.
  EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 4}), {810, 960, 4}, 1e-2f));

  // A set aspect wins over the one worked out from the rect until it is reset.
  cam->SetAspect(1.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 1920.0f);
}

TEST_F(CameraTest, MainIsTheFirstLiveCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = MakeCamera({0, 0, 0});
  // Made before the other tagged camera, so while it is disabled the search has to pass over it.
  Camera* disabled = MakeCamera({0, 0, 0});
  disabled->gameObject()->SetTag("MainCamera");
  disabled->SetEnabled(false);
  Camera* tagged = MakeCamera({0, 0, 0});
  tagged->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged);

  disabled->SetEnabled(true);
  tagged->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), disabled);
  disabled->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  (void)untagged;
}

TEST_F(CameraTest, CamerasAreListedInDepthOrder) {
  Camera* ui = MakeCamera({0, 0, 0});
  ui->depth = 5;
  Camera* world = MakeCamera({0, 0, 0});
  world->depth = -1;
  Camera* pip = MakeCamera({0, 0, 0});
  // The same depth as the ui camera: the tie is expected to keep the order in which they were
  // made. The inactive camera is left out of the list.
  pip->depth = 5;
  Camera* off = MakeCamera({0, 0, 0});
  off->gameObject()->SetActive(false);
  std::vector<Camera*> order;
  RenderWorld::Cameras(order);
  EXPECT_EQ(order, (std::vector<Camera*>{world, ui, pip}));
}

}  // namespace
