/*
 * Keeps each transform's local pose and derives its world matrix, rotation and change stamp
 * lazily. Setters write local values and end in MarkDirty(), which stamps this transform and flags
 * the caches below it as stale; the Refresh methods later rebuild a cache from the parent's.
 * World-space setters convert their input through the parent and then use the local setters, so
 * only local values are authoritative. Reparenting edits the links and must both invalidate the
 * caches and note the structure change, using counters shared by every transform without locking.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

namespace engine {
namespace {

/// Stamps of transform changes, shared by all transforms (the game runs its scenes on one
/// thread). Starts above the stamp of a new transform.
uint64_t gLastStamp = 1;
/// The same for structureVersion().
uint64_t gLastStructure = 1;

// Maps an angle into [0, 360): fmod keeps the sign, so -90 becomes 270, and 725 becomes 5. Values
// within about 1e-4 of a full turn snap to 0, so rounding noise around zero doesn't read back as
// 359.9999.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  if (d >= 360.0f - 1e-4f) d = 0.0f;
  return d;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Applied to a vector, this turns about z first, then x, then y. QuatToEuler() extracts in the
  // same YXZ order; change both together or angles will not survive a round trip.
  return glm::normalize(qy * qx * qz);
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Transform::~Transform() {
  // Children are destroyed by their GameObjects; here only the links are cut. Their world
  // versions stay as they were: each keeps the latest stamp it had from above.
  for (Transform* c : children_) c->stamp_ = c->WorldStamp();
  // The children's stamps must already be taken here, because WorldStamp() climbs through the
  // parent links that are cut from this point on.
  DetachFromParent();
  for (Transform* c : children_) {
    c->parent_ = nullptr;
    c->ForgetRotation();
  }
}

// Gives this transform and all its ancestors one fresh number, so comparing the version at a root
// reveals a change anywhere below it.
void Transform::NoteStructureChange() {
  const uint64_t version = ++gLastStructure;
  for (Transform* t = this; t; t = t->parent_) t->structureVersion_ = version;
}

void Transform::ForgetRotation() {
  rotationStale_ = true;
  for (Transform* c : children_) c->ForgetRotation();
}

void Transform::MarkDirty() {
  stamp_ = ++gLastStamp;
  Invalidate();
}

// The early return relies on a rule: a refresh pulls the same value from the parent first, so a
// fresh child never sits under a fully stale parent. Reading even one cached value clears its
// flag, and the next change walks down again.
void Transform::Invalidate() {
  // Everything below a fully stale transform is fully stale already.
  if (dirty_ && rotationStale_ && versionStale_) return;
  dirty_ = true;
  rotationStale_ = true;
  versionStale_ = true;
  for (Transform* c : children_) c->Invalidate();
}

void Transform::RefreshStamp() const {
  // A change above counts as a change here: with an own stamp of 5 and a parent at 7, the result
  // is 7. That is why MarkDirty() need not restamp descendants.
  worldStamp_ = parent_ ? std::max(stamp_, parent_->WorldStamp()) : stamp_;
  versionStale_ = false;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Kept at unit length because LocalMatrix() and RefreshRotation() use it without normalizing
  // again.
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

namespace {

/// translate(p) * rotate(q) * scale(s), built directly: the products with the identity parts
/// of those matrices only add zeros.
glm::mat4 LocalMatrix(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  const glm::mat3 r = glm::mat3_cast(q);
  return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
                   glm::vec4(p, 1.0f));
}

/// parent * local for two affine matrices (last row 0 0 0 1): the full product's last row and
/// its terms with those zeros add nothing.
glm::mat4 AffineProduct(const glm::mat4& parent, const glm::mat4& local) {
  glm::mat4 out;
  for (int c = 0; c < 4; ++c) {
    const glm::vec4& l = local[c];
    glm::vec3 v = glm::vec3(parent[0]) * l.x + glm::vec3(parent[1]) * l.y + glm::vec3(parent[2]) * l.z;
    // Only the last column is a point, so only it picks up the parent's translation; the other
    // three are axes.
    if (c == 3) v += glm::vec3(parent[3]);
    out[c] = glm::vec4(v, c == 3 ? 1.0f : 0.0f);
  }
  return out;
}

}  // namespace

void Transform::RefreshWorld() const {
  const glm::mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
  world_ = parent_ ? AffineProduct(parent_->localToWorldMatrix(), local) : local;
  dirty_ = false;
  inverseStale_ = true;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  // Kept with the world matrix it inverts: setting children's world poses asks for it often.
  const glm::mat4& world = localToWorldMatrix();
  // Tested only after the world matrix was fetched, since RefreshWorld() raises this flag; testing
  // earlier could return the inverse of an outdated matrix.
  if (inverseStale_) {
    inverse_ = glm::inverse(world);
    inverseStale_ = false;
  }
  return inverse_;
}

void Transform::SetPosition(const glm::vec3& p) {
  // With an unrotated parent at x = 10 and scale 2, world x = 14 is stored as local x = 2.
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

const glm::quat& Transform::RefreshRotation() const {
  rotation_ = parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
  rotationStale_ = false;
  return rotation_;
}

void Transform::SetRotation(const glm::quat& q) {
  // Solves parent * local = q for local.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

glm::vec3 Transform::lossyScale() const {
  // Multiplies scales per axis up the chain, uncached and ignoring rotation, so under a rotated,
  // unevenly scaled parent it only approximates the matrix's real scale.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
  return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  // w = 0 drops the translation but keeps scale, unlike TransformDirection(), which only rotates.
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

// Multiplying on the right turns about the transform's own axes.
void Transform::Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation_ * EulerToQuat(degrees)); }

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldTarget - position();
  // A target closer than about 1e-6 gives no usable direction to normalize, so the rotation stays
  // as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  // quatLookAtLH makes +z point along dir.
  SetRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

// Touches neither stamps nor caches; callers must do that themselves.
void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
  glm::vec3 worldPos{}, worldScale{};
  glm::quat worldRot{};
  // The world pose has to be read before the links change, as it is computed through the old
  // parent.
  if (worldPositionStays) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  // Ancestors on the old side are reachable only until the detach; the call near the end covers
  // the new side.
  if (parent_) parent_->NoteStructureChange();
  DetachFromParent();
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  if (worldPositionStays) {
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * worldRot);
      const glm::vec3 ps = newParent->lossyScale();
      // World scale 6 under a parent scale of 2 gives 3; a zero parent axis gives 0 instead of
      // dividing by zero.
      localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                     ps.z != 0 ? worldScale.z / ps.z : 0};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  MarkDirty();
  NoteStructureChange();
  gameObject()->OnParentChanged();
}

// Each path part matches direct children only, and the first in sibling order wins without
// backtracking. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_)
      if (c->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    current = next;
    // Without this break, npos + 1 would wrap to 0, remove nothing and search for the same part
    // again.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::find(s.begin(), s.end(), this));
  // The index refers to the list after removal, and is clamped to its end: moving A to 1 in A, B,
  // C gives B, A, C. SetAsLastSibling() relies on the clamp, passing 3 where 2 is the last place.
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(parent_->children_.size());
}

}  // namespace engine
