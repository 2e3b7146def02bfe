// Scene loading cost. The budget is a GamePlay reload with its level in 15 ms headless; a level
// is a few hundred objects, so building 300 objects from parsed JSON must stay well below that.
//
// The scene is made here: a level root, the hero, a few platforms and 29 enemy rigs of ten
// parts each (300 objects), with three to four components per rig root, one or two per part,
// and references between them — inline, or with the rigs as instances of one prefab.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/pool/ObjectPool.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Measures building, reloading, copying and pooling of objects described by JSON. Four small
// components cover different field kinds, from plain numbers to enums, quaternions and references,
// and are registered so the loader can create them by name. Part and Rig compose an enemy as JSON,
// and Scene300 repeats it into a full scene, either inline or as prefab instances. The load
// benchmarks feed that document to SceneLoader, while the copy and pool benchmarks load a single
// rig and duplicate it.
enum class Shape { BOX, SPHERE, CAPSULE };

// Its target is a reference to a whole object, which the scene document gives by name.
class Mover : public Component {
 public:
  float speed = 1.0f;
  glm::vec3 axis{0, 1, 0};
  Ref<GameObject> target;
};
class Hitbox : public Component {
 public:
  glm::vec3 size{1.0f};
  glm::vec3 center{0.0f};
  bool trigger = false;
  Shape shape = Shape::BOX;
};
// Covers the harder references: a list of objects, and a reference to a component rather than to
// an object.
class Vitals : public Component {
 public:
  int hp = 10;
  float armor = 0.0f;
  std::vector<Ref<GameObject>> weakPoints;
  Ref<Hitbox> body;
};
class Look : public Component {
 public:
  std::string mesh;
  glm::vec4 colour{1.0f};
  glm::quat tilt{1, 0, 0, 0};
};

// The registration happens as a side effect of initialising this constant, before main runs.
// Nothing reads the value, hence maybe_unused. It is what lets a document write the enum as text
// such as "CAPSULE".
[[maybe_unused]] const bool kShapes =
    RegisterEnum<Shape>("Shape", {{"BOX", Shape::BOX}, {"SPHERE", Shape::SPHERE}, {"CAPSULE", Shape::CAPSULE}});

// The second macro argument is the type name that documents use, so the JSON says "BenchMover"
// while the C++ class is Mover. The strings in the body are the JSON keys.
LUMORA_COMPONENT(Mover, BenchMover) {
  t.Field("speed", &Mover::speed);
  t.Field("axis", &Mover::axis);
  t.Field("target", &Mover::target);
}
LUMORA_COMPONENT(Hitbox, BenchHitbox) {
  t.Field("size", &Hitbox::size);
  t.Field("center", &Hitbox::center);
  t.Field("trigger", &Hitbox::trigger);
  t.Field("shape", &Hitbox::shape);
}
LUMORA_COMPONENT(Vitals, BenchVitals) {
  t.Field("hp", &Vitals::hp);
  t.Field("armor", &Vitals::armor);
  t.Field("weakPoints", &Vitals::weakPoints);
  t.Field("body", &Vitals::body);
}
LUMORA_COMPONENT(Look, BenchLook) {
  t.Field("mesh", &Look::mesh);
  t.Field("colour", &Look::colour);
  t.Field("tilt", &Look::tilt);
}

// Both tilt and rotation are written as three numbers although Look::tilt is a quaternion, so
// loading a part includes that conversion. The children key is left out when there are none.
Json Part(const std::string& name, const std::vector<float>& at, Json children = Json::array()) {
  Json look = {{"type", "BenchLook"}, {"mesh", "Cube"}, {"colour", {0.8, 0.2, 0.2, 1}}, {"tilt", {0, 0, 5}}};
  Json box = {{"type", "BenchHitbox"}, {"size", {0.2, 0.4, 0.2}}, {"shape", "CAPSULE"}};
  Json part = {{"name", name}, {"layer", 3}, {"transform", {{"position", at}, {"rotation", {0, 0, 10}}}},
               {"components", Json::array({look, box})}};
  if (!children.empty()) part["children"] = std::move(children);
  return part;
}

// Ten objects: the rig root and nine parts, three levels deep.
Json Rig(const std::string& name, float x, bool targetHero = true) {
  // References take several forms here: "Hero" names an object outside the rig,
  // "./Hips/Spine/Head" is a path from the rig root, and "." is the root itself, where body finds
  // its Hitbox. With targetHero false the target is null, for documents that contain no hero.
  Json root = {
      {"name", name},
      {"tag", "Enemy"},
      {"transform", {{"position", {x, 0, 0}}, {"rotation", {0, 180, 0}}}},
      {"components",
       Json::array({{{"type", "BenchMover"}, {"speed", 2.5}, {"axis", {1, 0, 0}}, {"target", targetHero ? Json("Hero") : Json()}},
                    {{"type", "BenchHitbox"}, {"size", {1, 2, 1}}, {"center", {0, 1, 0}}},
                    {{"type", "BenchVitals"}, {"hp", 3}, {"weakPoints", {"./Hips/Spine/Head", "./Hips"}},
                     {"body", "."}}})},
      {"children",
       Json::array({Part("Hips", {0, 1, 0},
                         Json::array({Part("Spine", {0, 0.3f, 0},
                                           Json::array({Part("Head", {0, 0.5f, 0}), Part("ArmL", {-0.3f, 0.4f, 0}),
                                                        Part("ArmR", {0.3f, 0.4f, 0})})),
                                      Part("LegL", {-0.15f, -0.1f, 0}, Json::array({Part("FootL", {0, -0.8f, 0})})),
                                      Part("LegR", {0.15f, -0.1f, 0}, Json::array({Part("FootR", {0, -0.8f, 0})}))}))})}};
  return root;
}

// The counts are tied to the 300 expected by CheckCount: 29 rigs of 10 objects make 290, and 8
// platforms, the level root and the hero add 10. Changing either constant, or the number of parts
// in Rig, means changing that check too.
constexpr int kRigs = 29;
constexpr int kPlatforms = 8;

Json Scene300(bool rigsAsPrefabs) {
  Json level = {{"name", "Level"}, {"children", Json::array()}};
  for (int i = 0; i < kPlatforms; ++i)
    level["children"].push_back(
        {{"name", "Platform" + std::to_string(i)},
         {"transform", {{"position", {i * 3.0f, -1, 0}}, {"scale", {3, 0.5, 1}}}},
         {"components", Json::array({{{"type", "BenchHitbox"}, {"size", {1, 1, 1}}}, {{"type", "BenchLook"}}})}});
  for (int i = 0; i < kRigs; ++i) {
    const std::string name = "Enemy" + std::to_string(i);
    // The prefab file has a null target, so each instance must override it with "Hero" to match
    // the inline form. The hp override cycles through 1 to 4, for example 5 % 4 + 1 = 2 for
    // Enemy5, so instances differ from the prefab's 3 and from each other.
    if (rigsAsPrefabs)
      level["children"].push_back({{"prefab", "Prefabs/Rig"},
                                   {"name", name},
                                   {"transform", {{"position", {i * 1.5f, 0, 0}}}},
                                   {"overrides",
                                    {{"",
                                      {{"components",
                                        {{"BenchVitals", {{"hp", i % 4 + 1}}}, {"BenchMover", {{"target", "Hero"}}}}}}}}}});
    else
      level["children"].push_back(Rig(name, i * 1.5f));
  }
  // The hero follows the level in the array, so the rigs refer to an object that appears later in
  // the document.
  Json hero = {{"name", "Hero"}, {"tag", "Player"}, {"components", Json::array({{{"type", "BenchHitbox"}}})}};
  return {{"objects", Json::array({level, hero})}};
}

// The prefab variant reads Prefabs/Rig.json from a content folder of its own.
void WriteRigPrefab() {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "lumora-bench-content";
  std::filesystem::create_directories(root / "Prefabs");
  // The temporary stream closes at the end of this statement, so the file is fully written before
  // the content root is pointed at its folder.
  std::ofstream(root / "Prefabs" / "Rig.json") << Rig("Rig", 0, false).dump(1);
  Resources::SetContentRoot(root);
}

// Guards against timing a scene that silently lost or gained objects. It is called once after the
// loop and sees just the last scene built.
void CheckCount(benchmark::State& state, const Scene& scene) {
  if (scene.objects().size() != 300) state.SkipWithError(("built " + std::to_string(scene.objects().size())).c_str());
}

// Building into a fresh, empty scene: the loader alone.
void LoadScene(benchmark::State& state, bool rigsAsPrefabs) {
  Log::SetConsoleLevel(LogLevel::ERROR);
  if (rigsAsPrefabs) WriteRigPrefab();
  // Built once outside the loop, so composing the JSON is not part of the measured time.
  const Json document = Scene300(rigsAsPrefabs);
  Runtime runtime;
  // This builder adds nothing and reports success, so LoadNow("Empty") below produces a bare
  // scene.
  runtime.scenes().SetDefaultBuilder([](Scene&, std::string&) { return true; });
  for (auto _ : state) {
    // Swapping in an empty scene destroys the objects of the previous iteration. That is kept out
    // of the timing, and it also stops objects from piling up, which would break the count of 300.
    state.PauseTiming();
    runtime.scenes().LoadNow("Empty");
    state.ResumeTiming();
    auto roots = SceneLoader::LoadDocumentInto(*runtime.scenes().active(), document, "bench");
    if (!roots) state.SkipWithError(roots.error().c_str());
    benchmark::DoNotOptimize(roots);
  }
  CheckCount(state, *runtime.scenes().active());
  state.counters["objects"] = 300;
}

void BM_LoadScene300(benchmark::State& state) { LoadScene(state, false); }
void BM_LoadScene300FromRigPrefabs(benchmark::State& state) { LoadScene(state, true); }

// The whole reload as the game does it: the old scene's 300 objects go, the new ones are built
// and woken.
void BM_ReloadScene300(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::ERROR);
  const Json document = Scene300(false);
  Runtime runtime;
  // LoadNow reaches the document through this builder. A failure returns false with its text in
  // error, and the loop reports it through lastError().
  runtime.scenes().SetDefaultBuilder([&](Scene& scene, std::string& error) {
    auto roots = SceneLoader::LoadDocumentInto(scene, document, "bench");
    if (!roots) error = roots.error();
    return roots.ok();
  });
  for (auto _ : state)
    if (!runtime.scenes().LoadNow("GamePlay")) state.SkipWithError(runtime.scenes().lastError().c_str());
  CheckCount(state, *runtime.scenes().active());
}

// Needs a live Runtime, because it loads into the active scene. On failure it marks the benchmark
// as skipped and returns null, and callers must then return before their loop.
GameObject* MakeRig(benchmark::State& state) {
  const Json document = {{"objects", Json::array({Rig("Rig", 0, false)})}};
  auto rig = SceneLoader::LoadDocumentInto(*SceneManager::GetActiveScene(), document, "bench");
  if (!rig) {
    state.SkipWithError(rig.error().c_str());
    return nullptr;
  }
  return rig->front();
}

// One enemy rig (ten objects) copied from a template, and taken from / given back to a pool.
void BM_InstantiateRig(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::ERROR);
  Runtime runtime;
  GameObject* original = MakeRig(state);
  if (!original) return;
  for (auto _ : state) {
    GameObject* copy = Instantiate(original);
    benchmark::DoNotOptimize(copy);
    // Destroying the copy is left out of the timing but has to happen in every iteration, or the
    // scene would grow with the iteration count.
    state.PauseTiming();
    DestroyImmediate(copy);
    state.ResumeTiming();
  }
}

void BM_PoolTakeGiveBack(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::ERROR);
  Runtime runtime;
  GameObject* original = MakeRig(state);
  if (!original) return;
  GameObject* parent = GameObject::Create("Parent");
  ObjectPool& pool = ObjectPool::Current();
  // One copy is out at a time, since each iteration gives its copy back before the next Take. The
  // loop therefore measures reuse and activation, with the pool set up beforehand.
  pool.CreatePool(original, 4);
  for (auto _ : state) {
    GameObject* copy = pool.Take(original, parent->transform());
    copy->SetActive(true);
    pool.GiveBack(copy);
  }
}

}  // namespace

BENCHMARK(BM_LoadScene300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene300FromRigPrefabs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReloadScene300)->Unit(benchmark::kMillisecond);
// A single rig is 10 objects instead of 300, so these two report in microseconds while the scene
// benchmarks use the milliseconds of their budget.
BENCHMARK(BM_InstantiateRig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PoolTakeGiveBack)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
