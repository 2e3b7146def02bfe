// Instantiate: a deep copy of an object tree — name, tag, layer, active flags, transforms and
// every registered component with all its fields (through the type registry, Reflect.h).
//
//   auto blood = Resources::LoadPrefab("Prefabs/FxBlood");
//   if (blood) GameObject* fx = Instantiate(*blood, enemy->transform());
//
// References between objects of the copied tree point at the matching copies; references to
// anything outside it stay as they are. The copy is active when the original's own flag is
// (also when the original is a template kept under an inactive holder), and its Awake and
// OnEnable run once the whole copy is wired. Components of unregistered types are not copied
// (one error is logged per copy).
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class GameObject;
class Transform;

/// Without a parent the copy is a root of the active scene at the original's world pose. With
/// one, it keeps the original's local position, rotation and scale below `parent`, or its world
/// pose when `worldPositionStays`.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
/// A root copy at a world position and rotation (scale as the original's).
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation);

}  // namespace engine
