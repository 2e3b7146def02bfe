// Material: how a surface is shaded — a shader name plus named float, colour and texture
// properties. Materials are shared assets: renderers hold a std::shared_ptr<const Material>,
// so every renderer using "Material/Wall" batches with the others. To change one object's
// look, take a private copy (Renderer::material() does this on first use).
//
//   auto die = Materials::Load("Material/EnemyDie2");           // cached per path
//   if (!die) Log::Error(die.error());                            // names the file and field
//   auto mine = std::make_shared<Material>(**die);                // an independent copy
//   mine->SetFloat("_GrayFactor", 0.3f);
//
// Asset files, content/Material/<Name>.json:
//   {"shader": "Lumora/Lit", "renderQueue": 2000,
//    "floats": {"_GrayFactor": 0.3}, "colors": {"_Color": [1, 0.8, 0.8, 1]},
//    "textures": {"_MainTex": "Textures/Enemy"}}
// Every key is optional; any other key is an error.
//
// Shaders the platform renderer provides:
//   "Lumora/Lit"      lit by the main light, casts and receives shadows (the default)
//   "Lumora/Unlit"    colour and texture only
//   "Lumora/Particle" camera-facing particle quads, alpha-blended
//   "Lumora/Line"     camera-facing line strips, alpha-blended
// Properties they read:
//   "_Color"       vec4, linear RGBA tint (white when absent)
//   "_MainTex"     texture path, multiplied by _Color (none: plain colour)
//   "_GrayFactor"  float 0..1, how far the colour is faded towards its own grey
//                  (0 or absent: full colour; death materials run it from 0.3 to 1.0)
//   "_FlashAmount" float 0..1, how much of _FlashColor is mixed over the result (hit flash)
//   "_FlashColor"  vec4, the flash tint (white when absent)
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace engine {

/// Draw-order bands: lower queues draw first; queues from TRANSPARENT on are sorted back to front.
namespace RenderQueue {
inline constexpr int BACKGROUND = 1000;
inline constexpr int GEOMETRY = 2000;
inline constexpr int ALPHA_TEST = 2450;
inline constexpr int TRANSPARENT = 3000;
inline constexpr int OVERLAY = 4000;
}  // namespace RenderQueue

class Material {
 public:
  template <class T>
  struct Property {
    std::string name;
    T value;
  };

  explicit Material(std::string shader = "Lumora/Lit");
  /// A copy is a new material (its own id) with the same shader and properties.
  Material(const Material& other);
  Material& operator=(const Material& other);

  /// Unique per Material object in this process; renderers batch by it.
  uint32_t id() const { return id_; }
  /// Bumped by every change, so the platform can refresh what it uploaded.
  uint32_t version() const { return version_; }

  /// The asset path it was loaded from ("Material/Wall"); copies keep it. Empty for
  /// materials made in code.
  const std::string& assetPath() const { return assetPath_; }
  /// For logs: the asset path, with " (Instance)" on copies.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader);
  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue);
  bool IsTransparent() const { return renderQueue_ >= RenderQueue::TRANSPARENT; }

  /// Whether a float, colour or texture property of this name is set.
  bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  /// 0 when the property is not set.
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, const glm::vec4& rgba);
  /// White (1, 1, 1, 1) when the property is not set.
  glm::vec4 GetColor(std::string_view name) const;
  /// A texture by asset path ("Textures/Enemy"); empty clears it.
  void SetTexture(std::string_view name, std::string path);
  /// "" when the property is not set.
  const std::string& GetTexture(std::string_view name) const;

  glm::vec4 color() const { return GetColor("_Color"); }
  void SetColor(const glm::vec4& rgba) { SetColor("_Color", rgba); }

  // Everything set, for the platform to upload as uniforms.
  const std::vector<Property<float>>& floats() const { return floats_; }
  const std::vector<Property<glm::vec4>>& colors() const { return colors_; }
  const std::vector<Property<std::string>>& textures() const { return textures_; }

 private:
  friend class Materials;
  void Touch() { ++version_; }

  uint32_t id_;
  uint32_t version_ = 1;
  std::string assetPath_;
  std::string name_;
  std::string shader_;
  int renderQueue_ = RenderQueue::GEOMETRY;
  std::vector<Property<float>> floats_;
  std::vector<Property<glm::vec4>> colors_;
  std::vector<Property<std::string>> textures_;
};

using SharedMaterial = std::shared_ptr<const Material>;

/// Loads material assets and keeps one shared copy per path (and content root).
class Materials {
 public:
  /// "Material/EnemyDie2" -> content/Material/EnemyDie2.json. Errors name the file and the
  /// field ("content/Material/X.json: floats._GrayFactor: expected a number, found a string").
  static Result<SharedMaterial> Load(std::string_view path);
  /// Parses a material document without caching (tools, tests); `source` names it in errors.
  static Result<std::shared_ptr<Material>> FromJson(const nlohmann::json& document, std::string_view source);
  /// The document FromJson reads back into an equal material.
  static nlohmann::json ToJson(const Material& material);

  /// What draws when a renderer has no material: "Material/Default", "Material/Particle" and
  /// "Material/Line" from the content when they load, else built-in equivalents. Never null.
  static SharedMaterial Default();
  static SharedMaterial DefaultParticle();
  static SharedMaterial DefaultLine();

  /// Forgets the cache (content reloaded by tools); renderers keep what they hold.
  static void ClearCache();
};

}  // namespace engine
