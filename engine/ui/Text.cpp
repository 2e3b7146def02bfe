/*
 * Registers the label's alignment names and its fields for reflection, in addition to what Graphic
 * registers. No layout happens here; the values are plain data.
 */
#include "engine/ui/Text.h"

#include "engine/content/Reflect.h"

namespace engine {

namespace {
// The initialiser runs for its side effect during static initialisation, and the bool itself is
// never read. A new TextAnchor value needs its own pair here.
[[maybe_unused]] const bool kAnchorRegistered = RegisterEnum<TextAnchor>(
    "TextAnchor", {{"UPPER_LEFT", TextAnchor::UPPER_LEFT},
                   {"UPPER_CENTER", TextAnchor::UPPER_CENTER},
                   {"UPPER_RIGHT", TextAnchor::UPPER_RIGHT},
                   {"MIDDLE_LEFT", TextAnchor::MIDDLE_LEFT},
                   {"MIDDLE_CENTER", TextAnchor::MIDDLE_CENTER},
                   {"MIDDLE_RIGHT", TextAnchor::MIDDLE_RIGHT},
                   {"LOWER_LEFT", TextAnchor::LOWER_LEFT},
                   {"LOWER_CENTER", TextAnchor::LOWER_CENTER},
                   {"LOWER_RIGHT", TextAnchor::LOWER_RIGHT}});
}  // namespace

LUMORA_COMPONENT(Text, Text) {
  t.Base<Graphic>();
  // The string is the reflected name and is separate from the C++ identifier, so a renamed member
  // can keep its old name here.
  t.Field("text", &Text::text);
  t.Field("font", &Text::font);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("lineSpacing", &Text::lineSpacing);
  t.Field("outline", &Text::outline);
  t.Field("outlineColor", &Text::outlineColor);
  t.Field("outlineWidth", &Text::outlineWidth);
  t.Field("bestFit", &Text::bestFit);
  t.Field("bestFitMinSize", &Text::bestFitMinSize);
  t.Field("bestFitMaxSize", &Text::bestFitMaxSize);
}

}  // namespace engine
