/*
 * Checks how materials and render textures are loaded and shared, and how render components are
 * read from scene files. A loaded material is one object per content root and path, which
 * renderers share until one asks for its own through material(); from then on changes stay with
 * that copy. The fixture clears both caches before and after each test, so sharing seen here comes
 * from the test's own loads. It also sets the content root again, which lets tests point it
 * elsewhere.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "RenderTestWorld.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Reflect.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/render/RenderFields.h"

using namespace engine;
using render_test::RenderTestWorld;

namespace {

class MaterialTest : public RenderTestWorld {};

// Writing a field needs a context that turns object references into JSON. The material field
// writes an asset path, so a context that answers null is enough.
class NullWriter final : public WriteContext {
 public:
  Json Reference(const Object*) override { return nullptr; }
};

TEST_F(MaterialTest, LoadingReadsTheAssetAndSharesOneCopyPerPath) {
  SharedMaterial die = Load("Material/EnemyDie2");
  ASSERT_TRUE(die);
  EXPECT_EQ(die->shader(), "Lumora/Lit");
  EXPECT_EQ(die->assetPath(), "Material/EnemyDie2");
  EXPECT_FLOAT_EQ(die->GetFloat("_GrayFactor"), 0.3f);
  EXPECT_EQ(die->GetColor("_Color"), glm::vec4(0.8f, 0.2f, 0.2f, 1.0f)) << "alpha defaults to 1";
  EXPECT_TRUE(die->HasProperty("_Color"));
  // A property the asset does not set still reads as a default, 0 for a float and white for a
  // colour, so HasProperty is the way to tell the two apart.
  EXPECT_FALSE(die->HasProperty("_FlashAmount"));
  EXPECT_EQ(die->GetFloat("_FlashAmount"), 0.0f);
  EXPECT_EQ(die->GetColor("_FlashColor"), glm::vec4(1.0f));
  EXPECT_EQ(Load("Material/Wall")->GetTexture("_MainTex"), "Textures/Wall");

  // The pointers are compared, since two equal copies would not show that the material is shared.
  EXPECT_EQ(Load("Material/EnemyDie2").get(), die.get()) << "the same shared material";
  EXPECT_NE(Load("Material/Wall").get(), die.get());

  // Another content root with a file of the same name gets its own material.
  const std::filesystem::path other = std::filesystem::temp_directory_path() / "lumora_render_test_root";
  std::filesystem::create_directories(other / "Material");
  // The same content under another root, so a difference can only come from the root being part of
  // the key. Overwriting lets the test run again when an earlier run left its folder behind.
  std::filesystem::copy_file(std::filesystem::path(LUMORA_RENDER_TEST_CONTENT) / "Material/EnemyDie2.json",
                             other / "Material/EnemyDie2.json", std::filesystem::copy_options::overwrite_existing);
  Resources::SetContentRoot(other);
  SharedMaterial fromOther = Load("Material/EnemyDie2");
  EXPECT_NE(fromOther.get(), die.get());
  EXPECT_EQ(Load("Material/EnemyDie2").get(), fromOther.get()) << "shared within the other root too";
  // Each root keeps its own materials: going back finds the first copy again.
  Resources::SetContentRoot(LUMORA_RENDER_TEST_CONTENT);
  EXPECT_EQ(Load("Material/EnemyDie2").get(), die.get());
  Resources::SetContentRoot(other);
  EXPECT_EQ(Load("Material/EnemyDie2").get(), fromOther.get());
  // The content root still points at the removed folder here; the fixture of the next test sets it
  // again before loading anything.
  std::filesystem::remove_all(other);
}

TEST_F(MaterialTest, BrokenAssetsGiveAnErrorNamingTheFileAndField) {
  struct Case {
    const char* path;
    std::vector<std::string> mentions;
  };
  // Each text must appear in the error, so that whoever edits an asset is led to the file and, for
  // a bad value, to the field. The last path climbs out of the content root and is refused for
  // that.
  const std::vector<Case> cases = {
      {"Material/Missing", {"Missing.json"}},
      {"Material/BadFloat", {"BadFloat.json", "floats._GrayFactor", "expected a number"}},
      {"Material/BadColor", {"BadColor.json", "colors._FlashColor"}},
      {"Material/UnknownField", {"UnknownField.json", "colour", "unknown field"}},
      {"Material/BadTexture", {"BadTexture.json", "textures._MainTex"}},
      {"Material/NotJson", {"NotJson.json", "not valid JSON"}},
      {"../Material/EnemyDie2", {"unsafe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto result = Materials::Load(c.path);
    // Has to hold before error() is read, so a load that wrongly succeeds ends the test here.
    ASSERT_FALSE(result.ok());
    for (const std::string& text : c.mentions) EXPECT_NE(result.error().find(text), std::string::npos) << result.error();
  }
  EXPECT_TRUE(Materials::Load("Material/EnemyDie2").ok()) << "a failure leaves other assets loadable";
}

// A dead enemy's grey fade: the renderer's own copy runs _GrayFactor from 0.3 to 1.0 over
// half a second while every other enemy keeps the shared asset's 0.3.
class DeathFade : public Component {
 public:
  float countTimeAlive = 0.5f;
  void Update() override {
    // The frame that takes the time to zero or below still writes the final value; after that the
    // component leaves the material alone.
    if (countTimeAlive <= 0.0f) return;
    countTimeAlive -= Time::DeltaTime();
    auto* r = GetComponent<MeshRenderer>();
    // With 0.25 s left this gives 0.3 + 0.25 * 2 * 0.7 = 0.65. The last frame usually overshoots
    // zero, and the max keeps the result at 1.0 then. The first call to material() makes the
    // renderer's own copy.
    r->material().SetFloat("_GrayFactor", 0.3f + (0.5f - std::max(countTimeAlive, 0.0f)) * 2.0f * 0.7f);
  }
};

TEST_F(MaterialTest, AnInstancedMaterialChangesOnlyItsOwnRenderer) {
  SharedMaterial die = Load("Material/EnemyDie2");
  MeshRenderer* dead = MakeBox("Dead", {0, 0, 0}, die);
  MeshRenderer* other = MakeBox("Other", {1, 0, 0}, die);
  // Compared again after the fade: an unchanged version shows that the shared material was not
  // written to at all, not even with an equal value.
  const uint32_t sharedVersion = die->version();

  dead->gameObject()->AddComponent<DeathFade>();
  // Longer than the half second of the fade, so it has finished.
  runtime.RunFor(0.6);

  EXPECT_NEAR(dead->material().GetFloat("_GrayFactor"), 1.0f, 1e-4f);
  EXPECT_TRUE(dead->hasInstancedMaterial());
  EXPECT_EQ(dead->sharedMaterial().get(), &dead->material()) << "the copy is what it draws with now";
  EXPECT_NE(dead->material().id(), die->id()) << "so it no longer batches with the shared one";
  EXPECT_EQ(dead->material().assetPath(), "Material/EnemyDie2");
  EXPECT_FLOAT_EQ(die->GetFloat("_GrayFactor"), 0.3f);
  EXPECT_EQ(die->version(), sharedVersion);
  EXPECT_EQ(other->sharedMaterial(), die);
  EXPECT_FLOAT_EQ(Load("Material/EnemyDie2")->GetFloat("_GrayFactor"), 0.3f);

  // Copying a material in code follows the same rule: the copy gets an id of its own, and setting
  // a property on it leaves the source as it was.
  auto copy = std::make_shared<Material>(*die);
  copy->SetColor("_FlashColor", {1, 0, 0, 1});
  EXPECT_FALSE(die->HasProperty("_FlashColor"));
  EXPECT_NE(copy->id(), die->id());

  dead->SetSharedMaterial(die);
  // Must be checked before the next line, because asking for material() makes a copy again.
  EXPECT_FALSE(dead->hasInstancedMaterial());
  EXPECT_FLOAT_EQ(dead->material().GetFloat("_GrayFactor"), 0.3f) << "a fresh copy of the shared asset";
}

TEST_F(MaterialTest, ARendererWithoutMaterialCopiesTheDefaultOne) {
  MeshRenderer* r = MakeBox("Plain", {0, 0, 0});
  // With no material set, drawing falls back to the default one.
  EXPECT_EQ(r->drawMaterial()->shader(), "Lumora/Lit");
  // The copy is taken from the default material, so the colour changes for this renderer while the
  // default stays white for the others.
  r->material().SetColor({0, 1, 0, 1});
  EXPECT_EQ(Materials::Default()->color(), glm::vec4(1.0f));
  EXPECT_EQ(r->drawMaterial()->color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(MaterialTest, SceneFilesBuildRenderComponentsAndReportBadValues) {
  const Json scene = Json::parse(R"({"objects": [
    {"name": "Wall", "components": [{"type": "MeshRenderer", "mesh": "ROUNDED_BOX", "cornerRadius": 0.2,
                                     "material": "Material/Wall", "castShadows": false}]},
    {"name": "Pip", "components": [{"type": "Camera", "fieldOfView": 40, "clearFlags": "DEPTH",
                                    "rect": [0, 0, 0.5, 0.5], "targetTexture": "RenderTexture/Mini"}]},
    {"name": "Fx", "components": [{"type": "ParticleSystem", "startLifetime": [0.5, 1], "startSpeed": 3,
                                   "loop": false, "shape": {"type": "SPHERE", "radius": 0.25},
                                   "simulationSpace": "WORLD", "material": "Material/Glass"}]},
    {"name": "Web", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0], [0, 2, 0]], "startWidth": 0.055}]},
    {"name": "Sun", "components": [{"type": "Light", "shadows": "SOFT", "shadowStrength": 0.6}]}
  ]})");
  auto roots = SceneLoader::LoadDocumentInto(*runtime.scenes().active(), scene, "render scene");
  ASSERT_TRUE(roots.ok()) << roots.error();
  // The checks below pick objects by their place in the file, so the count has to be right first.
  ASSERT_EQ(roots->size(), 5u);

  auto* r = (*roots)[0]->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  // The mesh id depends on the corner radius as well as on the shape.
  EXPECT_EQ(r->meshId(), MeshIdOf(PrimitiveMesh::ROUNDED_BOX, 0.2f));
  EXPECT_EQ(r->sharedMaterial(), Load("Material/Wall"));
  EXPECT_FALSE(r->castShadows);
  NullWriter writer;
  const FieldInfo* material = TypeRegistry::Instance().Of(*r)->FindField("material");
  EXPECT_EQ(material->write(*r, writer), Json("Material/Wall"));
  // Gives the renderer its own changed copy. Saving still writes the asset's path, so the change
  // to _FlashAmount does not reach the file.
  r->material().SetFloat("_FlashAmount", 1.0f);
  EXPECT_EQ(material->write(*r, writer), Json("Material/Wall")) << "a copy writes the asset it came from";

  auto* cam = (*roots)[1]->GetComponent<Camera>();
  ASSERT_TRUE(cam && cam->targetTexture);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::DEPTH);
  EXPECT_EQ(cam->targetTexture->format(), RenderTextureFormat::ARGB_HALF);
  // The camera draws into the very object that others load by this path, which is how its picture
  // can be shown elsewhere.
  EXPECT_EQ(cam->targetTexture, *RenderTextures::Load("RenderTexture/Mini")) << "shared with whoever shows it";
  // The rect halves both sides of the texture, so the aspect is still that of the whole texture.
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);

  auto* fx = (*roots)[2]->GetComponent<ParticleSystem>();
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->startLifetime.min, 0.5f);
  EXPECT_EQ(fx->startLifetime.max, 1.0f);
  EXPECT_EQ(fx->shape.type, ParticleShapeType::SPHERE);
  EXPECT_EQ(fx->shape.angle, 25.0f) << "members a file leaves out keep their defaults";
  EXPECT_EQ(fx->drawMaterial()->shader(), "Lumora/Unlit");
  EXPECT_EQ((*roots)[3]->GetComponent<LineRenderer>()->positionCount(), 2);
  EXPECT_EQ(Light::Main()->shadows, LightShadows::SOFT);

  // Holds several mistakes in two objects: a mesh name that does not exist, a material that fails
  // to load, an unknown shape field and a range with its ends swapped. The loader must report them
  // all in one go and not stop at the first.
  const Json bad = Json::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "MeshRenderer", "mesh": "BOXX", "material": "Material/BadFloat"}]},
    {"name": "B", "components": [{"type": "ParticleSystem", "shape": {"kind": "CONE"}, "startSize": [2, 1]}]}
  ]})");
  auto failed = SceneLoader::LoadDocumentInto(*runtime.scenes().active(), bad, "bad scene");
  ASSERT_FALSE(failed.ok());
  for (const char* text : {"bad scene", "\"BOXX\" is not a PrimitiveMesh", "BadFloat.json", "floats._GrayFactor",
                           "kind: unknown field", "expected [min, max] with min <= max"})
    EXPECT_NE(failed.error().find(text), std::string::npos) << text << " in\n" << failed.error();
  EXPECT_EQ(GameObject::Find("A"), nullptr) << "a file with errors builds nothing";
}

TEST_F(MaterialTest, CopiesOfAnObjectKeepItsMaterials) {
  MeshRenderer* wall = MakeBox("Wall", {0, 0, 0}, Load("Material/Wall"));
  // Made in code, so there is no asset path from which a copy of the object could load it again;
  // its shader, properties and render queue have to be carried over themselves.
  auto tinted = std::make_shared<Material>("Lumora/Unlit");
  tinted->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  tinted->SetFloat("_FlashAmount", 0.5f);
  tinted->SetRenderQueue(RenderQueue::TRANSPARENT);
  MeshRenderer* glow = MakeBox("Glow", {0, 0, 0}, tinted);

  // The wall's copy must point to the same material object, while the glow's copy is checked by
  // its values.
  auto* wallCopy = Instantiate(wall->gameObject())->GetComponent<MeshRenderer>();
  auto* glowCopy = Instantiate(glow->gameObject())->GetComponent<MeshRenderer>();
  EXPECT_EQ(wallCopy->sharedMaterial(), wall->sharedMaterial()) << "assets stay shared";
  ASSERT_TRUE(glowCopy->sharedMaterial());
  const Material& m = *glowCopy->sharedMaterial();
  EXPECT_EQ(m.shader(), "Lumora/Unlit");
  EXPECT_EQ(m.color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(m.GetFloat("_FlashAmount"), 0.5f);
  // Follows from the render queue set above, which shows that the queue was copied too.
  EXPECT_TRUE(m.IsTransparent());
}

TEST_F(MaterialTest, RenderTextureAssetsAreSharedAndChecked) {
  auto mini = RenderTextures::Load("RenderTexture/Mini");
  ASSERT_TRUE(mini.ok()) << mini.error();
  EXPECT_EQ((*mini)->height(), 128);
  EXPECT_EQ((*mini)->depth(), 16);
  auto bad = RenderTextures::Load("RenderTexture/BadDepth");
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("BadDepth.json: depth: expected 0, 16 or 24 bits"), std::string::npos) << bad.error();
  EXPECT_FALSE(RenderTextures::Load("RenderTexture/None").ok());

  // Changing the format must raise the version, as that is how a holder of the old target can tell
  // that it is out of date.
  const uint32_t before = (*mini)->version();
  (*mini)->SetFormat(RenderTextureFormat::ARGB32);
  EXPECT_GT((*mini)->version(), before) << "the platform re-creates the target";
}

TEST_F(MaterialTest, TheFirstSupportedFormatComesFromThePlatformAnswer) {
  // The game's order of preference for its picture-in-picture target.
  const std::vector<RenderTextureFormat> preference = {
      RenderTextureFormat::ARGB64, RenderTextureFormat::ARGB32,         RenderTextureFormat::ARGB_HALF,
      RenderTextureFormat::RGB565, RenderTextureFormat::RGB111110_FLOAT, RenderTextureFormat::ARGB_FLOAT};
  // Asks again on each call, so the same list gives a new answer once the query below is replaced.
  auto first = [&] {
    for (RenderTextureFormat f : preference)
      if (SystemInfo::SupportsRenderTextureFormat(f)) return f;
    return RenderTextureFormat::DEFAULT;
  };
  EXPECT_EQ(first(), RenderTextureFormat::ARGB32) << "headless: all but 16-bit normalised";

  SystemInfo::SetRenderTextureFormatQuery([](RenderTextureFormat f) { return f == RenderTextureFormat::RGB565; });
  EXPECT_EQ(first(), RenderTextureFormat::RGB565);
  // With nothing supported the search runs off the end of the list and falls back to the default
  // format.
  SystemInfo::SetRenderTextureFormatQuery([](RenderTextureFormat) { return false; });
  EXPECT_EQ(first(), RenderTextureFormat::DEFAULT);
  // Null brings the built-in answer back, so the first result is expected again.
  SystemInfo::SetRenderTextureFormatQuery(nullptr);
  EXPECT_EQ(first(), RenderTextureFormat::ARGB32);
}

TEST_F(MaterialTest, EveryShippedMaterialLoadsAndTheDefaultsComeFromThem) {
  Resources::SetContentRoot(LUMORA_CONTENT_DIR);
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(LUMORA_CONTENT_DIR) / "Material")) {
    if (entry.path().extension() != ".json") continue;
    // Asset paths leave out the extension, so the file's stem is used.
    const std::string path = "Material/" + entry.path().stem().string();
    auto m = Materials::Load(path);
    EXPECT_TRUE(m.ok()) << m.error();
    ++count;
  }
  // Without a lower bound, an empty folder would pass, since the loop would have checked nothing.
  EXPECT_GE(count, 4);
  EXPECT_EQ(Materials::Default()->assetPath(), "Material/Default");
  EXPECT_EQ(Materials::DefaultParticle()->shader(), "Lumora/Particle");
  EXPECT_TRUE(Materials::DefaultLine()->IsTransparent());

  Resources::SetContentRoot(LUMORA_RENDER_TEST_CONTENT);  // has no Default.json
  // The default material follows the content root: without a file for it, the built-in one steps
  // in, so a renderer still has something to draw with.
  EXPECT_EQ(Materials::Default()->shader(), "Lumora/Lit");
  EXPECT_EQ(Materials::Default()->assetPath(), "") << "the built-in one";
}

}  // namespace
