// CameraShake: shakes its node (a child of the camera rig, so the follow never fights it) for
// shakeDuration seconds; a kill restarts it by writing shakeDuration.
//
//   CameraShake::Instance()->shakeDuration = GameData::TimeCameraShake();
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/Singleton.h"

class CameraShake : public Lumora::Singleton<CameraShake> {
 public:
  /// The node that shakes (its own node when not set).
  engine::Ref<engine::Transform> camTransform;
  /// Seconds of shake left (scaled time, times decreaseFactor).
  float shakeDuration = 0.0f;
  /// Radius of the shake, metres.
  float shakeAmount = 0.7f;
  float decreaseFactor = 1.0f;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  glm::vec3 originalPos{0.0f};
};
