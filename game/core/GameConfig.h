// GameConfig: every number a designer tunes without touching code, the two skin catalogues
// and the Christmas unlock levels. Read from content/GameConfig.json by GameData (GameData.h);
// game code reads the values through GameData's static properties.
//
// Units: times in seconds of scaled (game) time unless noted, speeds in world units per
// second, distances in world units, factors plain multipliers. A default-constructed
// GameConfig is the built-in tuning, used when the asset cannot be read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"
#include "game/core/SkinData.h"

namespace Lumora {

struct GameConfig {
  // Fields in their declared order; the file uses the same names.
  float timeStartAttackMelee = 0.8f;     // a melee enemy's first attack after it sees the hero
  float timeStartAttackRange = 1.2f;     // the same for ranged and barrel enemies
  float timeDistanceAttackMelee = 1.5f;  // between two melee attacks
  float timeDistanceAttackRange = 2.5f;  // between two ranged attacks
  float moveSpeed = 20.0f;               // hero flight along a web; also scales kicks
  float speedRopeNear = 45.0f;           // web line extending to a near target
  float distanceRopeFar = 8.0f;          // from this distance a web target counts as far
  float speedRopeFar = 70.0f;            // web line extending to a far target
  float timeSlomotionWhenFly = 1.5f;     // real seconds of the slow motion while aiming in mid-air
  float slowingFactor = 0.25f;           // time scale while aiming in mid-air, (0, 1]
  float slowKillEnemyFactor = 0.3f;      // time scale of the kill slow motion, (0, 1]
  float weaponSpeedFly = 9.0f;           // a thrown or knocked-away enemy weapon
  float timeMaxCharacterMove = 1.2f;     // upper bound of one hero move
  float timeMaxRopeMove = 0.25f;         // upper bound of a web line's travel
  float pullSpeed = 1.5f;                // pull speed as a multiple of the hero's travel speed
  float kickSpeed = 1.5f;                // factor on moveSpeed for a kicked crate or body
  int32_t forceEnemyWhenKill = 40;       // sideways impulse on a dying enemy's ragdoll
  float timeShowLightingTrap = 1.5f;     // an electric trap stays on
  float timeHideLightingTrap = 2.0f;     // an electric trap stays off
  float timeSlowmotionWhenKill = 0.25f;  // game seconds of the kill slow motion
  std::vector<SkinData> skinDataMain = DefaultSkinDataMain();  // NORMAL and RARE
  std::vector<SkinData> skinDataXmas = DefaultSkinDataXmas();  // EPIC only
  float velocityFail = -5.0f;            // vertical velocity when the hero starts to fall
  float speedMoveOnPlane = 12.0f;        // hero walking along a flat surface
  float timeHoverNoFly = 0.15f;          // a shorter touch that barely moved is a tap
  float timeCameraShake = 0.2f;          // camera shake when an enemy or boss is hit
  float distanCheckAttackEnemy = 2.5f;   // reach of the about-to-hit rays
  float scaleThrowWeaponFactor = 1.2f;   // scale of a thrown weapon's model
  float distanBonusWeaponFly = 4.0f;     // a thrown weapon flies this far past the hero
  std::vector<int32_t> levelUnlockXmas = DefaultLevelUnlockXmas();  // entry i opens Christmas level i+1
  float timeOnHit = 0.6f;                // hit reaction of a boss or a PvP fighter
  float timeBotPreAttack = 2.0f;         // least time between two PvP bot attacks
  float timeShowBotDie = 0.75f;          // before a beaten PvP fighter's end shows
  float timeBossAttack = 3.0f;           // between two boss attacks
  float bombSpeed1 = 8.0f;               // the goblin boss's bomb in flight
  float bombSpeed2 = 5.0f;               // the goblin bomb after it lands

  /// Reads every field (each one required, none unknown) and checks the rules below.
  /// Errors name `source` (the file) and the field path ("skinDataMain[3]: skinType: ...").
  static engine::Result<GameConfig> FromJson(const nlohmann::json& json, std::string_view source);
  /// Loads the content asset (default "GameConfig", the file content/GameConfig.json).
  static engine::Result<GameConfig> Load(std::string_view asset = "GameConfig");

  /// What the code relies on, one message per broken rule (empty when all hold): speeds,
  /// bounds and scales above 0, time scales at most 1, no negative durations; skin
  /// identifiers 1..6 then 13 upward without gaps (PvP rival draws and the shop's model slots
  /// are numbered so), each once; skin 1 a main skin; main skins NORMAL or RARE, Christmas
  /// skins EPIC; the last main skin with the highest levelUnlockSkin; every skin the win bar
  /// aims at while it shows is a main skin; at least TOTAL_LEVEL_XMAS rising unlock levels.
  std::vector<std::string> CheckRules() const;

  static std::vector<SkinData> DefaultSkinDataMain();
  static std::vector<SkinData> DefaultSkinDataXmas();
  static std::vector<int32_t> DefaultLevelUnlockXmas();
};

}  // namespace Lumora
