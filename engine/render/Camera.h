// Camera: a perspective view of the scene. It looks along its transform's forward (+z) with
// +y up and +x to the right of the picture; position and rotation come from the transform
// (scale is ignored).
//
//   Camera* cam = Camera::main();                              // tagged "MainCamera"
//   glm::vec3 s = cam->WorldToScreenPoint(enemy->position());  // pixels, bottom-left origin
//   Ray ray = cam->ScreenPointToRay(Input::PointerPosition());
//
// Screen space is pixels of the target (the screen, or targetTexture when set) with the
// origin at the bottom-left corner and y up; z is the distance in front of the camera along
// its forward axis (metres, negative behind it). Viewport space is 0..1 across the camera's
// own rect. Matrices follow OpenGL: the view looks down -z and clip depth runs -1..1.
#pragma once

#include <cstdint>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Geometry.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags : uint8_t {
  SKYBOX,       // the sky; our renderer has none yet and clears to backgroundColor
  SOLID_COLOR,  // backgroundColor and depth
  DEPTH,        // depth only: draws over the cameras before it
  NOTHING,
};

class Camera final : public Component {
 public:
  /// The first active, enabled camera whose object is tagged "MainCamera", or nullptr.
  static Camera* main();

  float fieldOfView = 60.0f;    // vertical, degrees
  float nearClipPlane = 0.3f;   // metres
  float farClipPlane = 1000.0f; // metres
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};  // linear RGBA
  CameraClearFlags clearFlags = CameraClearFlags::SOLID_COLOR;
  float depth = 0.0f;               // draw order: lower first
  uint32_t cullingMask = ~0u;       // bit n: draw objects on layer n
  ViewportRect rect;                // where on the target it draws
  SharedRenderTexture targetTexture;  // null: the screen

  /// Width / height: the set value, else the pixel rect's.
  float aspect() const;
  void SetAspect(float aspect);
  /// Back to following the pixel rect.
  void ResetAspect() { aspectOverride_ = 0.0f; }

  /// Size of the target in pixels (the screen, or the texture), and of the camera's part of it.
  glm::vec2 targetSize() const;
  glm::vec2 pixelSize() const;

  glm::mat4 projectionMatrix() const;
  /// World to view: the camera at the origin looking down -z.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 cameraToWorldMatrix() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  /// `screen.z` is the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec2 ViewportToScreenPoint(const glm::vec2& viewport) const;
  glm::vec2 ScreenToViewportPoint(const glm::vec2& screen) const;
  /// From the near plane at that pixel, away from the camera.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ViewportPointToRay(const glm::vec2& viewport) const;

  /// Left, right, bottom, top, near, far in world space; normals point inwards.
  FrustumPlanes CalculateFrustumPlanes() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float aspectOverride_ = 0.0f;  // 0: follow the pixel rect
};

}  // namespace engine
