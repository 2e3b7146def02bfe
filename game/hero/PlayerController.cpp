#include "game/hero/PlayerController.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/core/Data.h"
#include "game/core/GameData.h"
#include "game/core/LevelFoe.h"
#include "game/hero/ListenInput.h"

LUMORA_COMPONENT(Lumora::Controller::PlayerController, PlayerController) {
  using Lumora::Controller::PlayerController;
  t.Field("trail", &PlayerController::trail);
  t.Field("checkPoint", &PlayerController::checkPoint);
  t.Field("playerCheck", &PlayerController::playerCheck);
  t.Field("lbName", &PlayerController::lbName);
  t.Field("imgHp", &PlayerController::imgHp);
  t.Field("isBot", &PlayerController::isBot);
  t.Field("isSlowMove", &PlayerController::isSlowMove);
  t.Field("isChangeLayer", &PlayerController::isChangeLayer);
  t.Field("hitTrans", &PlayerController::hitTrans);
  t.Field("noBomAttack", &PlayerController::noBomAttack);
  t.Field("hp", &PlayerController::hp);
  t.Handler("StartGame", &PlayerController::StartGame);
  t.Handler("HideName", &PlayerController::HideName);
  t.Handler("OnChangeRotTut3", &PlayerController::OnChangeRotTut3);
}

namespace Lumora::Controller {

namespace {

constexpr float kTinySquared = 1e-10f;
/// Pixels the aim origin sits behind the hero at touch-down, so an unmoved finger aims ahead.
constexpr float kAimOriginShift = 30.0f;
/// A release closer than this (pixels) to the touch-down point may be a tap.
constexpr float kTapDistance = 5.0f;

engine::GameObject* HitObject(const engine::RaycastHit& hit) { return hit.collider->gameObject(); }

bool IsSurface(const engine::GameObject* o) {
  return o->CompareTag("Wall") || o->CompareTag("Celing") || o->CompareTag("Ground");
}

/// One ray's answer: whether it met something, and what.
struct RayAnswer {
  bool found = false;
  engine::RaycastHit hit;
};

void Cast(const glm::vec3& origin, const glm::vec3& direction, int layerMask, RayAnswer& out) {
  out.found = engine::Physics::Raycast(origin, direction, out.hit, engine::Physics::INFINITE_DISTANCE, layerMask);
}

/// Whether the answer of a ray on a wider mask is also the answer of the same ray (origin,
/// direction, length) on `narrower`, a subset of that mask. A ray that met nothing on more
/// layers meets nothing on fewer; and the nearest hit among more layers, when it lies on one of
/// `narrower`'s, is the nearest among fewer too: the narrower ray's candidates are some of the
/// wider one's, each hit where it was, and of equal hits the same one comes first.
bool Narrows(const RayAnswer& wider, int narrower) {
  return !wider.found || ((narrower >> HitObject(wider.hit)->layer()) & 1) != 0;
}

}  // namespace

void PlayerController::Awake() {
  if (!isBot) instance_ = this;
}

void PlayerController::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

float PlayerController::Facing() const { return gameObject()->transform()->localScale().z < 0.0f ? -1.0f : 1.0f; }

glm::vec3 PlayerController::TouchPosition() {
  const glm::vec2 p = engine::Input::PointerPosition();
  return {p.x, p.y, 0.0f};
}

void PlayerController::Start() {
  engine::Transform* node = gameObject()->transform();
  cachePos = node->position();
  cacheIdle = IDLE_STATE::GROUND;
  ReloadCharacterVer2(Data::GetSkinPlayer());
  node->SetLocalEulerAngles({0.0f, -90.0f, 0.0f});
  if (!isBot) {
    ListenInput* input = ListenInput::Instance();
    engine::Ref<PlayerController> self(this);
    input->actionInputDown.push_back([self] {
      if (PlayerController* hero = self.Get()) hero->OnInputDown();
    });
    input->actionInputUp.push_back([self] {
      if (PlayerController* hero = self.Get()) hero->OnInputUp();
    });
  }
}

void PlayerController::ReloadCharacterVer2(int32_t newSkinId) {
  engine::Transform* node = gameObject()->transform();
  if (static_cast<int32_t>(node->childCount()) > numbObjectInPlayer) {
    for (engine::Transform* child : node->children()) {
      if (child->gameObject()->name().find("Player") != std::string::npos) {
        engine::Destroy(child->gameObject());
        break;
      }
    }
  }
  const std::string path = "Player/Player_" + std::to_string(newSkinId);
  auto model = engine::Resources::Exists(path) ? engine::Resources::LoadPrefab(path)
                                               : engine::Result<engine::GameObject*>::Failure("no such file");
  if (model) {
    engine::GameObject* copy = engine::Instantiate(*model, node);
    copy->transform()->SetLocalPosition({0, 0, 0});
    copy->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    copy->transform()->SetLocalScale({1, 1, 1});
    skinId = newSkinId;
    StartRoutine(SetUpModel(copy));
  } else {
    // Without a model the hero has no animation controller and ignores every touch.
    engine::Log::Warning("PlayerController: no model " + path + " (" + model.error() + "); the hero ignores input");
  }
  rig = gameObject()->GetComponent<engine::Rigidbody>();
  colliders.clear();
  for (engine::CapsuleCollider* c : gameObject()->GetComponents<engine::CapsuleCollider>()) colliders.emplace_back(c);
  if (engine::Rigidbody* body = rig.Get()) {
    body->isKinematic = false;
    // The hero keeps to the play plane and upright whatever pushes him.
    body->constraints = body->constraints | engine::RigidbodyConstraints::FREEZE_POSITION_Z |
                        engine::RigidbodyConstraints::FREEZE_ROTATION;
  }
  if (isChangeLayer) gameObject()->SetLayer(engine::Physics::NameToLayer("Player"));
  isMove = false;
  if (engine::GameObject* t = trail.Get()) t->SetActive(true);
  ResetAttribute();
}

engine::Routine PlayerController::SetUpModel(engine::GameObject* model) {
  engine::Transform* t = model->transform();
  t->SetAsFirstSibling();
  t->SetLocalPosition({0.0f, -0.772f, 0.0f});
  t->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  t->SetLocalScale(t->localScale() * 1.15f);
  animController = model->GetComponent<PlayerAnimationConrtoller>();
  if (PlayerAnimationConrtoller* anim = animController.Get()) {
    anim->Init();
    engine::Ref<PlayerController> self(this);
    anim->OnRopeGoEnd = [self] {
      if (PlayerController* hero = self.Get()) hero->OnRopeGoEnd();
    };
  } else
    engine::Log::Warning("PlayerController: the model " + model->name() + " has no PlayerAnimationConrtoller");
  OnCreateModel(skinId);
  co_await engine::Wait(0.05f);
}

void PlayerController::ResetAttribute() {
  actionState = ACTION_STATE::IDLE;
  idleState = IDLE_STATE::GROUND;
  isShield = isPull = isInputDown = isWin = isAttack = isFail = isShowPerform = checkSpecial = false;
  isGameOver = false;
  countTimeSlowmotion = 0.0f;
  isRotPlayer = checkCollision = canControl = true;
}

void PlayerController::OnInputDown() {
  PlayerAnimationConrtoller* anim = animController.Get();
  if (!anim || isGameOver || isWin || !isStart || isPull) return;
  StopRoutine(performCoroutine);
  StopRoutine(quickAnimCoroutine);
  countTimeHover = 0.0f;
  isInputDown = true;
  anim->OffRope();
  anim->OffActionRope();
  StopMoveTweens();
  if (actionState == ACTION_STATE::FLY || actionState == ACTION_STATE::SEE_AIR) {
    if (engine::Rigidbody* body = rig.Get()) {
      body->useGravity = true;
      const glm::vec3 v = body->velocity();
      if (glm::dot(v, v) < kTinySquared) body->SetVelocity(direction * GameData::MoveSpeed());
    }
    SetTimeScale(GameData::SlowingFactor());
    countTimeSlowmotion = GameData::TimeSlowmotionWhenFly();
    anim->PlayAnimSee(4);
    actionState = ACTION_STATE::SEE_AIR;
  } else {
    anim->PlayAnimSee(static_cast<int>(idleState));
    actionState = ACTION_STATE::SEE;
  }
  anim->ActiveArrow(true);
  if (!isBot) {
    const glm::vec3 touch = TouchPosition();
    posClick = {touch.x - kAimOriginShift * Facing(), touch.y, touch.z};
    checkClick = touch;
  }
}

void PlayerController::Update() {
  if (timeScale != 1.0f) {
    countTimeCheckTimeScale += engine::Time::DeltaTime() / timeScale;
    if (countTimeCheckTimeScale >= 2.0f) {
      SetTimeScale(1.0f);
      countTimeCheckTimeScale = 0.0f;
    }
  }
  if (timeCheckStay > 0.0f) timeCheckStay -= engine::Time::DeltaTime();
  UpdateGreyFade();
  if (!animController || isGameOver || endPvp || !isStart || isWin || !canControl) return;
  if (isInputDown) {
    const float scale = engine::Time::TimeScale();
    countTimeHover += scale > 0.0f ? engine::Time::DeltaTime() / scale : engine::Time::UnscaledDeltaTime();
  } else if (isFail || idleState == IDLE_STATE::TURN_BACK) {
    if (PlayerCheck* probe = playerCheck.Get()) probe->OnCheckLimit(gameObject()->transform()->position());
  }
  UpdateMotion();
  const engine::Ref<engine::GameObject> targetBefore = targetObject;
  bool replaced = false;
  if (actionState == ACTION_STATE::SEE || actionState == ACTION_STATE::SEE_AIR) {
    if (!isInputDown) return;
    TrackAim();
    if (!SelectTarget()) return;
    replaced = targetObject.Get() != targetBefore.Get();
  }
  if (gameObject()->layer() != engine::Physics::NameToLayer("PlayerMove")) return;
  if (!checkSpecial) ScanAboutToHit();
  // Moving toward a rock or switch, the surface target stays the one the move set out for.
  if (itemTarget && !enemyTarget) targetObject = replaced ? targetBefore : engine::Ref<engine::GameObject>();
}

void PlayerController::TrackAim() {
  PlayerAnimationConrtoller* anim = animController.Get();
  if (!isBot) {
    const glm::vec3 delta = TouchPosition() - posClick;
    const glm::vec2 flat{delta.x, delta.y};
    const float length = glm::length(flat);
    vectorLookAt = length < 1e-5f ? glm::vec2(0.0f) : flat / length;
  }
  if (glm::dot(vectorLookAt, vectorLookAt) > kTinySquared) {
    // Degrees from straight up, counter-clockwise on screen: (1, 0) is 270, (-1, 0) is 90.
    float angle = glm::degrees(std::atan2(-vectorLookAt.x, vectorLookAt.y));
    angle = std::fmod(angle + 360.0f, 360.0f);
    zRotate = angle >= 360.0f ? 0.0f : angle;
  }
  if (engine::Transform* pivot = anim->Direction()) {
    // World rotation whose forward is the depth axis and whose up is the aim.
    pivot->SetRotation(glm::angleAxis(glm::radians(zRotate), glm::vec3(0, 0, 1)));
  }
  rotState = ClassifyAim(zRotate);
  anim->StartRecord(zRotate);
}

bool PlayerController::SelectTarget() {
  const glm::vec3 origin = gameObject()->transform()->position();
  const glm::vec3 aim = AimDirection();
  auto moveMarker = [this](const glm::vec3& p) {
    if (engine::Transform* marker = hitTrans.Get()) marker->SetPosition(p);
  };

  // The three rays (and the landing probe's) look at one still scene: only the marker and the
  // probe move in between, and neither has a collider. The world syncs for the first ray only
  // (Update runs inside no other batch, so that sync also brings the colliders' layers up to date).
  engine::PhysicsQueryBatch still;
  // The rays share origin and direction and their masks nest: items within attacks, surfaces
  // within items. The widest goes first, and a narrower one is cast only when the wider one's
  // answer does not settle it (see Narrows).
  RayAnswer attack;
  Cast(origin, aim, engine::LayerMask::GetMask({"Enemy", "Default", "Box", "ItemTouch"}), attack);
  RayAnswer item = attack;
  if (const int mask = engine::LayerMask::GetMask({"Default", "ItemTouch"}); !Narrows(attack, mask))
    Cast(origin, aim, mask, item);
  RayAnswer surfaceRay = item;
  if (const int mask = engine::LayerMask::GetMask({"Default"}); !Narrows(item, mask)) Cast(origin, aim, mask, surfaceRay);

  itemTarget.Reset();
  if (item.found) {
    const engine::RaycastHit& hit = item.hit;
    engine::GameObject* object = HitObject(hit);
    if (object->CompareTag("Rock") || object->CompareTag("Switch")) {
      itemTarget = object;
      hitPoint = hit.point;
      moveMarker(hit.point);
    }
  }

  if (surfaceRay.found) {
    const engine::RaycastHit& hit = surfaceRay.hit;
    engine::GameObject* surface = HitObject(hit);
    if (!IsSurface(surface)) return false;
    targetObject = surface;
    const glm::vec3 gap = hit.point - hitPoint;
    if (glm::dot(gap, gap) >= kTinySquared) {
      hitPoint = hit.point;
      if (PlayerCheck* probe = playerCheck.Get()) {
        probe->OnCheckLimit(hit.point);
        targetPoint = probe->gameObject()->transform()->position();
      }
      nextState = surface->CompareTag("Ground") ? IDLE_STATE::GROUND
                  : surface->CompareTag("Wall") ? IDLE_STATE::WALL
                                                : IDLE_STATE::CELING;
    }
    moveMarker(hit.point);
  }

  if (attack.found) {
    const engine::RaycastHit& hit = attack.hit;
    engine::GameObject* object = HitObject(hit);
    hitPoint = hit.point;
    if (object->CompareTag("Enemy") || object->CompareTag("Box")) {
      isAttack = true;
      enemyTarget = object;
      // A thrower still carrying its barrel: the web goes for the barrel.
      const auto* foe = object->GetComponent<View::LevelFoe>();
      if (engine::GameObject* barrel = foe && foe->HasBarriel() ? foe->Barriel() : nullptr) enemyTarget = barrel;
    } else {
      isAttack = false;
      enemyTarget.Reset();
    }
  } else {
    isAttack = false;
    enemyTarget.Reset();
  }
  return true;
}

void PlayerController::OnInputUp() {
  if (!animController || isGameOver || isWin || !canControl || !isStart) return;
  isInputDown = false;
  StopRoutine(quickAnimCoroutine);
  SetTimeScale(1.0f);
  countTimeSlowmotion = 0.0f;
  if (engine::Rigidbody* body = rig.Get()) {
    body->useGravity = false;
    body->SetVelocity(glm::vec3(0.0f));
  }
  if (isPull) return;
  if (!itemTarget && !targetObject) {
    PlayAnimIdle(false);
    return;
  }
  const glm::vec3 gap = TouchPosition() - checkClick;
  if (countTimeHover < GameData::TimeHoverNoFly() && glm::length(gap) < kTapDistance) {
    PlayAnimIdle(false);
    return;
  }
  FireWeb();
}

void PlayerController::SetTimeScale(float value) {
  if (isBot) return;
  timeScale = value > 1.0f ? 1.0f : value;
  engine::Time::SetTimeScale(timeScale);
  engine::Time::SetFixedDeltaTime(engine::Time::TimeScale() * 0.02f);
  if (timeScale == 1.0f) countTimeCheckTimeScale = 0.0f;
}

void PlayerController::HideName() {
  if (engine::GameObject* label = lbName.Get()) label->SetActive(false);
}

void PlayerController::OnChangeRotTut3() {
  engine::Tween::To(this, 0.0f, 2.3f, 0.3f, [this](float value) { vectorLookAt = {value, 1.0f}; });
}

void PlayerController::ResetPositionOnWall() {
  if (PlayerCheck* probe = playerCheck.Get()) probe->SetPositionPlayerOnWall(*gameObject()->transform());
}

void PlayerController::RotatePlayer() {
  if (!isRotPlayer) {
    isRotPlayer = true;
    return;
  }
  engine::Transform* node = gameObject()->transform();
  const float facing = Facing();
  float newFacing = facing;
  if (zRotate < 180.0f)
    newFacing = -1.0f;
  else if (zRotate > 180.0f)
    newFacing = 1.0f;
  if (newFacing != facing) {
    if (PlayerAnimationConrtoller* anim = animController.Get()) {
      if (engine::Transform* pivot = anim->Direction()) {
        glm::vec3 e = pivot->localEulerAngles();
        e.z = -e.z;
        pivot->SetLocalEulerAngles(e);
      }
    }
    node->SetLocalScale({1.0f, 1.0f, newFacing});
  }
  if (engine::Image* bar = imgHp.Get()) {
    if (engine::Transform* holder = bar->gameObject()->transform()->parent())
      holder->SetLocalScale({0.01f * newFacing, 0.01f, 0.01f});
  }
}

}  // namespace Lumora::Controller
