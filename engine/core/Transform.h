// Transform: position, rotation and scale of a GameObject, relative to its parent.
//
// World matrices are cached and recomputed on demand; any change marks the subtree dirty.
// Units: metres for positions, degrees for Euler angles. Euler angles compose as in most
// game editors: roll about z first, then pitch about x, then yaw about y (q = y * x * z).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  // Local space.
  const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  /// Degrees, each in [0, 360).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  // World space.
  glm::vec3 position() const { return glm::vec3(localToWorldMatrix()[3]); }
  void SetPosition(const glm::vec3& p);
  glm::quat rotation() const { return rotationStale_ ? RefreshRotation() : rotation_; }
  void SetRotation(const glm::quat& q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  /// World scale, ignoring any skew from rotated non-uniform parents.
  glm::vec3 lossyScale() const;

  // Inline while the cache holds: most asks come between changes.
  const glm::mat4& localToWorldMatrix() const {
    if (dirty_) RefreshWorld();
    return world_;
  }
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  /// Rotation only (length kept).
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  /// Rotation and scale.
  glm::vec3 TransformVector(const glm::vec3& v) const;

  glm::vec3 forward() const;  // +z
  glm::vec3 right() const;    // +x
  glm::vec3 up() const;       // +y

  void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
  /// Rotates by Euler degrees in local space.
  void Rotate(const glm::vec3& degrees);
  void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = {0, 1, 0});

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// With worldPositionStays the world pose is kept, else the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return children_.at(index); }
  /// A direct child by name, or a path "a/b/c" through the children.
  Transform* Find(std::string_view nameOrPath) const;
  Transform* root();
  bool IsChildOf(const Transform* ancestor) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  /// Bumped whenever this transform's world matrix may have changed (for caches such as
  /// physics bodies that follow it).
  uint32_t worldVersion() const { return static_cast<uint32_t>(WorldStamp()); }
  /// Grows whenever the hierarchy under this transform (itself included) changes shape: an
  /// object parented in or out, a component added or removed. For caches of what lies below.
  uint64_t structureVersion() const { return structureVersion_; }
  /// Gives this transform and those above it a new structureVersion (called where components
  /// are added and removed).
  void NoteStructureChange();

 private:
  friend class GameObject;
  /// This transform changed: new stamp, and the caches of its subtree go stale.
  void MarkDirty();
  void Invalidate();
  void DetachFromParent();
  void ForgetRotation();
  /// The latest stamp on the way up to the root: grows whenever this transform or one above
  /// it changes (stamps come from one counter, so a change above always brings a larger one).
  uint64_t WorldStamp() const {
    if (versionStale_) RefreshStamp();
    return worldStamp_;
  }
  void RefreshStamp() const;
  void RefreshWorld() const;
  const glm::quat& RefreshRotation() const;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  // The caches below are refreshed from the root down and go stale for whole subtrees, so a
  // stale transform has only stale ones below it: marking a subtree stops where it finds one.
  mutable glm::mat4 world_{1.0f};
  mutable bool dirty_ = true;
  mutable glm::mat4 inverse_{1.0f};  // of world_, while !inverseStale_
  mutable bool inverseStale_ = true;
  uint64_t stamp_ = 1;  // when this transform itself last changed (local values or parent)
  mutable uint64_t worldStamp_ = 1;
  mutable bool versionStale_ = true;
  uint64_t structureVersion_ = 1;
  // The world rotation, kept until this transform or one above it changes.
  mutable glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool rotationStale_ = true;
};

/// Euler helpers (degrees) with the composition described above.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);

}  // namespace engine
