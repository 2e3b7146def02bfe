/*
 * Keeps a material's named floats, colours and textures, and loads materials from JSON through a
 * cache. Load() tries the cache first, then reads the file and lets FromJson() check it before the
 * result is stored. The default materials go through Load() too, but fall back to a built-in one.
 * Cached materials are shared: callers asking for the same path get the same object until
 * ClearCache() or a change of content root.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Ids start at 1, and the atomic counter keeps two threads from drawing the same one.
uint32_t NextMaterialId() {
  static std::atomic<uint32_t> next{1};
  return next++;
}

// The pointer leads into the vector, so it holds only until a property is added or removed.
template <class T>
T* FindProperty(std::vector<Material::Property<T>>& list, std::string_view name) {
  for (auto& p : list)
    if (p.name == name) return &p.value;
  return nullptr;
}

template <class T>
const T* FindProperty(const std::vector<Material::Property<T>>& list, std::string_view name) {
  for (const auto& p : list)
    if (p.name == name) return &p.value;
  return nullptr;
}

// Overwriting in place keeps each name once in the list, which matters because FindProperty()
// stops at the first match.
template <class T>
void SetProperty(std::vector<Material::Property<T>>& list, std::string_view name, T value) {
  if (T* existing = FindProperty(list, name)) {
    *existing = std::move(value);
    return;
  }
  list.push_back({std::string(name), std::move(value)});
}

constexpr std::string_view kInstanceSuffix = " (Instance)";

// is_transparent here and std::equal_to<> in the map are both needed before find() accepts a
// string_view.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Materials by path; looked up with the path as the field wrote it, without building a key.
using ByPath = std::unordered_map<std::string, SharedMaterial, StringHash, std::equal_to<>>;

struct Cache {
  // By content root, then by path, so tests and tools that switch roots never mix assets.
  std::unordered_map<std::filesystem::path::string_type, ByPath> loaded;
  // Kept apart from `loaded`, so that Load() never returns a built-in fallback as if it had come
  // from a file.
  std::unordered_map<std::filesystem::path::string_type, ByPath> defaults;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The materials of the current content root (every renderer in a file asks, so no copies).
ByPath& ForRoot(std::unordered_map<std::filesystem::path::string_type, ByPath>& byRoot) {
  const std::filesystem::path::string_type& root = Resources::ContentRoot().native();
  auto it = byRoot.find(root);
  // The returned reference survives the adding of other roots, as unordered_map does not move its
  // elements, but it does not survive ClearCache().
  if (it == byRoot.end()) it = byRoot.emplace(root, ByPath{}).first;
  return it->second;
}

// The choice is remembered even when it is the fallback, so a broken file is warned about once,
// and a file added later goes unnoticed until ClearCache().
SharedMaterial DefaultFor(std::string_view path, const char* shader, int queue) {
  ByPath& defaults = ForRoot(TheCache().defaults);
  if (auto it = defaults.find(path); it != defaults.end()) return it->second;
  SharedMaterial chosen;
  // A missing file leads silently to the built-in material; a file that exists but fails to load
  // is logged first.
  if (Resources::Exists(path)) {
    if (auto loaded = Materials::Load(path)) {
      chosen = *loaded;
    } else {
      Log::Warning(loaded.error() + " (using the built-in material instead)");
    }
  }
  if (!chosen) {
    auto builtin = std::make_shared<Material>(shader);
    builtin->SetRenderQueue(queue);
    builtin->SetName(std::string(path) + " (built-in)");
    chosen = builtin;
  }
  defaults.insert_or_assign(std::string(path), chosen);
  return chosen;
}

}  // namespace

Material::Material(std::string shader) : id_(NextMaterialId()), shader_(std::move(shader)) {}

// The copy draws an id of its own, so the two can be told apart although their contents match.
Material::Material(const Material& other)
    : id_(NextMaterialId()),
      assetPath_(other.assetPath_),
      name_(other.name_),
      shader_(other.shader_),
      renderQueue_(other.renderQueue_),
      floats_(other.floats_),
      colors_(other.colors_),
      textures_(other.textures_) {
  // Copying a copy must not stack the suffix: "Wall" becomes "Wall (Instance)", and a copy of that
  // keeps the same name.
  const bool marked = name_.size() >= kInstanceSuffix.size() &&
                      std::string_view(name_).substr(name_.size() - kInstanceSuffix.size()) == kInstanceSuffix;
  if (!marked) name_ += kInstanceSuffix;
}

// Unlike the copy constructor, assignment keeps this material's id_ and takes the other's name
// without a suffix. Self-assignment returns before Touch(), since nothing changes.
Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  assetPath_ = other.assetPath_;
  name_ = other.name_;
  shader_ = other.shader_;
  renderQueue_ = other.renderQueue_;
  floats_ = other.floats_;
  colors_ = other.colors_;
  textures_ = other.textures_;
  Touch();
  return *this;
}

void Material::SetShader(std::string shader) {
  shader_ = std::move(shader);
  Touch();
}

void Material::SetRenderQueue(int queue) {
  renderQueue_ = queue;
  Touch();
}

bool Material::HasProperty(std::string_view name) const {
  return FindProperty(floats_, name) || FindProperty(colors_, name) || FindProperty(textures_, name);
}

void Material::SetFloat(std::string_view name, float value) {
  SetProperty(floats_, name, value);
  Touch();
}

float Material::GetFloat(std::string_view name) const {
  const float* v = FindProperty(floats_, name);
  // An unset float reads as 0, just like one set to 0; HasProperty() tells them apart.
  return v ? *v : 0.0f;
}

void Material::SetColor(std::string_view name, const glm::vec4& rgba) {
  SetProperty(colors_, name, rgba);
  Touch();
}

glm::vec4 Material::GetColor(std::string_view name) const {
  const glm::vec4* v = FindProperty(colors_, name);
  // White is the fallback because multiplying by it changes nothing.
  return v ? *v : glm::vec4(1.0f);
}

void Material::SetTexture(std::string_view name, std::string path) {
  if (path.empty()) {
    // An empty path removes the entry instead of storing an empty string, so HasProperty() finds
    // no texture under that name.
    std::erase_if(textures_, [name](const Property<std::string>& p) { return p.name == name; });
  } else {
    SetProperty(textures_, name, std::move(path));
  }
  Touch();
}

const std::string& Material::GetTexture(std::string_view name) const {
  // Static, so the returned reference stays valid after the call.
  static const std::string kNone;
  const std::string* v = FindProperty(textures_, name);
  return v ? *v : kNone;
}

// ---- loading ----------------------------------------------------------------------------

Result<std::shared_ptr<Material>> Materials::FromJson(const nlohmann::json& doc, std::string_view source) {
  using R = Result<std::shared_ptr<Material>>;
  const std::string where(source);
  auto fail = [&where](const std::string& field, const std::string& what) {
    return R::Failure(where + ": " + field + ": " + what);
  };
  if (!doc.is_object()) return R::Failure(where + ": expected an object, found " + JsonTypeName(doc));

  // Members are filled directly, without Touch(), as nobody else holds this material yet. Any
  // failure below discards it, so callers never get a half-read one.
  auto m = std::make_shared<Material>();
  for (const auto& [key, value] : doc.items()) {
    if (key == "shader") {
      if (!value.is_string() || value.get<std::string>().empty())
        return fail(key, std::string("expected a shader name, found ") + JsonTypeName(value));
      m->shader_ = value.get<std::string>();
    } else if (key == "renderQueue") {
      // The range is tested as long long before narrowing to int; otherwise 4294967297 could turn
      // into 1 and pass.
      if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 5000)
        return fail(key, "expected a whole number from 0 to 5000");
      m->renderQueue_ = value.get<int>();
    } else if (key == "floats" || key == "colors" || key == "textures") {
      if (!value.is_object()) return fail(key, std::string("expected an object, found ") + JsonTypeName(value));
      for (const auto& [name, v] : value.items()) {
        // Gives errors the full place, such as "floats._Cutoff" for the name _Cutoff inside
        // "floats".
        const std::string field = key + "." + name;
        if (key == "floats") {
          if (!v.is_number()) return fail(field, std::string("expected a number, found ") + JsonTypeName(v));
          SetProperty(m->floats_, name, v.get<float>());
        } else if (key == "colors") {
          const bool ok = v.is_array() && (v.size() == 3 || v.size() == 4) &&
                          std::all_of(v.begin(), v.end(), [](const nlohmann::json& e) { return e.is_number(); });
          if (!ok) return fail(field, std::string("expected [r, g, b] or [r, g, b, a] numbers, found ") + JsonTypeName(v));
          // Alpha starts at 1, so [0.2, 0.4, 0.6] becomes an opaque (0.2, 0.4, 0.6, 1).
          glm::vec4 c(1.0f);
          for (size_t i = 0; i < v.size(); ++i) c[static_cast<int>(i)] = v[i].get<float>();
          SetProperty(m->colors_, name, c);
        } else {
          // The type is tested first, because get<std::string>() throws on any other kind of
          // value.
          if (!v.is_string() || !Resources::IsSafePath(v.get<std::string>()))
            return fail(field, "expected a texture asset path such as \"Textures/Wall\"");
          SetProperty(m->textures_, name, v.get<std::string>());
        }
      }
    } else {
      // Unknown keys fail instead of being skipped, so a misspelling such as "colour" is noticed.
      return fail(key, "unknown field (a material has shader, renderQueue, floats, colors and textures)");
    }
  }
  return m;
}

nlohmann::json Materials::ToJson(const Material& m) {
  // The three groups appear only when they have entries, as doc["floats"] and its like are created
  // by the first write. Name and asset path are not written.
  nlohmann::json doc = {{"shader", m.shader_}, {"renderQueue", m.renderQueue_}};
  for (const auto& p : m.floats_) doc["floats"][p.name] = p.value;
  for (const auto& p : m.colors_) doc["colors"][p.name] = {p.value.r, p.value.g, p.value.b, p.value.a};
  for (const auto& p : m.textures_) doc["textures"][p.name] = p.value;
  return doc;
}

Result<SharedMaterial> Materials::Load(std::string_view path) {
  using R = Result<SharedMaterial>;
  ByPath& loaded = ForRoot(TheCache().loaded);
  // Only successes are stored, so a path that failed is tried afresh on the next call.
  if (auto it = loaded.find(path); it != loaded.end()) return it->second;

  // Supplies the file name that parse errors quote; LoadJson() takes the asset path itself.
  auto file = Resources::FileOf(path, ".json");
  if (!file) return R::Failure("material \"" + std::string(path) + "\": " + file.error());
  auto doc = Resources::LoadJson(path);
  if (!doc) return R::Failure("material \"" + std::string(path) + "\": " + doc.error());
  auto parsed = FromJson(**doc, file->string());
  if (!parsed) return R::Failure(parsed.error());
  std::shared_ptr<Material> m = *parsed;
  m->assetPath_ = std::string(path);
  m->name_ = std::string(path);
  SharedMaterial shared = m;
  loaded.insert_or_assign(std::string(path), shared);
  return shared;
}

SharedMaterial Materials::Default() { return DefaultFor("Material/Default", "Lumora/Lit", RenderQueue::GEOMETRY); }
SharedMaterial Materials::DefaultParticle() {
  return DefaultFor("Material/Particle", "Lumora/Particle", RenderQueue::TRANSPARENT);
}
SharedMaterial Materials::DefaultLine() { return DefaultFor("Material/Line", "Lumora/Line", RenderQueue::TRANSPARENT); }

// Drops only the cache's own references: renderers still holding a material keep it, while the
// next Load() of that path makes a separate object.
void Materials::ClearCache() {
  TheCache().loaded.clear();
  TheCache().defaults.clear();
}

}  // namespace engine
