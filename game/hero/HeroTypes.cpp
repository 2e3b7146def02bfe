/*
 * Registers the hero's enumerations with the reflection system under text names and sorts an aim
 * angle into one of four classes. The registrations run as static initialisers, so no function
 * here has to be called for them.
 */
#include "game/hero/HeroTypes.h"

#include "engine/content/Reflect.h"

namespace Lumora::Controller {

namespace {
// The constant exists to make the call run during static initialisation. Names and values are
// paired by hand, so a new enumerator needs its own entry here.
[[maybe_unused]] const bool kEnvType =
    engine::RegisterEnum<Lumora::ENV_TYPE>("ENV_TYPE", {{"GROUND", ENV_TYPE::GROUND},
                                                        {"CELING", ENV_TYPE::CELING},
                                                        {"WALL_LEFT", ENV_TYPE::WALL_LEFT},
                                                        {"WALL_RIGHT", ENV_TYPE::WALL_RIGHT}});
[[maybe_unused]] const bool kActionState =
    engine::RegisterEnum<ACTION_STATE>("ACTION_STATE", {{"IDLE", ACTION_STATE::IDLE},
                                                        {"SEE", ACTION_STATE::SEE},
                                                        {"FLY", ACTION_STATE::FLY},
                                                        {"SEE_AIR", ACTION_STATE::SEE_AIR}});
[[maybe_unused]] const bool kIdleState =
    engine::RegisterEnum<IDLE_STATE>("IDLE_STATE", {{"GROUND", IDLE_STATE::GROUND},
                                                    {"WALL", IDLE_STATE::WALL},
                                                    {"CELING", IDLE_STATE::CELING},
                                                    {"AIR", IDLE_STATE::AIR},
                                                    {"TURN_BACK", IDLE_STATE::TURN_BACK}});
[[maybe_unused]] const bool kRotateState =
    engine::RegisterEnum<ROTATE_STATE>("ROTATE_STATE", {{"HORIZONTAL", ROTATE_STATE::HORIZONTAL},
                                                        {"DIAGOL", ROTATE_STATE::DIAGOL},
                                                        {"TOP", ROTATE_STATE::TOP},
                                                        {"DOWN", ROTATE_STATE::DOWN}});
[[maybe_unused]] const bool kColliderType =
    engine::RegisterEnum<COLLIDER_TYPE>("COLLIDER_TYPE", {{"NORMAL", COLLIDER_TYPE::NORMAL},
                                                          {"ATTACK_1", COLLIDER_TYPE::ATTACK_1},
                                                          {"ATTACK_2", COLLIDER_TYPE::ATTACK_2},
                                                          {"ATTACK_3", COLLIDER_TYPE::ATTACK_3}});
[[maybe_unused]] const bool kDirection =
    engine::RegisterEnum<DIRECTION>("DIRECTION", {{"HORIZONTAL_BOTTOM", DIRECTION::HORIZONTAL_BOTTOM},
                                                  {"HORIZONTAL_TOP", DIRECTION::HORIZONTAL_TOP},
                                                  {"UP", DIRECTION::UP},
                                                  {"DOWN", DIRECTION::DOWN}});
// This type differs from DIRECTION above only in letter case, and each is registered under its own
// spelling.
[[maybe_unused]] const bool kLineSide =
    engine::RegisterEnum<Direction>("Direction", {{"LEFT", Direction::LEFT}, {"RIGHT", Direction::RIGHT}});
}  // namespace

// The classes mirror each other around straight up: 30 and 330 are both DIAGOL. The tests go from
// the narrowest band to the widest and rely on that order, since 5 would pass all three. The angle
// must already lie in [0, 360): -90 would come out as TOP, while its equal 270 is HORIZONTAL.
ROTATE_STATE ClassifyAim(float zRotate) {
  if (zRotate < 10.0f || zRotate > 350.0f) return ROTATE_STATE::TOP;
  if (zRotate < 50.0f || zRotate > 310.0f) return ROTATE_STATE::DIAGOL;
  if (zRotate < 120.0f || zRotate > 240.0f) return ROTATE_STATE::HORIZONTAL;
  // What remains is 120 to 240, both ends included.
  return ROTATE_STATE::DOWN;
}

}  // namespace Lumora::Controller
