// RectMask: hides whatever of its subtree falls outside its own rect, and stops the pointer
// there too (a scroll view's viewport). A rotated mask clips to its screen-aligned bounds.
#pragma once

#include "engine/ui/UiBehaviour.h"

namespace engine {

class RectMask final : public UiBehaviour {
 public:
  RectMask() : UiBehaviour(UiRole::RECT_MASK) {}
};

}  // namespace engine
