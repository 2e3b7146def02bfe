/*
 * Registers the texture fields for reflection and leaves out rendererSlot, which is only a cache.
 */
#include "engine/ui/RawImage.h"

#include "engine/content/Reflect.h"

namespace engine {

LUMORA_COMPONENT(RawImage, RawImage) {
  t.Base<Graphic>();
  t.Field("texture", &RawImage::texture);
  t.Field("textureOwner", &RawImage::textureOwner);
  t.Field("uvRect", &RawImage::uvRect);
}

}  // namespace engine
