// Reflect: each component type registers, once and next to its class, its name, its
// serialisable fields and its bindable handlers. The scene loader, Instantiate, buttons,
// toggles and animation events all work through this registry.
//
// In the component's .cpp file:
//   LUMORA_COMPONENT(Lumora::UI::HomeScreen, HomeScreen) {
//     t.Base<engine::Component>();                       // optional; fields/handlers inherit
//     t.Field("levelText", &HomeScreen::levelText);      // Ref<Text>, float, enum, vector ...
//     t.Handler("ClickStartGame", &HomeScreen::ClickStartGame);
//   }
//
// Field values are JSON (nlohmann). Supported field types: bool, integers, float, double,
// std::string, glm::vec2/3/4, glm::quat (Euler degrees [x, y, z]), registered enums (by
// name or number), std::vector<T> of any supported T, Ref<GameObject> and Ref<SomeComponent>
// (a reference to another object, resolved after the whole tree is built). Other modules
// add their own types by specialising FieldCodec<T> (assets such as materials or clips).
#pragma once

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

using Json = nlohmann::json;

/// What a field reader reports to, and where references wait for the tree to be complete.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  /// Records an error at the field being read ("expected a number").
  virtual void Error(std::string message) = 0;
  /// Asks for `value` (a reference as written in the file) to be resolved once every object
  /// exists; `assign` gets the target (a GameObject or Component) and returns false when it
  /// is of the wrong kind, which is reported with `expected`.
  virtual void DeferReference(const Json& value, std::function<bool(Object* target)> assign,
                              std::string expected) = 0;
};

/// How a field writer turns a reference into JSON (Instantiate remaps references inside the copy).
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  virtual Json Reference(const Object* target) = 0;
};

/// Reads and writes one field type. Specialise for new types.
template <class T, class Enable = void>
struct FieldCodec;

struct FieldInfo {
  std::string name;
  std::function<bool(Component&, const Json&, ReadContext&)> read;
  std::function<Json(const Component&, WriteContext&)> write;
  /// Set for plain values whose write and read give back exactly what was written (numbers,
  /// strings, float vectors and lists of them): Instantiate assigns them directly.
  std::function<void(const Component& from, Component& to)> copy;
};

/// Field types that Instantiate may copy by assignment: the JSON round trip gives the same value.
/// Enums are plain too (a value is written by its name and read back by it). A module whose own
/// codec round-trips a value type exactly says so by specialising this next to the codec.
template <class F>
struct IsPlainField
    : std::bool_constant<std::is_arithmetic_v<F> || std::is_enum_v<F> || std::is_same_v<F, std::string> ||
                         std::is_same_v<F, glm::vec2> || std::is_same_v<F, glm::vec3> || std::is_same_v<F, glm::vec4>> {};
template <class F>
struct IsPlainField<std::vector<F>> : IsPlainField<F> {};

struct HandlerInfo {
  std::string name;
  std::function<void(Component&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // null for abstract types
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;

  const TypeInfo* Base() const;
  /// Searches this type, then its bases.
  const FieldInfo* FindField(std::string_view field) const;
  const HandlerInfo* FindHandler(std::string_view handler) const;
  bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  /// The registered type of a live component (its most derived registered class).
  const TypeInfo* Of(const Component& component) const;
  TypeInfo& Add(std::string name, std::type_index type);
  std::vector<const TypeInfo*> All() const;

 private:
  // Names are looked up as the file wrote them (every component of every file), without a copy.
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = typeid(B);
    return *this;
  }

  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    // In a file, "type" names the component and "enabled" is every component's switch.
    assert(name != "type" && name != "enabled" && "reserved key in scene files: pick another field name");
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](Component& c, const Json& j, ReadContext& ctx) {
          return FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx);
        },
        [member](const Component& c, WriteContext& ctx) {
          return FieldCodec<F>::Write(static_cast<const T&>(c).*member, ctx);
        },
        {}});
    if constexpr (IsPlainField<F>::value)
      info_.fields.back().copy = [member](const Component& from, Component& to) {
        static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
      };
    return *this;
  }

  template <class C>
  TypeBuilder& Handler(std::string name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.handlers.push_back(HandlerInfo{std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
bool RegisterComponentType(std::string name, void (*reflect)(TypeBuilder<T>&)) {
  TypeInfo& info = TypeRegistry::Instance().Add(std::move(name), typeid(T));
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  TypeBuilder<T> builder(info);
  reflect(builder);
  return true;
}

/// Calls the handler `name` ("Method" or "Class.Method") on one component.
/// Returns false when the component's type has no such handler.
bool InvokeHandler(Component& component, std::string_view name);
/// Calls `name` on every active, enabled component of the object that has it (animation
/// events). Returns how many were called.
int InvokeHandlerOnObject(GameObject& object, std::string_view name);

// ---- enums ------------------------------------------------------------------------------

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, long long>> values;
};
const EnumInfo* FindEnum(std::type_index type);
void RegisterEnumInfo(std::type_index type, EnumInfo info);

/// Registers the names of an enum's values so files can write "GROUND" instead of 0.
template <class E>
bool RegisterEnum(std::string name, std::vector<std::pair<std::string, E>> values) {
  EnumInfo info{std::move(name), {}};
  for (auto& [n, v] : values) info.values.emplace_back(std::move(n), static_cast<long long>(v));
  RegisterEnumInfo(typeid(E), std::move(info));
  return true;
}
/// The registered name of an enum value, or its number as text.
template <class E>
std::string EnumName(E value) {
  if (const EnumInfo* info = FindEnum(typeid(E)))
    for (const auto& [n, v] : info->values)
      if (v == static_cast<long long>(value)) return n;
  return std::to_string(static_cast<long long>(value));
}

// ---- codecs -----------------------------------------------------------------------------

const char* JsonTypeName(const Json& j);

template <>
struct FieldCodec<bool> {
  static bool Read(bool& v, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Error(std::string("expected true or false, found ") + JsonTypeName(j)), false;
    v = j.get<bool>();
    return true;
  }
  static Json Write(bool v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(T& v, const Json& j, ReadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Error(std::string("expected a whole number, found ") + JsonTypeName(j)), false;
    v = j.get<T>();
    return true;
  }
  static Json Write(T v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(T& v, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Error(std::string("expected a number, found ") + JsonTypeName(j)), false;
    v = j.get<T>();
    return true;
  }
  static Json Write(T v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& v, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Error(std::string("expected a string, found ") + JsonTypeName(j)), false;
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v, WriteContext&) { return v; }
};

bool ReadFloats(float* out, int count, const Json& j, ReadContext& ctx);

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool Read(V& v, const Json& j, ReadContext& ctx) { return ReadFloats(&v[0], N, j, ctx); }
  static Json Write(const V& v, WriteContext&) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

/// Rotations are written as Euler degrees [x, y, z].
template <>
struct FieldCodec<glm::quat> {
  static bool Read(glm::quat& q, const Json& j, ReadContext& ctx) {
    glm::vec3 e;
    if (!ReadFloats(&e[0], 3, j, ctx)) return false;
    q = EulerToQuat(e);
    return true;
  }
  static Json Write(const glm::quat& q, WriteContext&) {
    const glm::vec3 e = QuatToEuler(q);
    return Json::array({e.x, e.y, e.z});
  }
};

bool ReadEnumValue(std::type_index type, long long& out, const Json& j, ReadContext& ctx);

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(E& v, const Json& j, ReadContext& ctx) {
    long long raw = 0;
    if (!ReadEnumValue(typeid(E), raw, j, ctx)) return false;
    v = static_cast<E>(raw);
    return true;
  }
  static Json Write(E v, WriteContext&) {
    if (FindEnum(typeid(E))) return EnumName(v);
    return static_cast<long long>(v);
  }
};

/// Reads elements one by one; an error names the element index.
bool ReadArrayElements(const Json& j, ReadContext& ctx, size_t& count,
                       const std::function<bool(size_t index, const Json& element, ReadContext& elementCtx)>& read);

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
    size_t count = 0;
    std::vector<T> tmp;
    // Elements are read in place: a deferred reference keeps the element's address, which
    // holds because the capacity is set once up front and survives the move below (a moved
    // vector keeps its buffer).
    if (j.is_array()) tmp.reserve(j.size());
    const bool ok = ReadArrayElements(j, ctx, count, [&](size_t, const Json& e, ReadContext& c) {
      tmp.emplace_back();
      return FieldCodec<T>::Read(tmp.back(), e, c);
    });
    if (!ok) return false;
    v = std::move(tmp);
    return true;
  }
  static Json Write(const std::vector<T>& v, WriteContext& ctx) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e, ctx));
    return a;
  }
};

template <class T>
bool AssignReference(Ref<T>& ref, Object* target) {
  if (!target) {
    ref.Reset();
    return true;
  }
  if constexpr (std::is_same_v<T, GameObject>) {
    if (auto* go = dynamic_cast<GameObject*>(target)) return ref = go, true;
    if (auto* c = dynamic_cast<Component*>(target)) return ref = c->gameObject(), true;
    return false;
  } else {
    if (auto* t = dynamic_cast<T*>(target)) return ref = t, true;
    if (auto* go = dynamic_cast<GameObject*>(target))
      if (T* c = go->template GetComponent<T>()) return ref = c, true;
    return false;
  }
}

template <class T>
std::string ReferenceTypeName() {
  if constexpr (std::is_same_v<T, GameObject>) {
    return "GameObject";
  } else if (const TypeInfo* info = TypeRegistry::Instance().Find(typeid(T))) {
    return info->name;
  } else {
    return "component";
  }
}

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(Ref<T>& ref, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      ref.Reset();
      return true;
    }
    Ref<T>* slot = &ref;  // a component field or a vector element: both stay put
    ctx.DeferReference(j, [slot](Object* target) { return AssignReference(*slot, target); }, ReferenceTypeName<T>());
    return true;
  }
  static Json Write(const Ref<T>& ref, WriteContext& ctx) { return ctx.Reference(ref.Get()); }
};

}  // namespace engine

#define LUMORA_CONCAT_INNER(a, b) a##b
#define LUMORA_CONCAT(a, b) LUMORA_CONCAT_INNER(a, b)

/// Registers a component type under `Name` (a bare identifier, the name used in files).
/// Follow it with the body that fills the TypeBuilder `t`.
#define LUMORA_COMPONENT(Type, Name)                                                            \
  static void LUMORA_CONCAT(LumoraReflect_, Name)(::engine::TypeBuilder<Type> & t);              \
  [[maybe_unused]] static const bool LUMORA_CONCAT(kLumoraRegistered_, Name) =                  \
      ::engine::RegisterComponentType<Type>(#Name, &LUMORA_CONCAT(LumoraReflect_, Name));        \
  static void LUMORA_CONCAT(LumoraReflect_, Name)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)
