/*
 * Registers the camera's fields for scene files and turns its transform and lens settings into
 * matrices, point conversions, rays and frustum planes. An enabled camera sits in the
 * RenderRegistry's list, which main() searches. World and screen points convert by way of viewport
 * space in both directions, with rect and target size linking viewport to screen. No matrix is
 * cached, so each call sees the transform, rect and target as they are at that moment.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderFields.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

template <>
struct FieldCodec<ViewportRect> {
  static bool Read(ViewportRect& r, const Json& j, ReadContext& ctx) {
    float v[4];
    // The rect is assigned only once all four numbers are read, so a failed read leaves its old
    // value in place.
    if (!ReadFloats(v, 4, j, ctx)) return false;
    r = {v[0], v[1], v[2], v[3]};
    return true;
  }
  static Json Write(const ViewportRect& r, WriteContext&) { return Json::array({r.x, r.y, r.width, r.height}); }
};

namespace {

// The bool exists so that the registering call runs during static initialisation; nothing needs
// its value.
[[maybe_unused]] const bool kClearFlags = RegisterEnum<CameraClearFlags>(
    "CameraClearFlags", {{"SKYBOX", CameraClearFlags::SKYBOX},
                         {"SOLID_COLOR", CameraClearFlags::SOLID_COLOR},
                         {"DEPTH", CameraClearFlags::DEPTH},
                         {"NOTHING", CameraClearFlags::NOTHING}});

constexpr float kMinW = 1e-6f;  // keeps points on the camera's plane finite

// Guards against settings that would make a singular projection.
float NearOf(const Camera& c) { return std::max(c.nearClipPlane, 1e-4f); }
// Keeps far at least 0.1% beyond near, since equal planes would divide by zero in the projection:
// near 0.3 with far 0.1 gives 0.3003.
float FarOf(const Camera& c) { return std::max(c.farClipPlane, NearOf(c) * 1.001f); }
// At 0 degrees the projection would divide by zero, and towards 180 the tangent of the half angle
// grows without limit.
float FovRadians(const Camera& c) { return glm::radians(std::clamp(c.fieldOfView, 1e-3f, 179.0f)); }

}  // namespace

LUMORA_COMPONENT(engine::Camera, Camera) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("depth", &Camera::depth);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("rect", &Camera::rect);
  t.Field("targetTexture", &Camera::targetTexture);
}

Camera* Camera::main() {
  RenderRegistry* registry = RenderRegistry::Find();
  if (!registry) return nullptr;
  for (Camera* c : registry->cameras())
    if (c->IsActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

void Camera::OnEnable() { RenderRegistry::Current().Add(this); }

void Camera::OnDisable() {
  if (RenderRegistry* r = RenderRegistry::Find()) r->Remove(this);
}

float Camera::aspect() const {
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  const glm::vec2 px = pixelSize();
  // pixelSize() is at least 1 on both axes, so this never divides by zero.
  return px.x / px.y;
}

// Zero, negative, infinite and NaN values all become 0, which has the same effect as
// ResetAspect().
void Camera::SetAspect(float aspect) { aspectOverride_ = std::isfinite(aspect) && aspect > 0.0f ? aspect : 0.0f; }

glm::vec2 Camera::targetSize() const {
  if (targetTexture) return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
  return {static_cast<float>(std::max(Screen::Width(), 1)), static_cast<float>(std::max(Screen::Height(), 1))};
}

glm::vec2 Camera::pixelSize() const {
  return glm::max(targetSize() * glm::vec2(rect.width, rect.height), glm::vec2(1.0f));
}

glm::mat4 Camera::projectionMatrix() const { return glm::perspective(FovRadians(*this), aspect(), NearOf(*this), FarOf(*this)); }

glm::mat4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  // Scale is ignored, as the picture should not stretch with the camera object.
  return glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
}

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The inverse of translate * rotate is the inverse rotation times the inverse translation, in
  // that order. The conjugate serves as the inverse because a rotation quaternion has unit length.
  const glm::mat4 inverse = glm::mat4_cast(glm::conjugate(t->rotation())) * glm::translate(glm::mat4(1.0f), -t->position());
  // Our world looks along +z; OpenGL's view looks along -z.
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * inverse;
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
  const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = projectionMatrix() * view;
  // w is the forward distance here, so it nears 0 on the camera's own plane. Its sign is kept, so
  // points just behind stay on the negative side.
  const float w = std::abs(clip.w) < kMinW ? (clip.w < 0.0f ? -kMinW : kMinW) : clip.w;
  // Maps -1..1 to 0..1, so the centre 0 becomes 0.5. The view's z is negated to give the distance
  // in front, not clip depth.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
  const float tanHalf = std::tan(FovRadians(*this) * 0.5f);
  const float distance = viewport.z;
  // Undoes the projection with similar triangles: half the picture's height at distance d is
  // tan(fov / 2) * d. With a 60 degree view and d = 10, viewport y = 1 lies about 5.77 above the
  // axis.
  const glm::vec3 local((viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * distance,
                        (viewport.y * 2.0f - 1.0f) * tanHalf * distance, distance);
  return transform()->position() + transform()->rotation() * local;
}

glm::vec2 Camera::ViewportToScreenPoint(const glm::vec2& viewport) const {
  // With a target 1920 wide and a rect of x 0.5, width 0.5, viewport x 0.5 gives 960 + 480 = 1440.
  return glm::vec2(rect.x, rect.y) * targetSize() + viewport * pixelSize();
}

glm::vec2 Camera::ScreenToViewportPoint(const glm::vec2& screen) const {
  return (screen - glm::vec2(rect.x, rect.y) * targetSize()) / pixelSize();
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec3 vp = WorldToViewportPoint(world);
  return {ViewportToScreenPoint(glm::vec2(vp)), vp.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  return ViewportToWorldPoint({ScreenToViewportPoint(glm::vec2(screen)), screen.z});
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
  const glm::vec3 origin = ViewportToWorldPoint({viewport, NearOf(*this)});
  // The origin lies on the near plane, which NearOf() keeps off the camera's position, so the
  // difference has a length to normalise.
  return {origin, glm::normalize(origin - transform()->position())};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

FrustumPlanes Camera::CalculateFrustumPlanes() const { return PlanesFromMatrix(projectionMatrix() * worldToCameraMatrix()); }

}  // namespace engine
