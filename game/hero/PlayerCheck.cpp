/*
 * Puts the probe's node on a point and pulls it to the standing spot of nearby surfaces with four
 * short rays: up, down, right, then left. Each ray starts from where the earlier snaps left the
 * node, so near a corner the height settles first and the sideways snap follows from there. The
 * last surface met stays in currentTarget, which SetPositionPlayerOnWall reads later, so a probe
 * has to come first.
 */
#include "game/hero/PlayerCheck.h"

#include "engine/content/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/Config.h"
#include "game/hero/ReferenceENV.h"

LUMORA_COMPONENT(Lumora::PlayerCheck, PlayerCheck) {
  t.Field("ChangeZ", &Lumora::PlayerCheck::ChangeZ);
  t.Field("currentTarget", &Lumora::PlayerCheck::currentTarget);
}

namespace Lumora {

namespace {

constexpr float kPlaneDepth = -6.9f;
constexpr float kWallOffset = 0.47f;

/// The surface with `tag` that a short ray on "Default" meets, or null.
engine::GameObject* Probe(const glm::vec3& origin, const glm::vec3& direction, float length, std::string_view tag) {
  engine::RaycastHit hit;
  // Only the one hit returned is tested, so a surface with another tag in the way gives null.
  if (!engine::Physics::Raycast(origin, direction, hit, length, engine::LayerMask::GetMask({"Default"})))
    return nullptr;
  engine::GameObject* object = hit.collider->gameObject();
  return object->CompareTag(tag) ? object : nullptr;
}

const ReferenceENV* EnvOf(const engine::GameObject* surface) {
  return surface ? surface->GetComponent<ReferenceENV>() : nullptr;
}

}  // namespace

void PlayerCheck::OnCheckLimit(const glm::vec3& point) {
  // Only the probe moves between its rays, and it has no collider: the world syncs for the
  // first ray only.
  engine::PhysicsQueryBatch still;
  engine::Transform* probe = gameObject()->transform();
  probe->SetPosition(point);
  auto moveTo = [probe](int axis, float value) {
    glm::vec3 p = probe->position();
    p[axis] = value;
    probe->SetPosition(p);
  };
  // Starting 0.3 below lets a point lying on the ceiling face still meet it; the reach above the
  // point is 1.5 - 0.3 = 1.2. The other rays back off by 0.3 too: 0.8 for ground, 0.47 for walls.
  if (engine::GameObject* ceiling = Probe(probe->position() + glm::vec3(0, -0.3f, 0), {0, 1, 0}, 1.5f, "Celing")) {
    // Recorded even when the surface has no ReferenceENV; the probe then stays where it is.
    currentTarget = ceiling;
    if (const ReferenceENV* env = EnvOf(ceiling)) moveTo(1, env->Line().y + CONFIG::POS_CELING);
  }
  if (engine::GameObject* ground = Probe(probe->position() + glm::vec3(0, 0.3f, 0), {0, -1, 0}, 1.1f, "Ground")) {
    currentTarget = ground;
    if (const ReferenceENV* env = EnvOf(ground)) moveTo(1, env->Line().y + CONFIG::POS_GROUND);
  }
  if (engine::GameObject* wall = Probe(probe->position() + glm::vec3(-0.3f, 0, 0), {1, 0, 0}, 0.77f, "Wall")) {
    currentTarget = wall;
    const ReferenceENV* env = EnvOf(wall);
    if (env && env->envType == ENV_TYPE::WALL_RIGHT) moveTo(0, env->Line().x + CONFIG::POS_WALL);
  }
  if (engine::GameObject* wall = Probe(probe->position() + glm::vec3(0.3f, 0, 0), {-1, 0, 0}, 0.77f, "Wall")) {
    currentTarget = wall;
    const ReferenceENV* env = EnvOf(wall);
    if (env && env->envType == ENV_TYPE::WALL_LEFT) moveTo(0, env->Line().x - CONFIG::POS_WALL);
  }
  if (ChangeZ) {
    glm::vec3 local = probe->localPosition();
    local.z = kPlaneDepth;
    probe->SetLocalPosition(local);
  }
}

void PlayerCheck::SetPositionPlayerOnWall(engine::Transform& player) const {
  const engine::GameObject* wall = currentTarget.Get();
  if (!wall || !wall->CompareTag("Wall")) return;
  const ReferenceENV* env = EnvOf(wall);
  if (!env) return;
  glm::vec3 p = player.position();
  // The offset points into the room: right of a left wall, left of a right one.
  if (env->envType == ENV_TYPE::WALL_LEFT)
    p.x = env->Line().x + kWallOffset;
  else if (env->envType == ENV_TYPE::WALL_RIGHT)
    p.x = env->Line().x - kWallOffset;
  else
    return;
  player.SetPosition(p);
}

}  // namespace Lumora
