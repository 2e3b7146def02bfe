// Loading controllers and clips: the three ways to give a state its clip, caching, the
// shipped example, the controller field of components, and errors that name the field.
#include "engine/content/Reflect.h"
#include "tests/engine/anim/AnimWorld.h"

using namespace engine;
using namespace anim_test;

namespace {

// Adds nothing to the shared fixture; the separate name groups these tests and goes into the names
// of their temporary content roots.
class AnimatorLoading : public AnimWorld {};

// Builds one controller whose three states take their clips from different places, then plays each
// state and reads back the clip name, loop flag and length it ended up with.
TEST_F(AnimatorLoading, ClipsComeInlineByNameFromFilesOrInPlace) {
  Write("Anim/Clips/HeroRun", R"({"length": 0.5, "loop": true,
                                  "tracks": [{"path": "Body", "position": [[0, 3, 1, 0]]}]})");
  const auto controller = Controller("Anim/Hero", R"({
    "clips": {"Idle": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, 1, 1, 0]]}]}},
    "states": [
      {"name": "Idle", "clip": "Idle"},
      {"name": "Run", "clip": "Anim/Clips/HeroRun"},
      {"name": "Wave", "clip": {"length": 2, "tracks": [{"path": "Body/ArmL", "scale": [[0, 2, 2, 2]]}]}, "loop": true}
    ]
  })");
  ASSERT_TRUE(controller);
  Rig rig = MakeRig(controller);
  struct Case {
    const char* state;
    const char* clip;
    bool loop;
    float length;
  };
  // The clip name follows its source: the key in "clips", the last part of the file path (HeroRun
  // from Anim/Clips/HeroRun), or the state's own name for a clip written in place. Wave's clip
  // says nothing about looping, so its true comes from the "loop" beside it in the state.
  for (const Case& c : {Case{"Idle", "Idle", true, 1}, Case{"Run", "HeroRun", true, 0.5f}, Case{"Wave", "Wave", true, 2}}) {
    SCOPED_TRACE(c.state);
    rig.animator->Play(c.state);
    Step();
    EXPECT_EQ(rig.animator->GetCurrentClipName(), c.clip);
    EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).loop, c.loop);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).length, c.length);
  }
  // Wave was played last, so its scale track is the one showing on the arm.
  EXPECT_TRUE(Near(rig.arm->localScale(), {2, 2, 2}));

  // Comparing addresses instead of contents shows that a second load hands out the very same
  // object.
  EXPECT_EQ(AnimatorControllers::Load("Anim/Hero")->get(), controller.get()) << "one controller per file";
  // states[1] is Run, the one state here whose clip lives in its own file.
  EXPECT_EQ(AnimationClips::Load("Anim/Clips/HeroRun")->get(), controller->layers()[0].states[1].clip.get())
      << "clip files are shared too";
}

TEST_F(AnimatorLoading, ShippedExampleLoadsAndPlays) {
  // Replaces the temporary root with the real content directory. SetUp has cleared both caches and
  // nothing was loaded since, so the sample is read from there.
  Resources::SetContentRoot(LUMORA_CONTENT_DIR);
  auto sample = AnimatorControllers::Load("Anim/Sample");
  ASSERT_TRUE(sample.ok()) << sample.error();
  Rig rig = MakeRig(*sample);
  Step();
  EXPECT_EQ(rig.animator->GetCurrentClipName(), "Idle");
  rig.animator->SetTrigger("Hit");
  // The flinch clip must have replaced Idle within two frames of the trigger, which shows that the
  // sample's transition works as well as its states.
  Step(2);
  EXPECT_EQ(rig.animator->GetCurrentClipName(), "SampleFlinch");
}

// Uses the reflected fields directly, without loading a scene: reading good values, writing one
// back, then reading two bad values and a null.
TEST_F(AnimatorLoading, ComponentsDeclareAControllerByItsPath) {
  Controller("Anim/Hero", R"({"states": [{"name": "Idle"}]})");
  const TypeInfo* type = TypeRegistry::Instance().Find("Animator");
  ASSERT_NE(type, nullptr);

  // Keeps the error texts for the checks below. The fields read here take a path, an enum name and
  // a number, not references to objects, so DeferReference has nothing to do.
  struct Context final : ReadContext {
    std::vector<std::string> errors;
    void Error(std::string message) override { errors.push_back(std::move(message)); }
    void DeferReference(const Json&, std::function<bool(Object*)>, std::string) override {}
  } context;
  auto* go = GameObject::Create("Loaded");
  go->SetActive(false);  // fields first, as the scene loader does, then Awake
  // The downcast holds because the type was looked up under the name "Animator".
  auto* animator = static_cast<Animator*>(go->AddComponent(type->create()));
  ASSERT_TRUE(type->FindField("controller")->read(*animator, Json("Anim/Hero"), context));
  ASSERT_TRUE(type->FindField("updateMode")->read(*animator, Json("UNSCALED"), context));
  ASSERT_TRUE(type->FindField("speed")->read(*animator, Json(0.5), context));
  go->SetActive(true);
  // Reading the field goes through the shared cache, so it yields the same controller object as a
  // direct load of that path.
  EXPECT_EQ(animator->controller.get(), AnimatorControllers::Load("Anim/Hero")->get());
  EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UNSCALED);
  EXPECT_TRUE(animator->HasState("Idle"));

  struct Writer final : WriteContext {
    Json Reference(const Object*) override { return nullptr; }
  } writer;
  // The controller is written back as the text of its path. Had it gone through Reference, the
  // result would be null.
  EXPECT_EQ(type->FindField("controller")->write(*animator, writer), Json("Anim/Hero"));

  // Both bad values make the read return false and add one message each: the first names a file
  // that does not exist, the second is a number where a path belongs.
  EXPECT_FALSE(type->FindField("controller")->read(*animator, Json("Anim/Missing"), context));
  EXPECT_FALSE(type->FindField("controller")->read(*animator, Json(3), context));
  ASSERT_EQ(context.errors.size(), 2u);
  EXPECT_NE(context.errors[0].find("Anim/Missing"), std::string::npos) << context.errors[0];
  EXPECT_NE(context.errors[1].find("expected the path of an animator controller"), std::string::npos);
  // Null counts as a valid value: the read succeeds and clears the controller that was set
  // earlier.
  EXPECT_TRUE(type->FindField("controller")->read(*animator, Json(nullptr), context));
  EXPECT_EQ(animator->controller, nullptr);
}

// Loads a table of broken controllers and looks in each message for the file, the way down to the
// faulty field, and the reason.
TEST_F(AnimatorLoading, ErrorsNameTheFileAndTheField) {
  struct Case {
    const char* what;
    std::string json;
    std::string error;  // after "<file>: "
  };
  // Used by the event case, which reopens this text: cutting the last two characters removes the
  // braces that close C and "clips", so an "events" list can be added to C before both are closed
  // again.
  const std::string clip = R"("clips": {"C": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 0, 0, 0]]}]}})";
  // Indices in the messages count from zero. The first case puts three good states ahead of the
  // bad one, so D must be reported as states[3]; an index stuck at 0 would not pass.
  const Case cases[] = {
      {"transition to a missing state",
       R"({"parameters": [{"name": "Go", "type": "TRIGGER"}], "states": [{"name": "A"}, {"name": "B"}, {"name": "C"},
          {"name": "D", "transitions": [{"to": "Jump", "conditions": [{"parameter": "Go"}]}]}]})",
       R"(states[3].transitions[0].to: no state "Jump")"},
      {"condition on a missing parameter",
       R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Sped", "mode": "GREATER", "value": 1}]}]}]})",
       R"(states[0].transitions[0].conditions[0].parameter: no parameter "Sped")"},
      {"mode that does not fit the parameter",
       R"({"parameters": [{"name": "Speed", "type": "FLOAT"}],
          "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Speed", "mode": "IF"}]}]}]})",
       "states[0].transitions[0].conditions[0].mode: a FLOAT parameter takes GREATER, LESS, EQUALS or NOT_EQUAL"},
      {"numeric condition without a mode",
       R"({"parameters": [{"name": "Combo", "type": "INT"}],
          "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Combo", "value": 2}]}]}]})",
       "states[0].transitions[0].conditions[0].mode: missing"},
      {"INT condition with a fraction",
       R"({"parameters": [{"name": "Combo", "type": "INT"}],
          "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "Combo", "mode": "EQUALS", "value": 1.5}]}]}]})",
       "states[0].transitions[0].conditions[0].value: expected a whole number"},
      {"transition that would fire every frame", R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
       "states[0].transitions[0]: needs conditions or \"hasExitTime\": true"},
      {"unknown clip", R"({"states": [{"name": "A", "clip": "Run"}]})",
       R"(states[0].clip: no clip "Run" in "clips" and no clip file "Run.json")"},
      {"misspelt field", R"({"states": [{"name": "A", "sped": 2}]})", "states[0].sped: unknown field"},
      {"missing default state", R"({"defaultState": "Idel", "states": [{"name": "Idle"}]})",
       R"(defaultState: no state "Idel")"},
      {"state named twice", R"({"states": [{"name": "A"}, {"name": "A"}]})",
       R"(states[1].name: state "A" is already states[0])"},
      {"no states", R"({"parameters": []})", "states: missing"},
      {"parameter of no known type", R"({"parameters": [{"name": "X", "type": "VECTOR"}], "states": [{"name": "A"}]})",
       R"(parameters[0].type: "VECTOR" is not one of TRIGGER, BOOL, FLOAT, INT)"},
      {"clip without a length", R"({"clips": {"C": {"tracks": []}}, "states": [{"name": "A", "clip": "C"}]})",
       "clips.C.length: missing"},
      {"clip of zero length", R"({"clips": {"C": {"length": 0}}, "states": [{"name": "A", "clip": "C"}]})",
       "clips.C.length: must be more than 0 seconds"},
      {"key of the wrong shape",
       R"({"clips": {"C": {"length": 1, "tracks": [{"path": "Body", "position": [[0, 0, 0, 0], [0.5, 1, 1]]}]}}, "states": [{"name": "A", "clip": "C"}]})",
       "clips.C.tracks[0].position[1]: expected [time, x, y, z] (4 numbers)"},
      {"keys out of order",
       R"({"clips": {"C": {"length": 1, "tracks": [{"path": "Body", "rotation": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]}}, "states": [{"name": "A", "clip": "C"}]})",
       "clips.C.tracks[0].rotation[1]: keys must be in time order"},
      {"key after the end",
       R"({"clips": {"C": {"length": 1, "tracks": [{"path": "Body", "scale": [{"time": 2, "value": [1, 1, 1]}]}]}}, "states": [{"name": "A", "clip": "C"}]})",
       "clips.C.tracks[0].scale[0]: time 2.000000 is outside the clip"},
      {"unknown interpolation",
       R"({"clips": {"C": {"length": 1, "tracks": [{"path": "Body", "interpolation": "CUBIC", "position": [[0, 0, 0, 0]]}]}}, "states": [{"name": "A", "clip": "C"}]})",
       R"(clips.C.tracks[0].interpolation: "CUBIC" is not one of LINEAR, STEP)"},
      {"event without a function",
       "{" + clip.substr(0, clip.size() - 2) + R"(, "events": [{"time": 0.5}]}}, "states": [{"name": "A", "clip": "C"}]})",
       "clips.C.events[0].function: missing"},
      {"clip in place with a bad track", R"({"states": [{"name": "A", "clip": {"length": 1, "tracks": [{"path": "Body"}]}}]})",
       "states[0].clip.tracks[0]: animates nothing"},
      {"layers and top-level states together",
       R"({"layers": [{"states": [{"name": "A"}]}], "states": [{"name": "B"}]})",
       "states: a controller with \"layers\" keeps its states inside each layer"},
      {"layer weight out of range", R"({"layers": [{"states": [{"name": "A"}]}, {"weight": 2, "states": [{"name": "B"}]}]})",
       "layers[1].weight: must be from 0 to 1"},
      {"speed parameter that is not a float",
       R"({"parameters": [{"name": "Go", "type": "BOOL"}], "states": [{"name": "A", "speedParameter": "Go"}]})",
       R"(states[0].speedParameter: "Go" is not a FLOAT parameter)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The numbered path becomes part of the expected text, so a message that names another file
    // fails the case.
    const std::string path = "Anim/Broken" + std::to_string(n++);
    Write(path, c.json);
    auto loaded = AnimatorControllers::Load(path);
    // A fatal check, because the next line reads the error and a successful load has none to show.
    // It also ends the test, leaving later cases unrun.
    ASSERT_FALSE(loaded.ok());
    // Searches for the text instead of comparing the whole message, so something may stand before
    // the path or after the reason.
    EXPECT_NE(loaded.error().find(path + ".json: " + c.error), std::string::npos) << loaded.error();
  }
}

// Covers failures that lie outside the controller's own fields: a bad clip file it refers to,
// broken JSON, an absent file and a path that leaves the content root.
TEST_F(AnimatorLoading, FilesThatCannotBeReadSayWhy) {
  Write("Anim/Clips/Bad", R"({"length": -1})");
  Write("Anim/UsesBadClip", R"({"states": [{"name": "A", "clip": "Anim/Clips/Bad"}]})");
  Write("Anim/NotJson", R"({"states": [)");
  struct Case {
    const char* path;
    const char* error;
  };
  // UsesBadClip appears twice because its message has two halves: where the controller refers to
  // the clip, and what is wrong inside the clip file itself. The path with ".." must be refused as
  // unsafe, not reported as a file that cannot be opened.
  const Case cases[] = {
      {"Anim/UsesBadClip", "UsesBadClip.json: states[0].clip: clip \"Anim/Clips/Bad\" does not load: "},
      {"Anim/UsesBadClip", "Clips/Bad.json: length: must be more than 0 seconds"},
      {"Anim/NotJson", "not valid JSON"},
      {"Anim/Nowhere", "cannot open"},
      {"../Anim/Hero", "unsafe asset path"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto loaded = AnimatorControllers::Load(c.path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.error().find(c.error), std::string::npos) << loaded.error();
  }
  // The same path failed in the loop above. Once the file exists it must load without the cache
  // being cleared.
  Write("Anim/Nowhere", R"({"states": [{"name": "A"}]})");
  EXPECT_TRUE(AnimatorControllers::Load("Anim/Nowhere").ok()) << "a failed load is not remembered";
}

}  // namespace
