/*
 * Registers the probe's five recording methods as handlers under their own names, so clip events
 * can find them by name.
 */
#include "tests/engine/anim/AnimWorld.h"

#include "engine/content/Reflect.h"

LUMORA_COMPONENT(anim_test::EventProbe, AnimTestEventProbe) {
  t.Handler("OnA", &anim_test::EventProbe::OnA);
  t.Handler("OnB", &anim_test::EventProbe::OnB);
  t.Handler("OnC", &anim_test::EventProbe::OnC);
  t.Handler("OnStart", &anim_test::EventProbe::OnStart);
  t.Handler("OnSwitch", &anim_test::EventProbe::OnSwitch);
}
