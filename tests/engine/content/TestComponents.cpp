/*
 * Registers Health, Seeker and the Mood enum under the names content files use, and keeps the one
 * log their lifecycle calls append to, which outlives a single test and so must be cleared between
 * tests.
 */
#include "tests/engine/content/TestComponents.h"

namespace contenttest {

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

[[maybe_unused]] static const bool kMoodRegistered =
    engine::RegisterEnum<Mood>("Mood", {{"CALM", Mood::CALM}, {"ANGRY", Mood::ANGRY}});

LUMORA_COMPONENT(Health, Health) {
  t.Field("hp", &Health::hp);
  t.Field("armor", &Health::armor);
}

LUMORA_COMPONENT(Seeker, Seeker) {
  t.Field("speed", &Seeker::speed);
  t.Field("mood", &Seeker::mood);
  t.Field("offset", &Seeker::offset);
  t.Field("label", &Seeker::label);
  t.Field("target", &Seeker::target);
  t.Field("victim", &Seeker::victim);
  t.Field("waypoints", &Seeker::waypoints);
}

}  // namespace contenttest
