/*
 * Keeps the process-wide tables of component types and enums, and reads the JSON shapes that the
 * header's field codecs share. Registration fills the tables; lookups by type go through a small
 * cache keyed by the address of the type's name. Field and handler searches walk from a type up
 * its chain of bases. Readers report to their ReadContext and return false, and lists wrap that
 * context so a message carries its element's index.
 */
#include "engine/content/Reflect.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Looking a type up by std::type_index hashes its mangled name on every call, and the loader,
// Instantiate and the enum codecs ask for the same few types thousands of times a level. A
// type_info's name is one string for the whole run, so its address keys the answers already
// found. Only found answers are kept: entries are never removed, while a type registered later
// must still be found.
template <class V>
class FoundByName {
 public:
  template <class Lookup>
  V* Get(std::type_index type, Lookup&& lookup) {
    // Compared as a pointer, not as text. Were one type's name to turn up at a second address, it
    // would just get a second entry from the same lookup.
    const char* key = type.name();
    if (auto it = found_.find(key); it != found_.end()) return it->second;
    V* value = lookup();
    if (value) found_.emplace(key, value);
    return value;
  }

 private:
  std::unordered_map<const char*, V*> found_;
};

}  // namespace

TypeRegistry& TypeRegistry::Instance() {
  // Built on first use, because LUMORA_COMPONENT registers from static initialisers in many source
  // files, whose order across files is not fixed.
  static TypeRegistry registry;
  return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type) {
  // A type registered twice keeps its first entry and first name; the new name is ignored.
  if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
  // Held by pointer so its address stays the same while types_ grows: both maps, the lookup cache
  // and recipe steps keep raw TypeInfo pointers.
  auto info = std::make_unique<TypeInfo>();
  info->name = std::move(name);
  info->type = type;
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[raw->name] = raw;
  byType_[type] = raw;
  return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  const auto lookup = [&]() -> TypeInfo* {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
  };
  static FoundByName<TypeInfo> found;  // for Instance(), the process's one registry
  return this == &Instance() ? found.Get(type, lookup) : lookup();
}

// typeid gives the object's dynamic class, and only that exact class is looked up: an unregistered
// subclass gives null even if its base is registered.
const TypeInfo* TypeRegistry::Of(const Component& component) const { return Find(typeid(component)); }

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

const TypeInfo* TypeInfo::Base() const {
  // void stands for "no base declared". The base is looked up on each call instead of being stored
  // as a pointer, so a class may register before its base does. A base that never registered ends
  // the chain here.
  if (baseType == typeid(void)) return nullptr;
  return TypeRegistry::Instance().Find(baseType);
}

// The nearest type wins, so a field hides one of the same name in a base. The result points into
// the type's fields vector and would dangle if a field were added to that type afterwards.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const FieldInfo& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const HandlerInfo* TypeInfo::FindHandler(std::string_view handler) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    for (const HandlerInfo& h : t->handlers)
      if (h.name == handler) return &h;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->Base())
    if (t == &other) return true;
  return false;
}

bool InvokeHandler(Component& component, std::string_view name) {
  const TypeInfo* info = TypeRegistry::Instance().Of(component);
  if (!info) return false;
  if (const size_t dot = name.find('.'); dot != std::string_view::npos) {
    const std::string_view cls = name.substr(0, dot);
    bool matches = false;
    // The class part may name the component's own type or one of its bases.
    // "HomeScreen.ClickStartGame" has its dot at 10, so the class is the first 10 characters and
    // removing 11 leaves "ClickStartGame".
    for (const TypeInfo* t = info; t && !matches; t = t->Base()) matches = t->name == cls;
    if (!matches) return false;
    name.remove_prefix(dot + 1);
  }
  // Searched from the component's own type even when the prefix named a base, so a handler of the
  // same name in a derived type is the one called.
  const HandlerInfo* h = info->FindHandler(name);
  if (!h) return false;
  h->call(component);
  return true;
}

int InvokeHandlerOnObject(GameObject& object, std::string_view name) {
  int called = 0;
  // By index: a handler may add components.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (!c->IsActiveAndEnabled() || c->IsDestroying()) continue;
    if (InvokeHandler(*c, name)) ++called;
  }
  return called;
}

namespace {
std::unordered_map<std::type_index, EnumInfo>& Enums() {
  // An unordered_map keeps its elements in place when it rehashes, so the EnumInfo pointers that
  // FindEnum caches stay good as more enums register.
  static std::unordered_map<std::type_index, EnumInfo> enums;
  return enums;
}
}  // namespace

const EnumInfo* FindEnum(std::type_index type) {
  static FoundByName<EnumInfo> found;  // registering again replaces the value in place
  return found.Get(type, [&]() -> EnumInfo* {
    auto it = Enums().find(type);
    return it == Enums().end() ? nullptr : &it->second;
  });
}

void RegisterEnumInfo(std::type_index type, EnumInfo info) { Enums()[type] = std::move(info); }

const char* JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    // The JSON library stores 5 as unsigned and -5 as signed, so both count as whole; 5.0 is a
    // float and is called "a number".
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "a whole number";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

bool ReadFloats(float* out, int count, const Json& j, ReadContext& ctx) {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    ctx.Error("expected an array of " + std::to_string(count) + " numbers, found " + JsonTypeName(j));
    return false;
  }
  for (int i = 0; i < count; ++i) {
    const Json& e = j[static_cast<size_t>(i)];
    if (!e.is_number()) {
      ctx.Error("expected an array of " + std::to_string(count) + " numbers; element " + std::to_string(i) +
                " is " + JsonTypeName(e));
      return false;
    }
    // Stored as it goes: for three floats, [1, 2, "x"] has already written 1 and 2 when element 2
    // is refused, so after false the output may be partly changed.
    out[i] = e.get<float>();
  }
  return true;
}

bool ReadEnumValue(std::type_index type, long long& out, const Json& j, ReadContext& ctx) {
  const EnumInfo* info = FindEnum(type);
  // A whole number is taken as it is, without checking that a registered value matches, and works
  // for enums that were never registered. 1.5 is not whole and falls through to the last error.
  if (j.is_number_integer()) {
    out = j.get<long long>();
    return true;
  }
  if (j.is_string() && info) {
    const std::string& name = j.get_ref<const std::string&>();
    for (const auto& [n, v] : info->values)
      if (n == name) {
        out = v;
        return true;
      }
    std::string known;
    for (const auto& [n, v] : info->values) known += (known.empty() ? "" : ", ") + n;
    ctx.Error("\"" + name + "\" is not a " + info->name + " (one of " + known + ")");
    return false;
  }
  ctx.Error(std::string("expected ") + (info ? "a " + info->name + " name or number" : "a number") + ", found " +
            JsonTypeName(j));
  return false;
}

namespace {

// Prefixes errors with "[index]" so they name the element.
class ElementContext final : public ReadContext {
 public:
  ElementContext(ReadContext& outer, size_t index) : outer_(outer), index_(index) {}
  // Lists within lists add one index per level: message m from element 2 of element 1 leaves the
  // outer context as "[1]: [2]: m".
  void Error(std::string message) override { outer_.Error("[" + std::to_string(index_) + "]: " + message); }
  // Handed straight on, since this context lasts for one pass of the loop while the assignment
  // waits until all objects exist.
  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string expected) override {
    outer_.DeferReference(value, std::move(assign), std::move(expected));
  }

 private:
  ReadContext& outer_;
  size_t index_;
};

}  // namespace

bool ReadArrayElements(const Json& j, ReadContext& ctx, size_t& count,
                       const std::function<bool(size_t, const Json&, ReadContext&)>& read) {
  if (!j.is_array()) {
    ctx.Error(std::string("expected an array, found ") + JsonTypeName(j));
    return false;
  }
  count = j.size();
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    ElementContext element(ctx, i);
    // The read stands before "&& ok" so that it still runs after an earlier failure; the other way
    // round, only the first bad element would be reported.
    ok = read(i, j[i], element) && ok;
  }
  return ok;
}

}  // namespace engine
