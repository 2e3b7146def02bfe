/*
 * Jitters a node around the local position saved in OnEnable while time is left, then puts it
 * back. Awake has to choose the node before OnEnable reads its position.
 */
#include "game/hero/CameraShake.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

LUMORA_COMPONENT(CameraShake, CameraShake) {
  t.Field("camTransform", &CameraShake::camTransform);
  t.Field("shakeDuration", &CameraShake::shakeDuration);
  t.Field("shakeAmount", &CameraShake::shakeAmount);
  t.Field("decreaseFactor", &CameraShake::decreaseFactor);
}

void CameraShake::Awake() {
  Singleton<CameraShake>::Awake();
  if (!camTransform) camTransform = gameObject()->transform();
}

void CameraShake::OnEnable() {
  if (engine::Transform* t = camTransform.Get()) originalPos = t->localPosition();
}

void CameraShake::Update() {
  engine::Transform* t = camTransform.Get();
  if (!t) return;
  if (shakeDuration > 0.0f) {
    // Each offset starts from the saved position, not the current one, so the jitter can't add up
    // to a drift.
    t->SetLocalPosition(originalPos + engine::Random::InsideUnitSphere() * shakeAmount);
    // With decreaseFactor 2, a duration of 1 lasts half a second.
    shakeDuration -= engine::Time::DeltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0.0f;
    // At rest the camera stays put: only a shake's last offset needs taking back.
    if (t->localPosition() != originalPos) t->SetLocalPosition(originalPos);
  }
}
