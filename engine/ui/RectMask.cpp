/*
 * Registers the mask component for reflection; it has no fields to add.
 */
#include "engine/ui/RectMask.h"

#include "engine/content/Reflect.h"

namespace engine {

LUMORA_COMPONENT(RectMask, RectMask) {}

}  // namespace engine
