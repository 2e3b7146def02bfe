#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <compare>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

Runtime* Runtime::current_ = nullptr;

namespace {

/// The pass bit of each of the runtime's passes (the start pass has none).
constexpr uint16_t kPassBits[] = {0, Component::kFixedUpdatePass, Component::kUpdatePass, Component::kLateUpdatePass};

}  // namespace

Runtime::Runtime(RuntimeConfig config)
    : random_(config.seed), screenWidth_(config.screenWidth), screenHeight_(config.screenHeight) {
  previous_ = current_;
  current_ = this;
}

Runtime::~Runtime() {
  // Objects go while the runtime (and its subsystems) can still hear about them.
  scenes_.active_->Clear();
  scenes_.persistent_.Clear();
  subsystemBySlot_.clear();
  while (!subsystems_.empty()) subsystems_.pop_back();
  current_ = previous_;
}

Runtime& Runtime::Current() {
  assert(current_ && "no engine::Runtime is running");
  return *current_;
}

size_t Runtime::NextSubsystemSlot() {
  static size_t next = 0;
  return next++;
}

void Runtime::AddSubsystem(size_t slot, std::unique_ptr<Subsystem> subsystem) {
  if (slot >= subsystemBySlot_.size()) subsystemBySlot_.resize(slot + 1, nullptr);
  subsystemBySlot_[slot] = subsystem.get();
  const auto order = subsystem->Order();
  auto at = std::upper_bound(subsystems_.begin(), subsystems_.end(), order,
                             [](SubsystemOrder o, const std::unique_ptr<Subsystem>& s) { return o < s->Order(); });
  Subsystem* raw = subsystem.get();
  subsystems_.insert(at, std::move(subsystem));
  // Made during a frame: it joins this frame's remaining phases at the end of the list, and
  // takes its sorted place from the next frame on.
  if (inFrame_) tickList_.push_back(raw);
  tickListDirty_ = true;
}

void Runtime::RefreshTickList() {
  if (!tickListDirty_) return;
  tickList_.clear();
  for (const auto& s : subsystems_) tickList_.push_back(s.get());
  tickListDirty_ = false;
}

template <class F>
void Runtime::ForEachLiveComponent(F&& f) {
  // A snapshot: components added during the pass wait for the next one; removal only
  // happens at the end of the frame, so the pointers stay valid.
  std::vector<Component*> snapshot;
  for (Scene* scene : {scenes_.active_.get(), &scenes_.persistent_})
    for (const auto& go : scene->objects()) {
      if (!go || !go->activeInHierarchy()) continue;
      const auto& comps = go->components();
      for (size_t i = 1; i < comps.size(); ++i)
        if (comps[i]->live_) snapshot.push_back(comps[i].get());
    }
  for (Component* c : snapshot)
    if (c->live_ && !c->destroying_) f(*c);
}

void Runtime::NoteGoingLive(Component& c) {
  const GameObject* go = c.gameObject_;
  if (go->transform() == &c) return;  // the passes never call transforms
  // Lists waiting to be built will find it anyway; so will those of a runtime it is not in.
  Runtime* rt = current_;
  const Scene* scene = go->scene();
  if (rt && rt->passListsVersion_ == passListsWanted_ &&
      (scene == rt->scenes_.active_.get() || scene == &rt->scenes_.persistent_)) {
    if (c.listedIn_ != rt->passListsSerial_) rt->AddToPassLists(c);
    return;
  }
  ++passListsWanted_;
}

void Runtime::AddToPassLists(Component& c) {
  // The place a walk of the scenes would find it at: the active scene before the persistent
  // one, then the objects in the order their scene adopted them (which is their order in its
  // list), then the components in the order they were added (their order on the object).
  struct Key {
    bool persistent;
    uint64_t object;
    uint64_t component;
    auto operator<=>(const Key&) const = default;
  };
  const Scene* persistent = &scenes_.persistent_;
  const auto keyOf = [persistent](const Component* x) {
    const GameObject* go = x->gameObject_;
    return Key{go->scene() == persistent, go->adoptSerial_, x->addSerial_};
  };
  const Key key = keyOf(&c);
  const auto insert = [&](std::vector<Component*>& list) {
    const auto at = std::upper_bound(list.begin(), list.end(), key,
                                     [&keyOf](const Key& k, const Component* x) { return k < keyOf(x); });
    list.insert(at, &c);
  };
  c.listedIn_ = passListsSerial_;
  if (!c.started_) insert(passLists_[START_PASS]);
  if (c.passes_ & Component::kFixedUpdatePass) insert(passLists_[FIXED_UPDATE_PASS]);
  if (c.passes_ & Component::kUpdatePass) insert(passLists_[UPDATE_PASS]);
  if (c.passes_ & Component::kLateUpdatePass) insert(passLists_[LATE_UPDATE_PASS]);
}

void Runtime::RefreshPassLists() {
  if (passListsVersion_ == passListsWanted_) return;
  for (auto& list : passLists_) list.clear();
  const uint64_t serial = ++lastPassListsSerial_;
  for (Scene* scene : {scenes_.active_.get(), &scenes_.persistent_})
    for (const auto& go : scene->objects()) {
      if (!go || !go->activeInHierarchy()) continue;
      // By pointer, the Transform (always first) skipped: the lists' growth cannot touch the
      // object's components, so their bounds are read once.
      const auto& comps = go->components();
      const std::unique_ptr<Component>* const end = comps.data() + comps.size();
      for (const std::unique_ptr<Component>* it = comps.data() + 1; it < end; ++it) {
        Component* c = it->get();
        if (!c->live_) continue;
        c->listedIn_ = serial;
        const uint16_t passes = c->passes_;
        if (!c->started_) passLists_[START_PASS].push_back(c);
        if (passes & Component::kFixedUpdatePass) passLists_[FIXED_UPDATE_PASS].push_back(c);
        if (passes & Component::kUpdatePass) passLists_[UPDATE_PASS].push_back(c);
        if (passes & Component::kLateUpdatePass) passLists_[LATE_UPDATE_PASS].push_back(c);
      }
    }
  passListsVersion_ = passListsWanted_;
  passListsSerial_ = serial;
}

void Runtime::DropStoppedFromPassLists() {
  for (int pass = 0; pass < PASS_COUNT; ++pass) {
    const uint16_t bit = kPassBits[pass];
    std::erase_if(passLists_[pass], [pass, bit](Component* c) {
      if (!c->live_) {
        c->listedIn_ = 0;  // out of every list, as the lists of the other passes drop it too
        return true;
      }
      return pass == START_PASS ? c->started_ : (c->passes_ & bit) == 0;
    });
  }
}

template <class F>
void Runtime::ForEachInPass(Pass pass, F&& f) {
  RefreshPassLists();
  const std::vector<Component*>& list = passLists_[pass];
  if (list.empty()) return;
  // A snapshot of who is in the pass as it begins: live, not started (the start pass) or still
  // in the pass (the others). Components added during the pass wait for the next one; removal
  // only happens at the end of the frame, so the pointers stay valid. The buffer is moved out
  // for the pass (a nested pass gets its own) and back afterwards, so steady frames do not
  // allocate.
  const uint16_t bit = kPassBits[pass];
  std::vector<Component*> snapshot = std::move(scratch_);
  snapshot.clear();
  if (pass == START_PASS) {
    for (Component* c : list)
      if (c->live_ && !c->started_) snapshot.push_back(c);
  } else {
    for (Component* c : list)
      if (c->live_ && (c->passes_ & bit)) snapshot.push_back(c);
  }
  // Passing over more stopped components than there are callers costs more than taking them
  // out: they are put back at their place when they go live again.
  if (const size_t passedOver = list.size() - snapshot.size(); passedOver > 16 && passedOver > snapshot.size())
    DropStoppedFromPassLists();
  for (Component* c : snapshot)
    if (c->live_ && !c->destroying_) f(*c);
  scratch_ = std::move(snapshot);
}

void Runtime::Frame(double unscaledDelta) {
  Runtime* saved = current_;
  current_ = this;
  TimeState& t = time_;
  t.unscaledDeltaTime = static_cast<float>(unscaledDelta);
  t.unscaledTime += unscaledDelta;
  const float clamped = std::min(static_cast<float>(unscaledDelta), t.maximumDeltaTime);
  t.deltaTime = clamped * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;

  RefreshTickList();
  inFrame_ = true;
  input_.BeginFrame();
  TickSubsystems(SubsystemOrder::INPUT, SubsystemOrder::ROUTINES);
  RunFixedSteps();
  RunUpdate();
  TickSubsystems(SubsystemOrder::ROUTINES, SubsystemOrder::LATE);
  RunLateUpdate();
  TickSubsystems(SubsystemOrder::LATE, static_cast<SubsystemOrder>(1 << 30));
  FlushDestroyQueue();
  scenes_.ApplyPendingLoad();
  inFrame_ = false;
  current_ = saved;
}

void Runtime::RunFor(double seconds, double frameSeconds) {
  const auto frames = static_cast<int>(std::llround(seconds / frameSeconds));
  RunFrames(frames, frameSeconds);
}

void Runtime::RunFrames(int frames, double frameSeconds) {
  for (int i = 0; i < frames; ++i) Frame(frameSeconds);
}

void Runtime::TickSubsystems(SubsystemOrder from, SubsystemOrder to) {
  // By index: a tick may make a subsystem, which is appended.
  for (size_t i = 0; i < tickList_.size(); ++i)
    if (Subsystem* s = tickList_[i]; s->Order() >= from && s->Order() < to) s->Tick();
}

void Runtime::RunFixedSteps() {
  TimeState& t = time_;
  fixedAccumulator_ += t.deltaTime;
  // Never more steps than a maximum-length frame needs, so a slow frame cannot snowball.
  const int maxSteps = static_cast<int>(std::ceil(t.maximumDeltaTime * std::max(t.timeScale, 1e-6f) /
                                                   std::max(t.fixedDeltaTime, 1e-6f))) + 1;
  int steps = 0;
  while (t.fixedDeltaTime > 0.0f && fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime) {
    if (++steps > maxSteps) {
      fixedAccumulator_ = 0.0;
      break;
    }
    const float dt = t.fixedDeltaTime;
    fixedAccumulator_ -= dt;
    t.fixedTime += dt;
    t.inFixedStep = true;
    ForEachInPass(FIXED_UPDATE_PASS, [](Component& c) {
      if (c.started_) c.FixedUpdate();
    });
    for (size_t i = 0; i < tickList_.size(); ++i) tickList_[i]->FixedStep(dt);
    t.inFixedStep = false;
  }
}

void Runtime::RunUpdate() {
  ForEachInPass(START_PASS, [](Component& c) {
    if (!c.started_) {
      c.started_ = true;
      c.Start();
    }
  });
  // The started ones leave the start list; those that were not live for it stay for later.
  // (Lists waiting to be built again are rebuilt in full anyway.)
  if (passListsVersion_ == passListsWanted_)
    std::erase_if(passLists_[START_PASS], [](const Component* c) { return c->started_; });
  ForEachInPass(UPDATE_PASS, [](Component& c) {
    if (c.started_) c.Update();
  });
}

void Runtime::RunLateUpdate() {
  ForEachInPass(LATE_UPDATE_PASS, [](Component& c) {
    if (c.started_) c.LateUpdate();
  });
}

void Runtime::SetApplicationFocus(bool focus) {
  Runtime* saved = current_;
  current_ = this;
  hasFocus_ = focus;
  ForEachLiveComponent([focus](Component& c) { c.OnApplicationFocus(focus); });
  current_ = saved;
}

void Runtime::NotifyDisabled(Component& c) {
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnComponentDisabled(c);
}

void Runtime::NotifyDestroyed(Component& c) {
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnComponentDestroyed(c);
}

void Runtime::NotifySceneLoaded(Scene& scene) {
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->OnSceneLoaded(scene);
}

void Runtime::QueueDestroy(GameObject* object, float delay) {
  if (delay <= 0.0f) {
    object->destroying_ = true;  // still updated this frame, but no longer found
    NoteSceneChange();
  }
  destroyQueue_.push_back({object->Id(), time_.time + std::max(0.0f, delay), false});
}

void Runtime::QueueDestroy(Component* component, float delay) {
  if (component == component->transform()) {
    Log::Error("a Transform cannot be destroyed; destroy its GameObject");
    return;
  }
  destroyQueue_.push_back({component->Id(), time_.time + std::max(0.0f, delay), true});
}

void Runtime::FlushDestroyQueue() {
  if (destroyQueue_.empty()) return;
  // Entries due now move to due_ (in order); OnDestroy handlers may queue more, which wait
  // for the next frame. Both buffers are reused, so this does not allocate once warm.
  due_.clear();
  size_t kept = 0;
  for (const PendingDestroy& p : destroyQueue_) {
    if (p.atTime > time_.time + 1e-9)
      destroyQueue_[kept++] = p;
    else
      due_.push_back(p);
  }
  destroyQueue_.resize(kept);
  for (const PendingDestroy& p : due_) {
    Object* o = Object::Resolve(p.id);
    if (!o) continue;
    if (!p.isComponent) {
      DestroyImmediate(static_cast<GameObject*>(o));
      continue;
    }
    auto* c = static_cast<Component*>(o);
    GameObject* go = c->gameObject();
    c->destroying_ = true;
    if (c->live_) {
      c->SetLive(false);
      c->OnDisable();
      NotifyDisabled(*c);
    }
    if (c->awoken_) c->OnDestroy();
    NotifyDestroyed(*c);
    auto& comps = go->components_;
    comps.erase(std::find_if(comps.begin(), comps.end(), [c](const auto& u) { return u.get() == c; }));
    go->transform()->NoteStructureChange();
  }
}

// ---- static facades -------------------------------------------------------------------

TimeState& Time::State() { return Runtime::Current().time(); }
float Time::DeltaTime() {
  const TimeState& t = State();
  return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { State().fixedDeltaTime = std::max(seconds, 1e-5f); }
double Time::TimeSinceStart() { return State().time; }
double Time::UnscaledTimeSinceStart() { return State().unscaledTime; }
float Time::TimeSinceLevelLoad() { return static_cast<float>(State().time - State().levelLoadTime); }
int64_t Time::FrameCount() { return State().frameCount; }

RandomSource& Random::Source() { return Runtime::Current().random(); }
void Random::InitState(uint64_t seed) { Source().Seed(seed); }
int Random::Range(int minInclusive, int maxExclusive) { return Source().Range(minInclusive, maxExclusive); }
float Random::Range(float min, float max) { return Source().Range(min, max); }
float Random::Value() { return Source().Value(); }
glm::vec3 Random::InsideUnitSphere() { return Source().InsideUnitSphere(); }
glm::vec2 Random::InsideUnitCircle() { return Source().InsideUnitCircle(); }

Input& Input::Instance() { return Runtime::Current().input(); }
bool Input::GetPointerDown() { return Instance().down_; }
bool Input::GetPointerUp() { return Instance().up_; }
bool Input::GetPointer() { return Instance().held_; }
glm::vec2 Input::PointerPosition() { return Instance().position_; }

void Input::BeginFrame() {
  frame_.swap(queued_);
  queued_.clear();
  down_ = up_ = false;
  for (const PointerEvent& e : frame_) {
    position_ = e.position;
    if (e.type == PointerEvent::Type::DOWN) {
      down_ = true;
      held_ = true;
    } else if (e.type == PointerEvent::Type::UP) {
      up_ = true;
      held_ = false;
    }
  }
}

int Screen::Width() { return Runtime::Current().screenWidth(); }
int Screen::Height() { return Runtime::Current().screenHeight(); }
void Screen::SetSize(int width, int height) { Runtime::Current().SetScreenSize(width, height); }

}  // namespace engine
