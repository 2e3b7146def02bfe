// The layer names, the collision matrix and the gravity: process-wide settings, loaded from
// content/physics.json at boot and shared by every world.
#include <array>
#include <cassert>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {
namespace {

constexpr glm::vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

// Starts with every layer colliding with every other. The matrix is kept symmetric: bit j of
// masks[i] equals bit i of masks[j], which SetIgnore preserves by writing both.
struct LayerSettings {
  std::array<std::string, Physics::LAYER_COUNT> names;
  std::array<uint32_t, Physics::LAYER_COUNT> masks;  // bit j of masks[i]: i collides with j
  glm::vec3 gravity = kDefaultGravity;

  LayerSettings() {
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    masks.fill(~0u);
  }
};

struct Settings {
  LayerSettings current;
  uint32_t version = 1;  // bumped when the matrix may have changed
};

Settings& S() {
  // Built on first use, so it is ready even for code that runs during static initialisation.
  static Settings settings;
  return settings;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Physics::LAYER_COUNT; }

// Both layers must already be checked, as they index the array and set the shift. Ignoring 8 and 9
// clears bit 9 of masks[8] and bit 8 of masks[9]; equal layers stop a layer from colliding with
// itself.
void SetIgnore(LayerSettings& s, int a, int b, bool ignore) {
  if (ignore) {
    s.masks[a] &= ~(1u << b);
    s.masks[b] &= ~(1u << a);
  } else {
    s.masks[a] |= 1u << b;
    s.masks[b] |= 1u << a;
  }
}

int FindLayer(const LayerSettings& s, std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  for (int i = 0; i < Physics::LAYER_COUNT; ++i)
    if (s.names[i] == name) return i;
  return -1;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

/// Reads the document into `out`; returns "" or the error (field path first).
std::string ParseLayers(const nlohmann::json& doc, LayerSettings& out) {
  if (!doc.is_object()) return "expected an object with \"layers\" and \"ignore\"";
  // Unknown fields are refused, so a misspelt one is reported instead of silently having no
  // effect.
  for (const auto& [key, value] : doc.items())
    if (key != "layers" && key != "ignore" && key != "gravity")
      return "unknown field " + Quoted(key) + " (expected layers, ignore, gravity)";

  const auto layers = doc.find("layers");
  if (layers == doc.end()) return "layers: missing (an object of layer names to numbers 0..31)";
  if (!layers->is_object()) return "layers: expected an object of layer names to numbers 0..31";
  // The built-in names go too: a document that wants "Default" has to list it.
  out.names.fill({});
  for (const auto& [name, number] : layers->items()) {
    const std::string field = "layers." + name;
    if (name.empty()) return "layers: a layer name is empty";
    if (!number.is_number_integer()) return field + ": expected a layer number 0..31";
    // Read wide and checked before narrowing, so 4294967297 is refused and does not wrap round to
    // 1.
    const auto index = number.get<long long>();
    if (index < 0 || index >= Physics::LAYER_COUNT)
      return field + ": layer number " + std::to_string(index) + " is outside 0..31";
    std::string& slot = out.names[static_cast<size_t>(index)];
    if (!slot.empty()) return field + ": layer " + std::to_string(index) + " is already named " + Quoted(slot);
    slot = name;
  }

  // All layers collide until a pair is listed under ignore. Names had to be read first, since the
  // pairs are looked up in out.
  out.masks.fill(~0u);
  if (const auto ignore = doc.find("ignore"); ignore != doc.end()) {
    if (!ignore->is_array()) return "ignore: expected a list of layer name pairs";
    for (size_t i = 0; i < ignore->size(); ++i) {
      const std::string field = "ignore[" + std::to_string(i) + "]";
      const nlohmann::json& pair = (*ignore)[i];
      if (!pair.is_array() || pair.size() != 2) return field + ": expected a pair of layer names [\"A\", \"B\"]";
      int layer[2];
      for (size_t k = 0; k < 2; ++k) {
        if (!pair[k].is_string()) return field + "[" + std::to_string(k) + "]: expected a layer name";
        layer[k] = FindLayer(out, pair[k].get<std::string>());
        if (layer[k] < 0)
          return field + "[" + std::to_string(k) + "]: unknown layer " + Quoted(pair[k].get<std::string>());
      }
      SetIgnore(out, layer[0], layer[1], true);
    }
  }

  // A document without gravity gets the default, not the value in force before loading.
  out.gravity = kDefaultGravity;
  if (const auto gravity = doc.find("gravity"); gravity != doc.end()) {
    if (!gravity->is_array() || gravity->size() != 3) return "gravity: expected an array of 3 numbers (m/s²)";
    for (size_t k = 0; k < 3; ++k) {
      if (!(*gravity)[k].is_number()) return "gravity[" + std::to_string(k) + "]: expected a number";
      out.gravity[static_cast<int>(k)] = (*gravity)[k].get<float>();
    }
  }
  return {};
}

// Gives LayerToName something lasting to refer to when the layer is out of range.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}

}  // namespace

namespace physics_detail {

// Masking keeps the index inside the array for any int: 32 reads layer 0 and -1 reads layer 31.
uint32_t CollisionMaskOf(int layer) { return S().current.masks[static_cast<size_t>(layer) & 31u]; }
uint32_t MatrixVersion() { return S().version; }

}  // namespace physics_detail

int Physics::NameToLayer(std::string_view name) { return FindLayer(S().current, name); }

// The reference points into the live settings, so LoadLayers and ResetLayers change the text
// behind it; copy the name to keep it.
const std::string& Physics::LayerToName(int layer) {
  return ValidLayer(layer) ? S().current.names[static_cast<size_t>(layer)] : EmptyName();
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  assert(ValidLayer(layerA) && ValidLayer(layerB) && "layers are 0..31");
  // Where asserts are compiled out, a bad layer leaves the matrix and its version unchanged.
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  SetIgnore(S().current, layerA, layerB, ignore);
  ++S().version;
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // An invalid layer reports false, the same answer as a pair that collides.
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return !physics_detail::LayersCollide(layerA, layerB);
}

int Physics::GetLayerCollisionMask(int layer) {
  // The bits are returned as a signed int, so a layer that collides with everything gives -1.
  return ValidLayer(layer) ? static_cast<int>(physics_detail::CollisionMaskOf(layer)) : 0;
}

Result<int> Physics::LoadLayers(std::string_view assetPath) {
  auto doc = Resources::LoadJson(assetPath);
  if (!doc) return Result<int>::Failure(doc.error());
  // Parsed into a separate object and moved in only on success, so a faulty document leaves the
  // current names, matrix and gravity as they were. The result is the number of named layers.
  LayerSettings loaded;
  if (std::string error = ParseLayers(**doc, loaded); !error.empty()) {
    auto file = Resources::FileOf(assetPath, ".json");
    return Result<int>::Failure((file ? file->string() : std::string(assetPath)) + ": " + error);
  }
  S().current = std::move(loaded);
  ++S().version;
  int named = 0;
  for (const std::string& n : S().current.names) named += n.empty() ? 0 : 1;
  return named;
}

void Physics::ResetLayers() {
  // Gravity returns to its default along with the names and the matrix.
  S().current = LayerSettings();
  ++S().version;
}

// The version stays as it is, because it only tracks the matrix.
void Physics::SetGravity(const glm::vec3& g) { S().current.gravity = g; }

glm::vec3 Physics::gravity() { return S().current.gravity; }

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  int mask = 0;
  for (std::string_view name : layerNames) {
    const int layer = Physics::NameToLayer(name);
    // An unknown name is logged and skipped while the others still count; with names for layers 0
    // and 8 the mask is 1 + 256 = 257.
    if (layer < 0) {
      Log::Warning("LayerMask::GetMask: no layer named " + Quoted(name));
      continue;
    }
    // Shifting an unsigned one lets layer 31 use the top bit.
    mask |= static_cast<int>(1u << layer);
  }
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& layerNames) {
  int mask = 0;
  // Going name by name through the other overload gives the same warnings; an empty list yields 0.
  for (const std::string& name : layerNames) mask |= GetMask({std::string_view(name)});
  return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return Physics::NameToLayer(name); }
const std::string& LayerMask::LayerToName(int layer) { return Physics::LayerToName(layer); }

}  // namespace engine
