// Runtime: one running game world — scenes, clock, random numbers, input and the
// subsystems that engine modules add (physics, routines, tweens, animators, UI routing).
//
// The platform owns the loop and calls Frame() once per frame; nothing inside blocks:
//   engine::Runtime runtime;                 // becomes Runtime::Current()
//   runtime.scenes().LoadNow("Boot");
//   while (running) runtime.Frame(1.0 / 60.0);
//
// Frame order: input -> fixed steps (FixedUpdate, physics, contacts) -> Start/Update ->
// routines -> tweens -> animators -> LateUpdate -> end of frame (destroy queue, scene load).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;
class Runtime;

/// Where a subsystem's per-frame work runs (lower first within a phase).
enum class SubsystemOrder : int {
  INPUT = 0,       // UI pointer routing
  ROUTINES = 100,  // after Update
  TWEENS = 200,
  ANIMATORS = 300,
  LATE = 400,      // after LateUpdate, before the destroy queue
};

/// An engine module's hook into the frame. Core knows nothing else about it.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual SubsystemOrder Order() const { return SubsystemOrder::LATE; }
  /// Once per frame at its order (not called for INPUT-order subsystems until input is in).
  virtual void Tick() {}
  /// Once per physics step, after every FixedUpdate; dt is the step in scaled seconds.
  virtual void FixedStep(float /*dt*/) {}
  /// A component stopped being active and enabled (or is being destroyed).
  virtual void OnComponentDisabled(Component&) {}
  /// Just before a component is deleted.
  virtual void OnComponentDestroyed(Component&) {}
  /// A scene's objects were built and activated.
  virtual void OnSceneLoaded(Scene&) {}
};

struct RuntimeConfig {
  uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 1920;
};

class Runtime {
 public:
  explicit Runtime(RuntimeConfig config = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent() { return current_; }

  /// Runs one frame of `unscaledDelta` real seconds.
  void Frame(double unscaledDelta);
  /// Runs frames of 1/60 s until `seconds` of real time have passed (tests, scenarios).
  void RunFor(double seconds, double frameSeconds = 1.0 / 60.0);
  void RunFrames(int frames, double frameSeconds = 1.0 / 60.0);

  TimeState& time() { return time_; }
  SceneManager& scenes() { return scenes_; }
  RandomSource& random() { return random_; }
  Input& input() { return input_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
  }

  /// The subsystem of type T, made on first use with T(Runtime&).
  template <class T>
  T& Get() {
    if (Subsystem* s = Lookup(SubsystemSlot<T>())) return static_cast<T&>(*s);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    AddSubsystem(SubsystemSlot<T>(), std::move(owned));
    return ref;
  }
  template <class T>
  T* Find() {
    return static_cast<T*>(Lookup(SubsystemSlot<T>()));
  }

  /// Focus gained or lost: OnApplicationFocus on every active, enabled component.
  void SetApplicationFocus(bool hasFocus);
  bool hasFocus() const { return hasFocus_; }

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Called by GameObject/Component; not for game code.
  /// Something the frame passes or the finds walk over changed: a component went live or stopped,
  /// was added or left a pass, an object was made, (de)activated, destroyed or moved between
  /// scenes. The cached pass lists and find results of every runtime are then stale.
  static void NoteSceneChange() { ++sceneVersion_; }
  static uint64_t SceneVersion() { return sceneVersion_; }
  /// The pass lists of every runtime must be built again: a listed component is deleted, or
  /// objects with components moved in the order the passes walk (adopted by a scene).
  static void NotePassListsStale() { ++passListsWanted_; }
  /// A component just went live: the current runtime's lists must hold it. They keep every
  /// component that was live since they were built, and take a newcomer in at its place.
  static void NoteGoingLive(Component& c);
  void NotifyDisabled(Component& c);
  void NotifyDestroyed(Component& c);
  void QueueDestroy(GameObject* object, float delay);
  void QueueDestroy(Component* component, float delay);
  void NotifySceneLoaded(Scene& scene);
  /// Deletes queued objects now (end of frame).
  void FlushDestroyQueue();

 private:
  /// A small number for each subsystem type, the same in every runtime: its place in
  /// subsystemBySlot_ (asked for on every Get, so no hashing of type names).
  static size_t NextSubsystemSlot();
  template <class T>
  static size_t SubsystemSlot() {
    static const size_t slot = NextSubsystemSlot();
    return slot;
  }
  Subsystem* Lookup(size_t slot) const { return slot < subsystemBySlot_.size() ? subsystemBySlot_[slot] : nullptr; }
  void AddSubsystem(size_t slot, std::unique_ptr<Subsystem> subsystem);
  void RunFixedSteps();
  void RunUpdate();
  void RunLateUpdate();
  void TickSubsystems(SubsystemOrder from, SubsystemOrder to);
  void RefreshTickList();
  /// The runtime's per-frame passes over live components.
  enum Pass : int { START_PASS, FIXED_UPDATE_PASS, UPDATE_PASS, LATE_UPDATE_PASS, PASS_COUNT };
  /// Calls `f` on the components of `pass` as they were when the pass began (live, in scene,
  /// object and component order), skipping any that stopped or are being destroyed since.
  template <class F>
  void ForEachInPass(Pass pass, F&& f);
  /// Every live component, walked afresh (rare calls such as a focus change).
  template <class F>
  void ForEachLiveComponent(F&& f);
  void RefreshPassLists();
  /// Puts a live component that the current lists lack at its place in them.
  void AddToPassLists(Component& c);
  /// Takes stopped components out of every list, and the others out of passes they left.
  void DropStoppedFromPassLists();

  struct PendingDestroy {
    ObjectId id;
    double atTime;  // scaled time
    bool isComponent;
  };

  static Runtime* current_;
  Runtime* previous_ = nullptr;
  TimeState time_;
  RandomSource random_;
  Input input_;
  SceneManager scenes_;
  int screenWidth_;
  int screenHeight_;
  bool hasFocus_ = true;
  bool quitRequested_ = false;
  double fixedAccumulator_ = 0.0;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;  // sorted by Order()
  std::vector<Subsystem*> subsystemBySlot_;  // by SubsystemSlot<T>(), null where none
  std::vector<Subsystem*> tickList_;  // subsystems_ as of the start of the frame
  bool tickListDirty_ = false;
  bool inFrame_ = false;
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<PendingDestroy> due_;
  std::vector<Component*> scratch_;
  // Components by pass, in the order the passes call them (scene, object, component). Built
  // from the live components and kept while that order holds: a component that stops (or
  // leaves a pass) stays listed and is passed over when a pass begins, and one going live for
  // the first time since is put in at its place, so switching pooled objects on and off does
  // not rebuild them. The start list holds those not started.
  static inline uint64_t sceneVersion_ = 1;
  static inline uint64_t passListsWanted_ = 1;  // bumped by every change the lists must see
  static inline uint64_t lastPassListsSerial_ = 0;  // serials of list builds, across runtimes
  uint64_t passListsVersion_ = 0;  // passListsWanted_ when the lists were built
  uint64_t passListsSerial_ = 0;   // this runtime's latest build (Component::listedIn_)
  std::vector<Component*> passLists_[PASS_COUNT];
};

}  // namespace engine
