// The UI as files describe it: registered types, fields and enums, and handler bindings read
// from JSON with their references resolved afterwards, as the scene loader does.
#include <functional>

#include "engine/content/Reflect.h"
#include "engine/ui/HandlerBindingCodec.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace uitest {
namespace {

// Collects errors and deferred references; Resolve() finds them by path, as a loader would.
class FileContext final : public ReadContext {
 public:
  // Errors pile up here instead of ending the read, so a test can go on to check both the message
  // and what the field still holds.
  void Error(std::string message) override { errors.push_back(std::move(message)); }
  // Nothing is looked up yet. The path is kept as text beside its callback, so a file may refer to
  // an object that is created after the reference is read.
  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string expected) override {
    pending.push_back({value.get<std::string>(), std::move(assign), std::move(expected)});
  }
  // Call this once the objects exist. The callback itself judges whether the found object fits,
  // and a false from it becomes an error. Clearing the list keeps a second call from assigning the
  // same references again.
  void Resolve() {
    for (auto& p : pending)
      if (!p.assign(GameObject::Find(p.path))) errors.push_back(p.path + " is not a " + p.expected);
    pending.clear();
  }
  // The strings are copies, so the parsed Json may be gone by the time Resolve() runs.
  struct Pending {
    std::string path;
    std::function<bool(Object*)> assign;
    std::string expected;
  };
  std::vector<std::string> errors;
  std::vector<Pending> pending;
};

// The reverse of FileContext: an object becomes the path that GameObject::Find takes back. A null
// target, or one that is not a GameObject, is written as an empty Json value.
class PathWriter final : public WriteContext {
 public:
  Json Reference(const Object* target) override {
    const auto* go = dynamic_cast<const GameObject*>(target);
    return go ? Json(UiPath(go)) : Json();
  }
};

// Goes through the registry by the component's own type, the same route for each field under test.
// An unregistered type and an unknown field both give "no field ..." and false; otherwise the
// result is the field reader's own.
bool ReadField(Component& c, const std::string& field, const Json& value, FileContext& ctx) {
  const TypeInfo* type = TypeRegistry::Instance().Of(c);
  const FieldInfo* info = type ? type->FindField(field) : nullptr;
  if (!info) {
    ctx.errors.push_back("no field " + field);
    return false;
  }
  return info->read(c, value, ctx);
}

using UiBindingTest = UiTestWorld;

TEST_F(UiBindingTest, EveryWidgetIsRegisteredWithItsFields) {
  // The lists are a minimum: a type may have more fields and still pass. RectMask's empty list
  // checks just that the type is registered and can be created.
  const std::pair<const char*, std::vector<const char*>> expected[] = {
      {"Canvas", {"referenceResolution", "matchWidthOrHeight", "sortingOrder", "renderMode", "worldCamera"}},
      {"RectTransform", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
      {"Image", {"color", "raycastTarget", "sprite", "imageType", "fillMethod", "fillOrigin", "fillAmount",
                 "fillClockwise", "preserveAspect", "border"}},
      {"RawImage", {"color", "texture", "textureOwner", "uvRect"}},
      {"Text", {"text", "fontSize", "alignment", "outline", "outlineColor", "outlineWidth", "bestFit"}},
      {"Button", {"interactable", "onClick"}},
      {"Toggle", {"interactable", "isOn", "group", "onValueChanged"}},
      {"ToggleGroup", {"allowSwitchOff"}},
      {"ScrollRect", {"content", "viewport", "vertical", "horizontal", "movementType", "inertia"}},
      {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
      {"RectMask", {}},
      {"TouchSurface", {"onPointerDown", "onPointerUp", "onPointerDrag"}},
  };
  for (const auto& [name, fields] : expected) {
    SCOPED_TRACE(name);
    const TypeInfo* type = TypeRegistry::Instance().Find(name);
    // This has to be an ASSERT, because the lines below dereference the pointer.
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->create) << "files can create it";
    for (const char* f : fields) EXPECT_NE(type->FindField(f), nullptr) << f;
  }
  EXPECT_FALSE(TypeRegistry::Instance().Find("Graphic")->create) << "only its kinds are made";
}

TEST_F(UiBindingTest, EnumsReadByName) {
  auto* image = Box(canvasObject, "Bar", {540, 960}, {400, 40})->AddComponent<Image>();
  FileContext ctx;
  EXPECT_TRUE(ReadField(*image, "imageType", "FILLED", ctx));
  EXPECT_TRUE(ReadField(*image, "fillMethod", "RADIAL_90", ctx));
  EXPECT_EQ(image->type, Image::Type::FILLED);
  EXPECT_EQ(image->fillMethod, Image::FillMethod::RADIAL_90);
  // "RADIAL" is merely the start of several valid names, so this also shows that a partial match
  // is refused.
  EXPECT_FALSE(ReadField(*image, "fillMethod", "RADIAL", ctx));
  ASSERT_EQ(ctx.errors.size(), 1u);
  EXPECT_NE(ctx.errors[0].find("RADIAL_360"), std::string::npos) << "names the choices: " << ctx.errors[0];
  EXPECT_EQ(image->fillMethod, Image::FillMethod::RADIAL_90) << "bad input changes nothing";
}

TEST_F(UiBindingTest, AClickBindingFromAFileReachesItsHandler) {
  GameObject* home = GameObject::Create("Home");
  home->transform()->SetParent(canvasObject->transform(), false);
  home->AddComponent<HomeScreen>();
  GameObject* play = Box(home, "BtnPlay", {540, 960}, {300, 150});
  play->AddComponent<Image>();
  auto* button = play->AddComponent<Button>();

  FileContext ctx;
  // The handler name is stored during the read, while the target path waits in ctx until
  // Resolve().
  ASSERT_TRUE(ReadField(*button, "onClick",
                        Json::parse(R"([{"target": "Canvas/Home", "handler": "HomeScreen.ClickStartGame"}])"), ctx));
  EXPECT_EQ(button->onClick.size(), 1u);
  EXPECT_FALSE(button->onClick[0].target) << "resolved only once the whole tree exists";
  ctx.Resolve();
  EXPECT_TRUE(ctx.errors.empty());
  EXPECT_EQ(button->onClick[0].target.Get(), home);

  // Writing gives back the same JSON that was read, so a load followed by a save keeps the binding
  // intact.
  PathWriter writer;
  EXPECT_EQ(FieldCodec<std::vector<HandlerBinding>>::Write(button->onClick, writer),
            Json::parse(R"([{"target": "Canvas/Home", "handler": "HomeScreen.ClickStartGame"}])"));

  EXPECT_TRUE(ui::Press("HomeScreen.ClickStartGame"));
  EXPECT_EQ(calls, (std::vector<std::string>{"HomeScreen.ClickStartGame"}));
}

struct BadBinding {
  // The text to parse, and a fragment that the first reported error has to contain.
  const char* json;
  const char* error;
};

TEST_F(UiBindingTest, BadBindingsAreClearErrorsAndKeepTheOldValue) {
  const BadBinding cases[] = {
      {R"([{"target": "Canvas", "handler": "HomeScreen.ClickStartGam"}])", "[0]: handler: \"HomeScreen.ClickStartGam\": HomeScreen has no handler ClickStartGam"},
      {R"([{"target": "Canvas", "handler": "HomeScren.ClickStartGame"}])", "there is no component type HomeScren"},
      {R"([{"target": "Canvas", "handlr": "HomeScreen.ClickStartGame"}])", "[0]: unknown key \"handlr\""},
      {R"([{"handler": 7}])", "[0]: handler: expected a string"},
      {R"(["HomeScreen.ClickStartGame"])", "[0]: expected {\"target\""},
      {R"({"handler": "HomeScreen.ClickStartGame"})", "expected an array"},
  };
  auto* button = Box(canvasObject, "Btn", {540, 960}, {300, 150})->AddComponent<Button>();
  // A valid binding that every case must leave alone. The button is shared by the loop, so a bad
  // read that changed it would show up here.
  button->onClick = {{canvasObject, "HomeScreen.ClickShop"}};
  for (const BadBinding& c : cases) {
    SCOPED_TRACE(c.json);
    // A new context for each case, so errors[0] belongs to this input and not to an earlier one.
    FileContext ctx;
    EXPECT_FALSE(ReadField(*button, "onClick", Json::parse(c.json), ctx));
    ASSERT_FALSE(ctx.errors.empty());
    EXPECT_NE(ctx.errors[0].find(c.error), std::string::npos) << ctx.errors[0];
    ASSERT_EQ(button->onClick.size(), 1u);
    EXPECT_EQ(button->onClick[0].handler, "HomeScreen.ClickShop");
  }
  // A binding may leave its target out; it complains only when used.
  FileContext ctx;
  EXPECT_TRUE(ReadField(*button, "onClick", Json::parse(R"([{"handler": "HomeScreen.ClickShop"}])"), ctx));
  EXPECT_TRUE(ctx.errors.empty());
}

}  // namespace
}  // namespace uitest
