// The hero's enumerations, shared by his controller, his animation, the PvP rival and the
// Christmas hero; ENV_TYPE is the kind of a level surface that a ReferenceENV tags.
#pragma once

namespace Lumora {

/// The kind of a level surface (carried by ReferenceENV).
enum class ENV_TYPE { GROUND = 0, CELING = 1, WALL_LEFT = 2, WALL_RIGHT = 3 };

}  // namespace Lumora

namespace Lumora::Controller {

/// Resting or walking along a surface; aiming from a surface; flying along a web; aiming in mid-air.
enum class ACTION_STATE { IDLE = 1, SEE = 2, FLY = 3, SEE_AIR = 4 };
/// Where the hero rests or will rest; AIR while flying or falling; TURN_BACK while knocked back.
enum class IDLE_STATE { GROUND = 1, WALL = 2, CELING = 3, AIR = 4, TURN_BACK = 5 };
/// The class of the aim angle (ClassifyAim).
enum class ROTATE_STATE { HORIZONTAL = 1, DIAGOL = 2, TOP = 3, DOWN = 4 };
/// The shape of the hero's capsule while he strikes.
enum class COLLIDER_TYPE { NORMAL = 0, ATTACK_1 = 1, ATTACK_2 = 2, ATTACK_3 = 3 };
/// The surface-walk animation: along the ground, along the ceiling, up a wall, down a wall.
enum class DIRECTION { HORIZONTAL_BOTTOM = 0, HORIZONTAL_TOP = 1, UP = 2, DOWN = 3 };
/// Which of the model's two web lines is used.
enum class Direction { LEFT = 0, RIGHT = 1 };

/// The aim class of an angle in degrees [0, 360) measured from straight up, counter-clockwise;
/// a boundary belongs to the class further out (10 is DIAGOL, 120 is DOWN).
ROTATE_STATE ClassifyAim(float zRotate);

}  // namespace Lumora::Controller
