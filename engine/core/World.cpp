/*
 * Runs the object lifecycle and the frame loop of one world. New objects and components queue ids,
 * FlushCreations turns these into OnCreate and OnEnable calls, and enabling puts a component on
 * the lists of the calls it handles. Tick then walks those lists phase by phase, with physics
 * steps and system hooks between them. Destroy requests wait for the end of a tick and scene loads
 * asked for during a tick run after it, while DestroyImmediate acts at once. Queues hold ids, so
 * an entry that no longer resolves is skipped.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"
#include "engine/core/StateHasher.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace Engine {
namespace {

World* currentWorld = nullptr;

// The queues hold ids taken from objects (or, for component destroys, from components), and a live id
// never names another object, so a resolved id is of the type it was taken from.
GameObject* ResolveObject(ObjectId id) { return static_cast<GameObject*>(Object::Resolve(id)); }

// The object and all its descendants, depth first, parents before children, children in order.
std::vector<GameObject*> Subtree(GameObject& root) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* x = stack.back();
        stack.pop_back();
        out.push_back(x);
        const auto& kids = x->Children();
        // Pushed in reverse because the stack pops the last entry first: for children A and B the
        // walk yields A, everything below A, then B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

}  // namespace

World::World(uint64_t seed) : random(seed) {
    active = std::make_unique<Scene>(*this, "Untitled", -1);
    persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
    currentWorld = this;
}

// The scenes are emptied before the first system goes, so OnDisable and OnDestroy calls still find
// the systems.
World::~World() {
    unloading = true;
    RunHook(Detail::HookSceneUnloading, [this](WorldSystem& s) { s.SceneUnloading(*active); });
    UnloadScene(*active);
    RunHook(Detail::HookSceneUnloading, [this](WorldSystem& s) { s.SceneUnloading(*persistent); });
    UnloadScene(*persistent);
    routines.clear();
    // The reverse of the written order; a system being destroyed, and those after it, are no longer found.
    while (!systems.empty()) {
        std::unique_ptr<WorldSystem> last = std::move(systems.back().system);
        systems.pop_back();
        for (auto& h : hooks) std::erase(h, last.get());
        std::replace(systemsByType.begin(), systemsByType.end(), last.get(), static_cast<WorldSystem*>(nullptr));
        last.reset();
    }
    if (currentWorld == this) currentWorld = nullptr;
}

uint32_t Detail::NewSystemTypeId() {
    static std::atomic<uint32_t> next{0};
    return next++;
}

World* World::Current() { return currentWorld; }
void World::MakeCurrent() { currentWorld = this; }

// ---------------------------------------------------------------- lifecycle plumbing

void World::ObjectCreated(GameObject& o) {
    o.serial = nextSerial++;
    o.creationQueued = true;
    creationQueue.push_back(o.Id());
}

void World::ComponentAdded(GameObject& o, Component& c) {
    c.serial = nextSerial++;
    // An object already created is queued again for its new component; RunCreation then skips the
    // components whose OnCreate has run.
    if (!o.creationQueued) {
        o.creationQueued = true;
        creationQueue.push_back(o.Id());
    }
}

void World::FlushCreations() {
    // While a scene or template builder runs, the ids stay queued, so OnCreate sees the fields the
    // builder set.
    if (creationDeferred > 0) return;
    while (!creationQueue.empty()) {
        std::vector<ObjectId> queue;
        // Callbacks may queue more ids; swapping gives them a fresh vector, and the outer loop
        // picks them up.
        queue.swap(creationQueue);
        for (ObjectId id : queue) {
            GameObject* o = ResolveObject(id);
            if (!o) continue;
            o->creationQueued = false;
            if (o->destroyPending) continue;
            // An inactive object leaves the queue uncreated; ActivationChanged runs its creation
            // once it becomes active.
            if (o->ActiveInHierarchy()) RunCreation(*o);
        }
    }
}

// Runs the OnCreate pass over the object's components before the OnEnable pass, and finishes the
// object before its children. The OnCreate pass goes by index because a callback may add
// components. If a callback switches the object off, the method returns; the created and live
// flags let a later activation resume where this run stopped.
void World::RunCreation(GameObject& o) {
    o.created = true;
    o.creationQueued = false;
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component* c = o.components[i].get();
        if (c->created || c->destroyPending) continue;
        c->created = true;
        c->OnCreate();
        if (!o.ActiveInHierarchy()) return;
    }
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component* c = o.components[i].get();
        if (c->enabled && !c->live && !c->destroyPending) {
            EnableComponent(*c);
            if (!o.ActiveInHierarchy()) return;
        }
    }
    // Iterates over a copy because callbacks may change the child list; a child moved to another
    // parent in the meantime is skipped.
    std::vector<GameObject*> kids = o.children;
    for (GameObject* child : kids) {
        if (child->parent != &o || child->destroyPending || !child->activeSelf) continue;
        RunCreation(*child);
        if (!o.ActiveInHierarchy()) return;
    }
}

// Goes down only into children that are active themselves, as a branch below an inactive child is
// already disabled. With stopRoutines set, routines end for a visited object's components whether
// these are enabled or not.
void World::RunDisable(GameObject& o, bool stopRoutines) {
    for (size_t i = 0; i < o.components.size(); ++i) {
        Component* c = o.components[i].get();
        if (stopRoutines) StopRoutinesOf(*c);
        if (c->live) DisableComponent(*c);
    }
    std::vector<GameObject*> kids = o.children;
    for (GameObject* child : kids)
        if (child->parent == &o && child->activeSelf) RunDisable(*child, stopRoutines);
}

void World::EnableComponent(Component& c) {
    // Set before OnEnable so that a component disabling itself there is seen as live and gets its
    // OnDisable.
    c.live = true;
    Enlist(c);
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.live = false;
    Delist(c);
    c.OnDisable();
}

// Takes the state from before the change and acts only when the effective state differs: switching
// an object on under an inactive parent runs nothing.
void World::ActivationChanged(GameObject& o, bool wasActive) {
    bool now = o.ActiveInHierarchy();
    if (now == wasActive) return;
    if (now) {
        if (creationDeferred > 0) {
            if (!o.creationQueued) {
                o.creationQueued = true;
                creationQueue.push_back(o.Id());
            }
            return;
        }
        RunCreation(o);
    } else {
        RunDisable(o, true);
    }
}

void World::ComponentEnabledChanged(Component& c) {
    if (!c.created || c.destroyPending) return;
    if (c.enabled && !c.live && c.owner->ActiveInHierarchy()) EnableComponent(c);
    else if (!c.enabled && c.live) DisableComponent(c);
}

void World::Enlist(Component& c) {
    // A component disabled before its first OnStart still has started false, so enabling it again
    // puts it back on the list.
    if (!c.started) {
        // A type without OnStart has no first-run call to wait for.
        if (c.Handles(ComponentCall::Start)) AddTo(ListStart, c);
        else c.started = true;
    }
    if (c.Handles(ComponentCall::PhysicsStep)) AddTo(ListPhysicsStep, c);
    if (c.Handles(ComponentCall::Frame)) AddTo(ListFrame, c);
    if (c.Handles(ComponentCall::Late)) AddTo(ListLate, c);
}

size_t World::EnlistedCount(ComponentCall call) const {
    const CallList* list = call == ComponentCall::Start         ? &lists[ListStart]
                           : call == ComponentCall::PhysicsStep ? &lists[ListPhysicsStep]
                           : call == ComponentCall::Frame       ? &lists[ListFrame]
                           : call == ComponentCall::Late        ? &lists[ListLate]
                                                                : nullptr;
    if (!list) return 0;
    size_t n = list->pending.size();
    for (const TickEntry& e : list->entries) n += e.component ? 1 : 0;
    return n;
}

void World::Delist(Component& c) {
    if (c.enlisted == 0) return;
    for (uint8_t i = 0; i < CallListCount; ++i) RemoveFrom(static_cast<CallListIndex>(i), c);
}

void World::AddTo(CallListIndex index, Component& c) {
    const uint8_t bit = static_cast<uint8_t>(1u << index);
    if (c.enlisted & bit) return;
    c.enlisted |= bit;
    CallList& list = lists[index];
    list.pending.push_back({c.serial, &c});
    list.dirty = true;
}

// Finds the entry by binary search on the serial and nulls it in place instead of erasing it,
// because ForLive may be walking this vector. Pending entries are not walked by a pass and can be
// erased.
void World::RemoveFrom(CallListIndex index, Component& c) {
    const uint8_t bit = static_cast<uint8_t>(1u << index);
    if (!(c.enlisted & bit)) return;
    c.enlisted &= static_cast<uint8_t>(~bit);
    CallList& list = lists[index];
    auto it = std::lower_bound(list.entries.begin(), list.entries.end(), c.serial,
                               [](const TickEntry& e, uint64_t s) { return e.serial < s; });
    // The pointer test matters when a component was removed and added again within one pass: the
    // nulled entry still holds its serial, while the live one sits in pending.
    if (it != list.entries.end() && it->serial == c.serial && it->component == &c) {
        it->component = nullptr;
        list.dirty = true;
        return;
    }
    std::erase_if(list.pending, [&c](const TickEntry& e) { return e.component == &c; });
}

// Moves entries about, so it must run between passes over this list; ForLive calls it before its
// loop.
void World::Merge(CallList& list) {
    if (!list.dirty) return;
    std::erase_if(list.entries, [](const TickEntry& e) { return e.component == nullptr; });
    if (!list.pending.empty()) {
        const auto bySerial = [](const TickEntry& a, const TickEntry& b) { return a.serial < b.serial; };
        std::sort(list.pending.begin(), list.pending.end(), bySerial);
        // Newly added components carry the highest serials and can simply be appended: pending 9
        // goes after entries 3 and 8. A component enabled again may be older: 5 has to be merged
        // between 3 and 8.
        if (list.entries.empty() || list.entries.back().serial < list.pending.front().serial) {
            list.entries.insert(list.entries.end(), list.pending.begin(), list.pending.end());
        } else {
            const size_t middle = list.entries.size();
            list.entries.insert(list.entries.end(), list.pending.begin(), list.pending.end());
            std::inplace_merge(list.entries.begin(), list.entries.begin() + static_cast<ptrdiff_t>(middle),
                               list.entries.end(), bySerial);
        }
        list.pending.clear();
    }
    list.dirty = false;
}

template <class F>
void World::ForLive(CallListIndex index, F&& f) {
    CallList& list = lists[index];
    Merge(list);
    // Entries may be nulled during the pass (disable, destroy) but the vector never grows: additions wait
    // in `pending` until the next pass.
    const size_t n = list.entries.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.entries[i].component;
        if (c && c->live) f(*c);
    }
}

void World::RunStarts() {
    ForLive(ListStart, [this](Component& c) {
        // Taken off the list and marked started before the call, so a component that toggles
        // itself inside OnStart is not started twice.
        RemoveFrom(ListStart, c);
        if (c.started) return;
        c.started = true;
        c.OnStart();
    });
}

void World::AddSystem(uint32_t typeId, SystemOrder order, uint32_t hookBits, std::unique_ptr<WorldSystem> system) {
    WorldSystem* raw = system.get();
    auto at = std::upper_bound(systems.begin(), systems.end(), order,
                               [](SystemOrder o, const SystemEntry& e) { return o < e.order; });
    systems.insert(at, SystemEntry{order, hookBits, std::move(system)});
    if (typeId >= systemsByType.size()) systemsByType.resize(typeId + 1, nullptr);
    systemsByType[typeId] = raw;
    // Rebuilt in full so that each hook list follows the order of systems; the version bump below
    // tells a running RunHook that its index is out of date.
    for (uint32_t h = 0; h < Detail::SystemHookCount; ++h) {
        hooks[h].clear();
        for (const SystemEntry& e : systems)
            if (e.hooks & (1u << h)) hooks[h].push_back(e.system.get());
    }
    ++systemsVersion;
}

template <class F>
void World::RunHook(Detail::SystemHook hook, F&& f) {
    const std::vector<WorldSystem*>& list = hooks[hook];
    uint64_t version = systemsVersion;
    for (size_t i = 0; i < list.size(); ++i) {
        WorldSystem* s = list[i];
        f(*s);
        if (systemsVersion != version) {
            // A system was added during the call: go on after this one in the new list.
            version = systemsVersion;
            // The loop's increment then steps past s. With A and C listed and C running at index
            // 1, adding B between them moves C to index 2, so the pass ends and B misses this one
            // call.
            i = static_cast<size_t>(std::find(list.begin(), list.end(), s) - list.begin());
        }
    }
}

// ---------------------------------------------------------------- frame loop

namespace {

// Adds the time from construction (or the last Split) to a profile slot; does nothing without a slot.
class PhaseClock {
public:
    explicit PhaseClock(bool on) : enabled(on) {
        if (enabled) last = std::chrono::steady_clock::now();
    }
    void Split(double& slot) {
        if (!enabled) return;
        const auto now = std::chrono::steady_clock::now();
        slot += std::chrono::duration<double>(now - last).count();
        last = now;
    }

private:
    bool enabled;
    std::chrono::steady_clock::time_point last{};
};

}  // namespace

// A negative or zero frame length counts as 0, so the phases still run with no game time passing.
// While inTick is set, LoadScene only records its request.
void World::Tick(float frameSeconds) {
    inTick = true;
    PhaseClock clock(profiling);
    const float real = frameSeconds > 0.0f ? frameSeconds : 0.0f;
    time.unscaledDeltaTime = real;
    time.realTime += real;
    ++time.frameCount;
    // Real time advances in full; only game time is capped. A frame of 0.5 s at scale 1 adds about
    // 0.333 s, which from an empty accumulator makes 16 steps of 0.02 and leaves about 0.013.
    const float capped = std::min(real, Time::MaxCatchUp);
    time.deltaTime = capped * time.timeScale;
    time.time += time.deltaTime;

    // 1. creation and enable calls
    FlushCreations();
    clock.Split(profile.creations);

    // 2. fixed physics steps
    time.stepsThisFrame = 0;
    time.accumulator += time.deltaTime;
    // The small tolerance keeps rounding from pushing a due step into the next frame; the
    // accumulator may then end just below zero, which StepFraction clamps.
    while (time.accumulator >= Time::FixedStep - 1e-7) {
        time.accumulator -= Time::FixedStep;
        time.fixedTime += Time::FixedStep;
        time.inPhysicsStep = true;
        RunStarts();
        ForLive(ListPhysicsStep, [](Component& c) { c.OnPhysicsStep(); });
        clock.Split(profile.physicsCalls);
        RunHook(Detail::HookSimulate, [](WorldSystem& s) { s.Simulate(Time::FixedStep); });
        clock.Split(profile.simulate);
        RunHook(Detail::HookDeliverContacts, [](WorldSystem& s) { s.DeliverContacts(); });
        clock.Split(profile.contacts);
        time.inPhysicsStep = false;
        ++time.stepsThisFrame;
    }

    // 3. first-run calls, then frame calls
    RunStarts();
    ForLive(ListFrame, [](Component& c) { c.OnFrame(); });
    clock.Split(profile.frameCalls);

    // 4. routines, then per-frame simulation of the systems
    {
        // Fixed before the loop: a routine started by another during the pass has had its Begin
        // call and is first advanced in the next tick.
        const size_t n = routines.size();
        for (size_t i = 0; i < n; ++i) {
            RoutineEntry* e = routines[i].get();
            // Tested before the owner is touched, because a stopped entry can outlive its
            // component.
            if (e->stopped) continue;
            if (!e->owner->Owner().ActiveInHierarchy()) {
                e->stopped = true;
                continue;
            }
            // Marks the routine as running, so that a stop request from within it sets the flag
            // but does not destroy it.
            executingRoutines.push_back(e);
            bool done = e->routine.Advance(time);
            executingRoutines.pop_back();
            if (done) e->stopped = true;
        }
        std::erase_if(routines, [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped; });
    }
    clock.Split(profile.routines);
    const float dt = time.deltaTime;
    RunHook(Detail::HookAfterFrame, [dt](WorldSystem& s) { s.AfterFrame(dt); });
    clock.Split(profile.afterFrame);

    // 5. animation
    RunHook(Detail::HookAnimate, [dt](WorldSystem& s) { s.Animate(dt); });
    clock.Split(profile.animate);

    // 6. late calls
    ForLive(ListLate, [](Component& c) { c.OnLate(); });
    clock.Split(profile.late);

    // 7. deferred destroys, end of frame
    RunDestroys();
    RunHook(Detail::HookEndOfFrame, [](WorldSystem& s) { s.EndOfFrame(); });
    clock.Split(profile.endOfFrame);
    if (profiling) ++profile.frames;
    inTick = false;

    if (pendingLoad) {
        std::unique_ptr<PendingLoad> load = std::move(pendingLoad);
        DoLoadScene(std::move(*load));
    }
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(std::string name, int buildIndex, SceneBuilder builder) {
    PendingLoad load{std::move(name), buildIndex, std::move(builder)};
    if (inTick) {
        // A later request in the same tick replaces an earlier one, so only the last scene asked
        // for is loaded.
        pendingLoad = std::make_unique<PendingLoad>(std::move(load));
        return;
    }
    DoLoadScene(std::move(load));
}

// Empties the old scene while it is still the active one, so parentless objects made in OnDestroy
// go into it and die with it. The builder then fills the new scene with creation held back, and
// systems and listeners hear of the scene after the flush. The persistent scene is left alone.
void World::DoLoadScene(PendingLoad load) {
    RunHook(Detail::HookSceneUnloading, [this](WorldSystem& s) { s.SceneUnloading(*active); });
    UnloadScene(*active);
    active = std::make_unique<Scene>(*this, std::move(load.name), load.buildIndex);
    ++creationDeferred;
    if (load.builder) load.builder(*active);
    --creationDeferred;
    FlushCreations();
    RunHook(Detail::HookSceneLoaded, [this](WorldSystem& s) { s.SceneLoaded(*active); });
    SceneLoaded.Invoke(*active);
}

void World::UnloadScene(Scene& s) {
    bool wasUnloading = unloading;
    unloading = true;
    for (GameObject* root : s.RootObjects())
        if (root->ActiveInHierarchy()) RunDisable(*root, true);
    // Index loop: OnDestroy may create objects; those die with the scene too.
    for (size_t i = 0; i < s.objects.size(); ++i) {
        ReleaseComponents(*s.objects[i]);
    }
    // A second sweep is needed because an OnDestroy call may have enabled a new component on an
    // object already released; its pointer would otherwise stay on a call list after the clear.
    for (auto& o : s.objects)
        for (auto& c : o->components) Delist(*c);
    s.objects.clear();
    unloading = wasUnloading;
}

// Ends the components' activity but leaves deletion to the caller. A component whose OnCreate
// never ran gets no OnDestroy, and destroyPending guards against a second call.
void World::ReleaseComponents(GameObject& o) {
    // Index loop: OnDestroy may add components; they are released too.
    for (size_t k = 0; k < o.components.size(); ++k) {
        Component* c = o.components[k].get();
        StopRoutinesOf(*c);
        if (c->live) DisableComponent(*c);
        Delist(*c);
        if (c->created && !c->destroyPending) {
            c->destroyPending = true;
            c->OnDestroy();
        }
    }
}

void World::MoveSubtree(GameObject& root, Scene& to) {
    Scene* from = root.scene;
    if (from == &to) return;
    for (GameObject* o : Subtree(root)) {
        auto it = std::find_if(from->objects.begin(), from->objects.end(),
                               [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
        if (it == from->objects.end()) continue;
        std::unique_ptr<GameObject> owned = std::move(*it);
        from->objects.erase(it);
        o->scene = &to;
        // Inserting by serial keeps the target scene's list in creation order, whatever order the
        // objects arrive in.
        auto pos = std::upper_bound(to.objects.begin(), to.objects.end(), o->serial,
                                    [](uint64_t s, const std::unique_ptr<GameObject>& p) { return s < p->serial; });
        to.objects.insert(pos, std::move(owned));
    }
}

// DoLoadScene unloads only the active scene, so the persistent one is not unloaded before the
// world's destructor.
void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.Root();
    if (&root != &object) Log::Warning("DontDestroyOnLoad only works for root objects; moving '{}'.", root.Name());
    MoveSubtree(root, *persistent);
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    Scene& s = parent ? parent->GetScene() : *active;
    return s.CreateObject(std::move(name), parent);
}

// Builds the object but neither flushes creations nor raises Instantiated, which lets the caller
// set the pose before OnCreate runs. An unregistered path is logged and gives null.
GameObject* World::InstantiateUnannounced(std::string_view path, GameObject* parent) {
    const TemplateBuilder* builder = templates.Find(path);
    if (!builder) {
        Log::Error("Template '{}' is not registered.", path);
        return nullptr;
    }
    std::string_view base = path;
    // "Characters/Pedestrian" gives the name "Pedestrian"; a path without a slash is used whole.
    if (auto slash = base.rfind('/'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
    ++creationDeferred;
    GameObject& root = CreateObject(std::string(base), parent);
    root.templatePath = std::string(path);
    TemplateBuilder run = *builder;  // the registry may change while the builder runs
    run(root);
    --creationDeferred;
    return &root;
}

GameObject* World::Instantiate(std::string_view path, GameObject* parent) {
    GameObject* root = InstantiateUnannounced(path, parent);
    FlushCreations();
    if (root) Instantiated.Invoke(*root);
    return root;
}

// Sets the pose between building and flushing, so OnCreate and OnEnable see the final placement.
// If an outer builder is running, the flush returns at once and those calls wait for it.
GameObject* World::Instantiate(std::string_view path, const Vec3& position, const Quat& rotation, GameObject* parent) {
    GameObject* root = InstantiateUnannounced(path, parent);
    if (root) root->GetTransform().SetPositionAndRotation(position, rotation);
    FlushCreations();
    if (root) Instantiated.Invoke(*root);
    return root;
}

// A delay counts in game time, so it stretches with the time scale: a delay of 2 asked for at 10
// is due at 12. Until then destroyPending is left as it is and the object carries on. Without a
// delay, the flag keeps the same object from being queued twice.
void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    if (delaySeconds > 0.0f) {
        delayedDestroys.push_back({object->Id(), time.GameTime() + delaySeconds});
        return;
    }
    if (object->destroyPending) return;
    object->destroyPending = true;
    destroyQueue.push_back(object->Id());
}

void World::Destroy(Component* component) {
    if (!component || component->destroyPending) return;
    component->destroyPending = true;
    componentDestroyQueue.push_back(component->Id());
}

void World::DestroyImmediate(GameObject* object) {
    if (object) DestroyNow(*object);
}

// Repeats because OnDestroy calls may request more destroys; the limit of 16 rounds bounds a chain
// that never ends. In each round components go before objects.
void World::RunDestroys() {
    for (int round = 0; round < 16; ++round) {
        const float now = time.GameTime();
        for (auto it = delayedDestroys.begin(); it != delayedDestroys.end();) {
            if (it->due <= now) {
                if (GameObject* o = ResolveObject(it->id); o && !o->destroyPending) {
                    o->destroyPending = true;
                    destroyQueue.push_back(o->Id());
                }
                it = delayedDestroys.erase(it);
            } else {
                ++it;
            }
        }
        if (destroyQueue.empty() && componentDestroyQueue.empty()) return;
        std::vector<ObjectId> comps;
        comps.swap(componentDestroyQueue);
        for (ObjectId id : comps) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c) continue;
            GameObject& o = *c->owner;
            // Routines and call lists hold plain pointers to the component, so both are cleared
            // before it is deleted below.
            StopRoutinesOf(*c);
            if (c->live) DisableComponent(*c);
            Delist(*c);
            if (c->created) c->OnDestroy();
            std::erase_if(o.components, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
        }
        std::vector<ObjectId> objs;
        objs.swap(destroyQueue);
        for (ObjectId id : objs)
            if (GameObject* o = ResolveObject(id)) DestroyNow(*o);
    }
    Log::Warning("Destroy calls kept creating destroys; the rest waits for the next frame.");
}

// Works in stages over the whole subtree: disable, flag, release, then delete. OnDisable and
// OnDestroy therefore run while parent and child links are still in place, and the flags keep
// OnDestroy from queueing these objects again.
void World::DestroyNow(GameObject& o) {
    o.destroyPending = true;
    if (o.ActiveInHierarchy()) RunDisable(o, true);
    const std::vector<GameObject*> subtree = Subtree(o);
    for (GameObject* x : subtree) x->destroyPending = true;
    for (GameObject* x : subtree) ReleaseComponents(*x);
    if (o.parent) std::erase(o.parent->children, &o);
    o.parent = nullptr;
    for (GameObject* x : subtree) {
        Scene* s = x->scene;
        auto it = std::find_if(s->objects.begin(), s->objects.end(),
                               [x](const std::unique_ptr<GameObject>& p) { return p.get() == x; });
        if (it != s->objects.end()) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            s->objects.erase(it);
            owned->children.clear();  // children are being deleted too
        }
    }
}

// ---------------------------------------------------------------- routines

RoutineId World::StartRoutine(Component& owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId++;
    entry->owner = &owner;
    entry->routine = std::move(routine);
    // Begin may start further routines and grow the vector; the entry itself is on the heap and
    // keeps its address.
    RoutineEntry* e = entry.get();
    routines.push_back(std::move(entry));
    executingRoutines.push_back(e);
    bool done = e->routine.Begin(time);
    executingRoutines.pop_back();
    if (done) e->stopped = true;
    return e->id;
}

void World::StopRoutine(RoutineId id) {
    for (auto& e : routines) {
        if (e->id != id || e->stopped) continue;
        e->stopped = true;
        // A routine that stops itself is still executing, and its frame cannot be freed under it;
        // the flag alone makes the next sweep drop it.
        if (std::find(executingRoutines.begin(), executingRoutines.end(), e.get()) == executingRoutines.end())
            e->routine = Routine();  // free the frame now; the entry is dropped at the next pass
    }
}

void World::StopRoutinesOf(const Component& owner) {
    for (auto& e : routines) {
        if (e->owner != &owner || e->stopped) continue;
        e->stopped = true;
        if (std::find(executingRoutines.begin(), executingRoutines.end(), e.get()) == executingRoutines.end())
            e->routine = Routine();
    }
}

size_t World::RoutineCount() const {
    size_t n = 0;
    for (auto& e : routines) n += e->stopped ? 0 : 1;
    return n;
}

// ---------------------------------------------------------------- finds

void World::ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& fn) const {
    // The active scene comes first, so the single-result finds prefer its objects over persistent
    // ones. A false result from fn ends the whole walk.
    for (Scene* s : {active.get(), persistent.get()}) {
        for (size_t i = 0; i < s->objects.size(); ++i) {
            GameObject& o = *s->objects[i];
            if (!includeInactive && !o.ActiveInHierarchy()) continue;
            if (!fn(o)) return;
        }
    }
}

GameObject* World::FindWithTag(Tag tag) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(Tag tag) const {
    std::vector<GameObject*> out;
    ForEachObject(false, [&](GameObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
    });
    return out;
}

GameObject* World::FindWithTag(std::string_view tagName, bool* tagDefined) const {
    auto t = Tag::Find(tagName);
    // Lets the caller tell an unknown tag name from a known one that no active object carries.
    if (tagDefined) *tagDefined = t.has_value();
    return t ? FindWithTag(*t) : nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tagName, bool* tagDefined) const {
    auto t = Tag::Find(tagName);
    if (tagDefined) *tagDefined = t.has_value();
    return t ? FindGameObjectsWithTag(*t) : std::vector<GameObject*>{};
}

GameObject* World::FindByName(std::string_view name) const {
    GameObject* found = nullptr;
    ForEachObject(false, [&](GameObject& o) {
        if (o.Name() == name) found = &o;
        return found == nullptr;
    });
    return found;
}

// Adds the frame count, then the objects of both scenes in list order with their components, so
// the order of objects feeds into the result as well. The pose added is the world pose; scale is
// not added here.
uint64_t World::StateHash() const {
    StateHasher h;
    h.Add(time.FrameCount());
    for (Scene* s : {active.get(), persistent.get()}) {
        for (const auto& o : s->objects) {
            h.Add(std::string_view(o->Name()));
            h.Add(o->ActiveSelf());
            h.Add(o->GetTransform().Position());
            h.Add(o->GetTransform().Rotation());
            for (const auto& c : o->components) c->HashState(h);
        }
    }
    return h.Value();
}

}  // namespace Engine
