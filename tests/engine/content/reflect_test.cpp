// The type registry's lookups by C++ type: a type or enum registered after a lookup missed it is
// found from then on, and registering an enum again replaces its names.
#include <typeindex>

#include <gtest/gtest.h>

#include "engine/content/Reflect.h"

using namespace engine;

namespace contenttest {
namespace {

class LateComponent : public Component {
 public:
  int value = 0;
};
class LateDerived : public LateComponent {};
enum class LateEnum { FIRST, SECOND };

TEST(Reflect, TypesAndEnumsRegisteredAfterAMissAreFound) {
  TypeRegistry& registry = TypeRegistry::Instance();
  LateDerived component;
  ASSERT_EQ(registry.Find(typeid(LateComponent)), nullptr);
  ASSERT_EQ(registry.Of(component), nullptr);
  ASSERT_EQ(FindEnum(typeid(LateEnum)), nullptr);
  EXPECT_EQ(EnumName(LateEnum::SECOND), "1");

  RegisterComponentType<LateComponent>("LateComponent", [](TypeBuilder<LateComponent>& t) {
    t.Field("value", &LateComponent::value);
  });
  RegisterComponentType<LateDerived>("LateDerived", [](TypeBuilder<LateDerived>& t) { t.Base<LateComponent>(); });
  const TypeInfo* base = registry.Find(typeid(LateComponent));
  const TypeInfo* derived = registry.Find(typeid(LateDerived));
  ASSERT_NE(base, nullptr);
  ASSERT_NE(derived, nullptr);
  EXPECT_EQ(registry.Find("LateComponent"), base);
  EXPECT_EQ(registry.Of(component), derived);
  EXPECT_EQ(derived->Base(), base);
  EXPECT_TRUE(derived->IsA(*base));
  EXPECT_NE(derived->FindField("value"), nullptr) << "fields of the base are found through the derived type";

  // Each question twice: the second answer comes from what the first one found.
  for (int round = 0; round < 2; ++round) {
    RegisterEnum<LateEnum>("LateEnum", {{round == 0 ? "ONE" : "UNO", LateEnum::FIRST},
                                        {round == 0 ? "TWO" : "DOS", LateEnum::SECOND}});
    for (int ask = 0; ask < 2; ++ask) {
      ASSERT_NE(FindEnum(typeid(LateEnum)), nullptr);
      EXPECT_EQ(EnumName(LateEnum::SECOND), round == 0 ? "TWO" : "DOS") << "round " << round;
      EXPECT_EQ(registry.Find(typeid(LateDerived)), derived);
    }
  }
}

}  // namespace
}  // namespace contenttest
