// GameData: the component that holds the tuning (GameConfig.h) and publishes every value
// through a static read-only property, so any code reads tuning without a reference:
//
//   const float T = std::min(distance / GameData::MoveSpeed(), GameData::TimeMaxCharacterMove());
//   for (const SkinData& skin : GameData::SkinDataMain()) ...
//
// One GameData sits in the game scene ("config": the tuning asset, "GameConfig" by default)
// and loads the asset when it awakes, before the level's hero and enemies start. An asset
// that cannot be read is logged and the built-in tuning is used, so the game still plays.
// Values never change at run time; the arrays are returned as they are, read-only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/GameConfig.h"
#include "game/core/SkinData.h"

namespace Lumora {

class GameData : public engine::Component {
 public:
  /// The instance, set when it awakes; null when none exists.
  static inline GameData* data = nullptr;

  /// The tuning asset to load (a content path). Set in the scene as "config".
  std::string configAsset = "GameConfig";
  /// The loaded tuning (the built-in one until Awake, or when the asset is broken).
  GameConfig config;

  void Awake() override;
  void OnDestroy() override;

  /// The tuning in use: data->config, or the built-in tuning (with one error logged) when
  /// no GameData exists.
  static const GameConfig& Config();

  static float TimeStartAttackMelee() { return Config().timeStartAttackMelee; }
  static float TimeStartAttackRange() { return Config().timeStartAttackRange; }
  static float TimeDistanceAttackMelee() { return Config().timeDistanceAttackMelee; }
  static float TimeDistanceAttackRange() { return Config().timeDistanceAttackRange; }
  static float MoveSpeed() { return Config().moveSpeed; }
  static float SpeedRopeNear() { return Config().speedRopeNear; }
  static float DistanceCheckRopeFar() { return Config().distanceRopeFar; }
  static float SpeedRopeFar() { return Config().speedRopeFar; }
  static float TimeSlowmotionWhenFly() { return Config().timeSlomotionWhenFly; }
  static float SlowingFactor() { return Config().slowingFactor; }
  static float SlowKillEnemyFactor() { return Config().slowKillEnemyFactor; }
  static float WeaponSpeedFly() { return Config().weaponSpeedFly; }
  static float TimeMaxCharacterMove() { return Config().timeMaxCharacterMove; }
  static float TimeMaxRopeMove() { return Config().timeMaxRopeMove; }
  static float PullSpeed() { return Config().pullSpeed; }
  static float KickSpeed() { return Config().kickSpeed; }
  static int32_t ForceEnemyWhenKill() { return Config().forceEnemyWhenKill; }
  static float TimeShowLightingTrap() { return Config().timeShowLightingTrap; }
  static float TimeHideLightingTrap() { return Config().timeHideLightingTrap; }
  static float TimeSlowmotionWhenKill() { return Config().timeSlowmotionWhenKill; }
  static const std::vector<SkinData>& SkinDataMain() { return Config().skinDataMain; }
  static const std::vector<SkinData>& SkinDataXmas() { return Config().skinDataXmas; }
  static float VelocityFail() { return Config().velocityFail; }
  static float SpeedMoveOnPlane() { return Config().speedMoveOnPlane; }
  static float TimeHoverNoFly() { return Config().timeHoverNoFly; }
  static float TimeCameraShake() { return Config().timeCameraShake; }
  static float DistanCheckAttackEnemy() { return Config().distanCheckAttackEnemy; }
  static float ScaleThrowWeaponFactor() { return Config().scaleThrowWeaponFactor; }
  static float DistanBonusWeaponFly() { return Config().distanBonusWeaponFly; }
  static const std::vector<int32_t>& LevelUnlockXmas() { return Config().levelUnlockXmas; }
  static float TimeOnHit() { return Config().timeOnHit; }
  static float TimeBotPreAttack() { return Config().timeBotPreAttack; }
  static float TimeShowBotDie() { return Config().timeShowBotDie; }
  static float TimeBossAttack() { return Config().timeBossAttack; }
  static float BombSpeed1() { return Config().bombSpeed1; }
  static float BombSpeed2() { return Config().bombSpeed2; }
};

}  // namespace Lumora
