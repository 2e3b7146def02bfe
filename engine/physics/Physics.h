// Physics: Lumora's rigid-body physics on Bullet. Game code sees only these headers; Bullet
// stays inside engine/physics.
//
//   Physics::LoadLayers("physics");                        // content/physics.json, once at boot
//   GameObject* crate = GameObject::Create("Crate");
//   crate->SetLayer(Physics::NameToLayer("Box"));
//   crate->AddComponent<BoxCollider>()->size = {1, 1, 1};
//   auto* body = crate->AddComponent<Rigidbody>();
//   body->constraints = RigidbodyConstraints::FREEZE_POSITION_Z |   // keep to the play plane
//                       RigidbodyConstraints::FREEZE_ROTATION_X | RigidbodyConstraints::FREEZE_ROTATION_Y;
//   body->AddForce({0, 5, 0}, ForceMode::IMPULSE);
//
//   RaycastHit hit;
//   if (Physics::Raycast(origin, {1, 0, 0}, hit, 20.0f, LayerMask::GetMask({"Enemy", "Box"})))
//     hit.collider->gameObject()->...;
//
// The world (PhysicsWorld, a runtime subsystem) steps once per fixed step, after every
// FixedUpdate, by exactly fixedDeltaTime. Contacts are then compared with the previous step
// and reported as OnCollisionEnter/Stay/Exit and OnTriggerEnter/Stay/Exit (see PhysicsWorld.h
// for who receives them). Units: metres, seconds, kilograms, radians per second.
//
// Layers (content/physics.json, stable numbers the game's data relies on):
//   0 Default  1 TransparentFX  2 Ignore Raycast  3 ItemTouch  4 Player  5 UI  6 PlayerMove
//   7 PlayerBack  8 Enemy  9 EnemyDie  10 EnemyAttack  11 EnemyCollider  12 Boss  13 Box
//   14 Target  15 Weight  16 WeightFail  17 Wood  18 Ragdoll; 19..31 free.
// Every layer collides with every other one except the pairs the file lists under "ignore".
#pragma once

#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Result.h"

namespace engine {

class Collider;
class Rigidbody;
class PhysicsWorld;
class Transform;

/// Whether a query reports trigger colliders.
enum class QueryTriggers { IGNORE, COLLIDE };

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};   // world space
  glm::vec3 normal{0.0f};  // unit, the surface normal at the hit
  float distance = 0.0f;   // metres from the ray's origin
  /// The body the hit collider belongs to, or null for a static collider.
  Rigidbody* rigidbody() const;
  /// The body's transform, or the collider's when it is static.
  Transform* transform() const;
};

/// Bit masks of layers, built from names.
class LayerMask {
 public:
  /// Unknown names are left out (with a warning in the log).
  static int GetMask(std::initializer_list<std::string_view> layerNames);
  static int GetMask(const std::vector<std::string>& layerNames);
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
};

class Physics {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr int ALL_LAYERS = -1;
  static constexpr int IGNORE_RAYCAST_LAYER = 2;
  /// Every layer but "Ignore Raycast": what a ray tests unless told otherwise.
  static constexpr int DEFAULT_RAYCAST_LAYERS = ~(1 << IGNORE_RAYCAST_LAYER);
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  // ---- layers and the collision matrix (process-wide, like the game's project settings) ---
  /// The layer with this name, or -1.
  static int NameToLayer(std::string_view name);
  /// The name of a layer, "" for an unnamed or invalid one.
  static const std::string& LayerToName(int layer);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  /// Bit i is set when `layer` collides with layer i.
  static int GetLayerCollisionMask(int layer);
  /// Replaces the layer names and the matrix with those of a content file ("physics" for
  /// content/physics.json). On failure nothing changes and the error names the file and field.
  /// Returns how many layers have names.
  static Result<int> LoadLayers(std::string_view assetPath);
  /// Back to the built-in state: Default, TransparentFX and Ignore Raycast named, every layer
  /// colliding with every other one, the default gravity. For tests and tools.
  static void ResetLayers();

  /// m/s², world space; (0, -9.81, 0) unless changed. Applies from the next step.
  static void SetGravity(const glm::vec3& gravity);
  static glm::vec3 gravity();

  // ---- queries on the running world (they see this frame's transform changes) ------------
  /// The nearest collider along the ray within maxDistance. `direction` need not be unit.
  /// A collider whose shape holds the origin is not reported.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = INFINITE_DISTANCE, int layerMask = DEFAULT_RAYCAST_LAYERS,
                      QueryTriggers triggers = QueryTriggers::IGNORE);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = INFINITE_DISTANCE,
                      int layerMask = DEFAULT_RAYCAST_LAYERS, QueryTriggers triggers = QueryTriggers::IGNORE);
  /// Every collider along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = INFINITE_DISTANCE,
                                            int layerMask = DEFAULT_RAYCAST_LAYERS,
                                            QueryTriggers triggers = QueryTriggers::IGNORE);
  /// Colliders touching or inside the sphere, nearest first.
  static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, int layerMask = ALL_LAYERS,
                                              QueryTriggers triggers = QueryTriggers::IGNORE);
};

/// A scope in which the running world's queries trust that nothing in the scene moves or
/// changes: the first query syncs the world with the scene, the others skip that. For code that
/// only looks, such as a planner casting hundreds of rays over a still scene; a physics step or
/// a collider or body coming or going ends the trust, changes to transforms or layers do not.
///
///   { PhysicsQueryBatch batch;  for (...) Physics::Raycast(...); }
class PhysicsQueryBatch {
 public:
  PhysicsQueryBatch();
  ~PhysicsQueryBatch();
  PhysicsQueryBatch(const PhysicsQueryBatch&) = delete;
  PhysicsQueryBatch& operator=(const PhysicsQueryBatch&) = delete;

 private:
  PhysicsWorld* world_;
};

}  // namespace engine
