/*
 * Turns the tuning asset into a checked GameConfig, or into one failure text that lists the
 * problems found. Load fetches the JSON and hands it to FromJson, which runs VisitFields with an
 * ObjectReader to fill the fields, calls Finish to catch unknown names, and only then runs
 * CheckRules on the values and how they fit together. Errors are gathered in string vectors
 * instead of stopping at the first, and each nesting level puts its own field name or index in
 * front. The Default functions supply the lists a GameConfig starts with.
 */
#include "game/core/GameConfig.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "game/core/Config.h"

namespace engine {

// A skin record in the file: {"skinID": 5, "levelUnlockSkin": 6, "skinType": "RARE"}.
template <>
struct FieldCodec<Lumora::SkinData> {
  // Only declared here: the body needs ObjectReader, which comes later, while the vector reading
  // in ObjectReader has to know that this specialisation exists.
  static bool Read(Lumora::SkinData& v, const Json& j, ReadContext& ctx);
  static Json Write(const Lumora::SkinData& v, WriteContext&) {
    return Json{{"skinID", v.skinID}, {"levelUnlockSkin", v.levelUnlockSkin}, {"skinType", EnumName(v.skinType)}};
  }
};

}  // namespace engine

namespace Lumora {
namespace {

using engine::Json;

// Joins message parts. (Chains of `"text" + std::string` trip a false -Wrestrict in g++ 12 at -O3.)
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

// Collects every error of one read.
class ConfigReadContext final : public engine::ReadContext {
 public:
  explicit ConfigReadContext(std::vector<std::string>& errors) : errors_(errors) {}
  void Error(std::string message) override { errors_.push_back(std::move(message)); }
  // Drops the request but records an error, and a recorded error makes the read fail even if the
  // codec returns true.
  void DeferReference(const Json&, std::function<bool(engine::Object*)>, std::string) override {
    Error("references to scene objects are not allowed in the tuning asset");
  }

 private:
  std::vector<std::string>& errors_;
};

// Reads the members of one JSON object: each named one required, no others allowed.
class ObjectReader {
 public:
  // Both references are kept, so the JSON object and the context must outlive the reader. Ask for
  // all fields first, then call Finish: an earlier call would report the fields not yet asked for
  // as unknown.
  ObjectReader(const Json& object, engine::ReadContext& ctx) : object_(object), ctx_(ctx) {}

  template <class T>
  void operator()(const char* name, T& value) {
    seen_.insert(name);
    auto it = object_.find(name);
    if (it == object_.end()) {
      ctx_.Error(std::string("field \"") + name + "\": missing");
      ok_ = false;
      return;
    }
    // A private list per field lets the name be put in front of whatever the codec reports. Nested
    // readers do the same, so a bad record comes out as field "skinDataMain": [3]: field
    // "skinType": missing.
    std::vector<std::string> errors;
    ConfigReadContext fieldCtx(errors);
    // A false result without a message and a true result with one both count as failure; the
    // silent case gets the text "unreadable".
    if (!ReadValue(value, *it, fieldCtx) || !errors.empty()) {
      for (const std::string& e : errors) ctx_.Error(std::string("field \"") + name + "\": " + e);
      if (errors.empty()) ctx_.Error(std::string("field \"") + name + "\": unreadable");
      ok_ = false;
    }
  }

  /// Reports the members no field asked for (usually a misspelt name).
  bool Finish() {
    for (auto it = object_.begin(); it != object_.end(); ++it)
      if (!seen_.contains(it.key())) {
        ctx_.Error("field \"" + it.key() + "\": unknown");
        ok_ = false;
      }
    return ok_;
  }

 private:
  template <class T>
  static bool ReadValue(T& value, const Json& j, engine::ReadContext& ctx) {
    return engine::FieldCodec<T>::Read(value, j, ctx);
  }
  // Arrays are read element by element here, rather than through the engine's vector codec
  // (which g++ 12 at -O3 flags with a false null-dereference warning once inlined).
  template <class E>
  static bool ReadValue(std::vector<E>& value, const Json& j, engine::ReadContext& ctx) {
    if (!j.is_array()) {
      ctx.Error(std::string("expected an array, found ") + engine::JsonTypeName(j));
      return false;
    }
    std::vector<E> read;
    read.reserve(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      std::vector<std::string> errors;
      ConfigReadContext elementCtx(errors);
      E element{};
      // Goes on after a bad element so that the later ones are checked too. A codec that fails
      // silently adds no message here, but ok turns false, and if no other element left a message
      // the caller reports the field as unreadable.
      if (!engine::FieldCodec<E>::Read(element, j[i], elementCtx) || !errors.empty()) {
        for (const std::string& e : errors) ctx.Error(Cat({"[", std::to_string(i), "]: ", e}));
        ok = false;
      }
      read.push_back(std::move(element));
    }
    // The target is replaced only when the whole list was read; otherwise it keeps what it held.
    if (ok) value = std::move(read);
    return ok;
  }

  const Json& object_;
  engine::ReadContext& ctx_;
  std::set<std::string, std::less<>> seen_;
  bool ok_ = true;
};

// The single list of names that ties the file to GameConfig. A field added to the struct but not
// here would keep its default, and its name in the file would be refused as unknown.
template <class Visitor>
void VisitFields(GameConfig& c, Visitor& v) {
  v("timeStartAttackMelee", c.timeStartAttackMelee);
  v("timeStartAttackRange", c.timeStartAttackRange);
  v("timeDistanceAttackMelee", c.timeDistanceAttackMelee);
  v("timeDistanceAttackRange", c.timeDistanceAttackRange);
  v("moveSpeed", c.moveSpeed);
  v("speedRopeNear", c.speedRopeNear);
  v("distanceRopeFar", c.distanceRopeFar);
  v("speedRopeFar", c.speedRopeFar);
  v("timeSlomotionWhenFly", c.timeSlomotionWhenFly);
  v("slowingFactor", c.slowingFactor);
  v("slowKillEnemyFactor", c.slowKillEnemyFactor);
  v("weaponSpeedFly", c.weaponSpeedFly);
  v("timeMaxCharacterMove", c.timeMaxCharacterMove);
  v("timeMaxRopeMove", c.timeMaxRopeMove);
  v("pullSpeed", c.pullSpeed);
  v("kickSpeed", c.kickSpeed);
  v("forceEnemyWhenKill", c.forceEnemyWhenKill);
  v("timeShowLightingTrap", c.timeShowLightingTrap);
  v("timeHideLightingTrap", c.timeHideLightingTrap);
  v("timeSlowmotionWhenKill", c.timeSlowmotionWhenKill);
  v("skinDataMain", c.skinDataMain);
  v("skinDataXmas", c.skinDataXmas);
  v("velocityFail", c.velocityFail);
  v("speedMoveOnPlane", c.speedMoveOnPlane);
  v("timeHoverNoFly", c.timeHoverNoFly);
  v("timeCameraShake", c.timeCameraShake);
  v("distanCheckAttackEnemy", c.distanCheckAttackEnemy);
  v("scaleThrowWeaponFactor", c.scaleThrowWeaponFactor);
  v("distanBonusWeaponFly", c.distanBonusWeaponFly);
  v("levelUnlockXmas", c.levelUnlockXmas);
  v("timeOnHit", c.timeOnHit);
  v("timeBotPreAttack", c.timeBotPreAttack);
  v("timeShowBotDie", c.timeShowBotDie);
  v("timeBossAttack", c.timeBossAttack);
  v("bombSpeed1", c.bombSpeed1);
  v("bombSpeed2", c.bombSpeed2);
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : std::string(separator)) + p;
  return out;
}

std::string SkinLabel(std::string_view list, size_t index, const SkinData& skin) {
  return std::string(list) + "[" + std::to_string(index) + "] (skin " + std::to_string(skin.skinID) + ")";
}

// Checks both lists together, because identifiers have to be unique and gapless across them. Only
// an empty main list ends the check early, since back() below needs at least one record.
void CheckSkins(const GameConfig& c, std::vector<std::string>& problems) {
  if (c.skinDataMain.empty()) {
    problems.push_back("skinDataMain: empty; the hero needs skin 1");
    return;
  }
  std::map<int32_t, std::string> seen;  // identifier -> where it was first listed
  std::set<int32_t> mainIds;
  // Run on both lists with the same map, so a skin listed once in each is reported as a repeat,
  // with its first place named.
  auto walk = [&](std::string_view list, const std::vector<SkinData>& skins, bool epic) {
    for (size_t i = 0; i < skins.size(); ++i) {
      const SkinData& s = skins[i];
      const std::string label = SkinLabel(list, i, s);
      if ((s.skinType == SKIN_TYPE::EPIC) != epic)
        problems.push_back(label + ": " + (epic ? "a Christmas skin must be EPIC" : "a main skin must be NORMAL or RARE") +
                           ", found " + engine::EnumName(s.skinType));
      if (auto [it, fresh] = seen.emplace(s.skinID, label); !fresh)
        problems.push_back(label + ": skin " + std::to_string(s.skinID) + " is already listed as " + it->second);
      if (!epic) mainIds.insert(s.skinID);
    }
  };
  walk("skinDataMain", c.skinDataMain, false);
  walk("skinDataXmas", c.skinDataXmas, true);

  // Identifiers 7..12 are never used: the PvP rival draw maps draws 7 and up to 13 and up,
  // and the shop keeps one model slot per identifier up to (skins + 6).
  std::vector<int32_t> expected;
  const int32_t total = static_cast<int32_t>(c.skinDataMain.size() + c.skinDataXmas.size());
  // With the built-in 12 main and 6 Christmas skins total is 18: n = 6 gives 6, n = 7 gives 13 and
  // n = 18 gives 24.
  for (int32_t n = 1; n <= total; ++n) expected.push_back(n <= 6 ? n : n + 6);
  std::vector<int32_t> ids;
  for (const auto& [id, where] : seen) ids.push_back(id);
  // The map is sorted by identifier, so the order of records in the file does not matter here.
  // Repeats make ids shorter than total; they are already reported, so the comparison is skipped.
  if (ids.size() == static_cast<size_t>(total) && ids != expected) {
    std::vector<std::string> found;
    for (int32_t id : ids) found.push_back(std::to_string(id));
    problems.push_back("skin identifiers must be 1 to 6, then 13 upward without gaps (" + std::to_string(total) +
                       " skins: 1-" + std::to_string(std::min(total, 6)) +
                       (total > 6 ? ", 13-" + std::to_string(total + 6) : std::string()) + "); found " + Join(found, ", "));
  }
  if (!mainIds.contains(1)) problems.push_back("skinDataMain: skin 1, the starting skin, is missing");

  // The win screen hides its skin bar once the progress level passes the last main skin's
  // unlock level, so that skin must have the highest one.
  const SkinData& last = c.skinDataMain.back();
  // Last means last by position in the list, not by identifier. An equal level is accepted.
  for (size_t i = 0; i < c.skinDataMain.size(); ++i)
    if (c.skinDataMain[i].levelUnlockSkin > last.levelUnlockSkin)
      problems.push_back(SkinLabel("skinDataMain", i, c.skinDataMain[i]) + ": levelUnlockSkin " +
                         std::to_string(c.skinDataMain[i].levelUnlockSkin) + " is above the last main skin's (" +
                         std::to_string(last.levelUnlockSkin) + "), which must be the highest");

  // Replays the win bar: skin 2 after the wins at levels 1 and 2, then one skin per
  // TOTAL_STEP_GET_SKIN wins, in identifier order, for as long as the bar shows.
  int32_t target = 2;
  int32_t steps = 0;
  // With the built-in lists the last level is 14: target becomes 3 after level 2, 4 after level 5,
  // 5 after 8, 6 after 11 and 7 after 14. The loop ends there, so 7 is not tested; an unlock level
  // of 15 would test it and fail, as 7 is no main skin.
  for (int32_t level = 1; level <= last.levelUnlockSkin; ++level) {
    if (!mainIds.contains(target)) {
      problems.push_back("skinDataMain: the win screen's skin bar would aim at skin " + std::to_string(target) +
                         " at level " + std::to_string(level) + ", which is not a main skin; the bar shows up to level " +
                         std::to_string(last.levelUnlockSkin) + " (the last main skin's levelUnlockSkin)");
      break;
    }
    const int32_t need = level <= 2 ? 2 : CONFIG::TOTAL_STEP_GET_SKIN;
    if (++steps >= need) {
      ++target;
      steps = 0;
    }
  }
}

void CheckUnlockLevels(const GameConfig& c, std::vector<std::string>& problems) {
  const auto& levels = c.levelUnlockXmas;
  if (levels.size() < static_cast<size_t>(CONFIG::TOTAL_LEVEL_XMAS))
    problems.push_back("levelUnlockXmas: " + std::to_string(levels.size()) + " entries; every one of the " +
                       std::to_string(CONFIG::TOTAL_LEVEL_XMAS) + " Christmas levels needs one");
  // Starts at 1 so that each entry has one before it; lists of zero or one entry skip the loop.
  // Equal neighbours are refused too.
  for (size_t i = 1; i < levels.size(); ++i)
    if (levels[i] <= levels[i - 1])
      problems.push_back("levelUnlockXmas[" + std::to_string(i) + "]: " + std::to_string(levels[i]) +
                         " must be above the entry before it (" + std::to_string(levels[i - 1]) + ")");
}

}  // namespace

// Each row is identifier, unlock level, type. The row with the highest unlock level (skin 18,
// level 14) must stay last, and raising that level lengthens the replay in CheckSkins, which needs
// a main skin for each target.
std::vector<SkinData> GameConfig::DefaultSkinDataMain() {
  using enum SKIN_TYPE;
  // Skins 2..6 are what the win bar hands out (levels 2, 5, 8, 11 and 14); the shop opens the
  // rest level by level, so something new is in reach every few levels until level 15.
  return {{1, 0, NORMAL},   {2, 1, NORMAL},  {3, 2, NORMAL},  {4, 4, NORMAL},  {5, 5, RARE},  {6, 8, RARE},
          {13, 3, NORMAL}, {14, 6, NORMAL}, {15, 7, RARE},   {16, 10, RARE}, {17, 12, RARE}, {18, 14, RARE}};
}

// Continues the numbering of the main list, which ends at 18. A further skin in either list would
// take 25.
std::vector<SkinData> GameConfig::DefaultSkinDataXmas() {
  using enum SKIN_TYPE;
  // Epic skins come only from Christmas stars, so their unlock level is never consulted.
  return {{19, 0, EPIC}, {20, 0, EPIC}, {21, 0, EPIC}, {22, 0, EPIC}, {23, 0, EPIC}, {24, 0, EPIC}};
}

std::vector<int32_t> GameConfig::DefaultLevelUnlockXmas() {
  // The first Christmas level opens after the first two wins, then one more every two wins.
  std::vector<int32_t> levels;
  // Runs from 3 for the first entry to 41 for the twentieth (3 + 2 * 19), strictly rising as
  // CheckUnlockLevels demands.
  for (int32_t i = 0; i < CONFIG::TOTAL_LEVEL_XMAS; ++i) levels.push_back(3 + 2 * i);
  return levels;
}

engine::Result<GameConfig> GameConfig::FromJson(const nlohmann::json& json, std::string_view source) {
  using R = engine::Result<GameConfig>;
  const std::string prefix = std::string(source) + ": ";
  if (!json.is_object()) return R::Failure(prefix + "expected an object of tuning fields, found " + engine::JsonTypeName(json));
  std::vector<std::string> errors;
  ConfigReadContext ctx(errors);
  GameConfig config;
  ObjectReader reader(json, ctx);
  VisitFields(config, reader);
  // Stops before the rules: a field that failed may still hold its built-in value, so judging the
  // config now could give misleading messages. The separator carries the prefix, so each message
  // names the source.
  if (!reader.Finish()) return R::Failure(prefix + Join(errors, "; " + prefix));
  if (const std::vector<std::string> problems = config.CheckRules(); !problems.empty())
    return R::Failure(prefix + Join(problems, "; " + prefix));
  return config;
}

engine::Result<GameConfig> GameConfig::Load(std::string_view asset) {
  using R = engine::Result<GameConfig>;
  auto doc = engine::Resources::LoadJson(asset);
  if (!doc) return R::Failure(doc.error());
  auto file = engine::Resources::FileOf(asset, ".json");
  return FromJson(**doc, file ? file->string() : std::string(asset));
}

std::vector<std::string> GameConfig::CheckRules() const {
  std::vector<std::string> problems;
  auto above0 = [&](const char* name, float value, const char* why) {
    // Written as a negated comparison so that NaN, for which such comparisons are false, is
    // refused as well; value <= 0 would let it through. The two checks below follow the same
    // pattern.
    if (!(value > 0.0f)) problems.push_back(std::string("field \"") + name + "\": " + std::to_string(value) + " must be above 0 (" + why + ")");
  };
  auto notNegative = [&](const char* name, float value) {
    if (!(value >= 0.0f)) problems.push_back(std::string("field \"") + name + "\": " + std::to_string(value) + " must not be negative");
  };
  auto timeScale = [&](const char* name, float value) {
    if (!(value > 0.0f && value <= 1.0f))
      problems.push_back(std::string("field \"") + name + "\": " + std::to_string(value) + " must be a time scale above 0 and at most 1");
  };
  // Speeds divide distances into move times.
  above0("moveSpeed", moveSpeed, "it divides distances into flight times");
  above0("speedRopeNear", speedRopeNear, "it divides distances into web travel times");
  above0("speedRopeFar", speedRopeFar, "it divides distances into web travel times");
  above0("weaponSpeedFly", weaponSpeedFly, "it divides distances into weapon flight times");
  above0("pullSpeed", pullSpeed, "it divides distances into pull times");
  above0("speedMoveOnPlane", speedMoveOnPlane, "it divides distances into walk times");
  above0("bombSpeed1", bombSpeed1, "it divides distances into bomb flight times");
  above0("bombSpeed2", bombSpeed2, "a landed bomb must move");
  above0("kickSpeed", kickSpeed, "a kicked crate must move");
  above0("timeMaxCharacterMove", timeMaxCharacterMove, "it bounds every hero move");
  above0("timeMaxRopeMove", timeMaxRopeMove, "it bounds every web travel");
  above0("scaleThrowWeaponFactor", scaleThrowWeaponFactor, "a thrown weapon must be visible");
  timeScale("slowingFactor", slowingFactor);
  timeScale("slowKillEnemyFactor", slowKillEnemyFactor);
  // The first entry names std::pair because the element type of the list is deduced from it; the
  // bare braces after it could not supply one. Zero is allowed for these. velocityFail is left
  // out, its built-in value being -5.
  for (auto [name, value] : {std::pair{"timeStartAttackMelee", timeStartAttackMelee},
                             {"timeStartAttackRange", timeStartAttackRange},
                             {"timeDistanceAttackMelee", timeDistanceAttackMelee},
                             {"timeDistanceAttackRange", timeDistanceAttackRange},
                             {"distanceRopeFar", distanceRopeFar},
                             {"timeSlomotionWhenFly", timeSlomotionWhenFly},
                             {"timeShowLightingTrap", timeShowLightingTrap},
                             {"timeHideLightingTrap", timeHideLightingTrap},
                             {"timeSlowmotionWhenKill", timeSlowmotionWhenKill},
                             {"timeHoverNoFly", timeHoverNoFly},
                             {"timeCameraShake", timeCameraShake},
                             {"distanCheckAttackEnemy", distanCheckAttackEnemy},
                             {"distanBonusWeaponFly", distanBonusWeaponFly},
                             {"timeOnHit", timeOnHit},
                             {"timeBotPreAttack", timeBotPreAttack},
                             {"timeShowBotDie", timeShowBotDie},
                             {"timeBossAttack", timeBossAttack}})
    notNegative(name, value);
  CheckSkins(*this, problems);
  CheckUnlockLevels(*this, problems);
  return problems;
}

}  // namespace Lumora

// Handles one record of either list. v is assigned only at the end, so a refused record leaves it
// untouched.
bool engine::FieldCodec<Lumora::SkinData>::Read(Lumora::SkinData& v, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(std::string("expected a skin {\"skinID\", \"levelUnlockSkin\", \"skinType\"}, found ") + JsonTypeName(j));
    return false;
  }
  Lumora::SkinData read;
  Lumora::ObjectReader reader(j, ctx);
  reader("skinID", read.skinID);
  reader("levelUnlockSkin", read.levelUnlockSkin);
  reader("skinType", read.skinType);
  if (!reader.Finish()) return false;
  // Refuses a value the enum type can hold but that is none of the three types. Which type belongs
  // in which list is left to CheckSkins, which sees the whole config.
  if (read.skinType != Lumora::SKIN_TYPE::NORMAL && read.skinType != Lumora::SKIN_TYPE::RARE &&
      read.skinType != Lumora::SKIN_TYPE::EPIC) {
    ctx.Error("field \"skinType\": " + std::to_string(static_cast<int32_t>(read.skinType)) +
              " is not NORMAL (0), RARE (1) or EPIC (2)");
    return false;
  }
  v = read;
  return true;
}
