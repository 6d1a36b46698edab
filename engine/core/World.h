#pragma once
// The world: clocks, random source, the active and persistent scenes, the frame loop, deferred destroys,
// routines, finds, templates and the plugged-in engine systems. One per game; tests make their own.
//
// Cost (bench/core, Release): a frame's own work does not grow with components that override no per-frame
// call (about 15 ns per frame with 10,000 of them); each enlisted call costs about 2 ns per component, the
// same at 1,000 and 10,000. Enabling or disabling a component is O(log n) plus a merge at the next pass.
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

#include <array>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

using SceneBuilder = std::function<void(Scene&)>;

// Where a frame's time goes, by phase of the frame order: seconds summed over the frames since the last
// reset, measured only while profiling is on (off: one branch per phase).
struct FrameProfile {
    double creations = 0.0;     // 1. creation and enable calls
    double physicsCalls = 0.0;  // 2. components' physics-step calls (and first runs inside the steps)
    double simulate = 0.0;      // 2. the physics simulation
    double contacts = 0.0;      // 2. trigger and collision calls
    double frameCalls = 0.0;    // 3. first-run and frame calls
    double routines = 0.0;      // 4. routines
    double afterFrame = 0.0;    // 4. the systems' per-frame simulation (navigation crowds, scene loading)
    double animate = 0.0;       // 5. animation
    double late = 0.0;          // 6. late calls
    double endOfFrame = 0.0;    // 7. deferred destroys and the end-of-frame hooks
    uint64_t frames = 0;
    double Total() const {
        return creations + physicsCalls + simulate + contacts + frameCalls + routines + afterFrame + animate + late +
               endOfFrame;
    }
};

class World {
public:
    explicit World(uint64_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world most recently constructed and still alive (for the game's static registries).
    static World* Current();
    void MakeCurrent();

    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Random& GetRandom() { return random; }

    // ---- frame loop ----
    // Runs one frame of `frameSeconds` real time (phases 1-7 of docs/frame-order.md).
    void Tick(float frameSeconds);
    bool InTick() const { return inTick; }
    // Runs every pending creation call now (the loop does this itself at the start of each frame and at
    // the end of every builder).
    void FlushCreations();
    // How many live components are enlisted for a per-frame call (for Start: waiting for their first
    // run). Other calls are delivered by their source and are not listed: 0.
    size_t EnlistedCount(ComponentCall call) const;

    // ---- scenes ----
    Scene& ActiveScene() { return *active; }
    Scene& PersistentScene() { return *persistent; }
    // Replaces the active scene: unloads every object of the old one, runs the builder, then the creation
    // calls of all its objects (before any first-run call). Inside a frame, it happens at the end of it.
    void LoadScene(std::string name, int buildIndex, SceneBuilder builder);
    bool SceneLoadPending() const { return pendingLoad != nullptr; }
    Event<Scene&> SceneLoaded;  // raised after the new scene's creation calls
    // Moves a root object (and its children) into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // ---- objects ----
    // The templates this world instantiates; content registers them at start-up.
    TemplateRegistry& Templates() { return templates; }
    const TemplateRegistry& Templates() const { return templates; }

    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Runs the template's builder on a new object placed at a world pose (under parent if given). Under an
    // inactive parent no creation call runs until the copy is activated. nullptr (logged) when the path is
    // not registered.
    GameObject* Instantiate(std::string_view templatePath, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // The same, keeping the builder's local pose under parent.
    GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& ref, GameObject* parent = nullptr) {
        return Instantiate(ref.path, parent);
    }
    // Raised once per Instantiate with the new root, after its creation calls (when it is active).
    Event<GameObject&> Instantiated;
    // Destroys at the end of the frame, or `delaySeconds` of game time later.
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    // Destroys at once; only for use between frames or on objects no call is running on.
    void DestroyImmediate(GameObject* object);

    // ---- finds ----
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(includeInactive, [&](GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(includeInactive, [&](GameObject& o) {
            o.GetComponents(out);
            return true;
        });
        return out;
    }
    // Active objects only. An undefined tag name finds nothing and sets *tagDefined to false.
    GameObject* FindWithTag(Tag tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(Tag tag) const;
    GameObject* FindWithTag(std::string_view tagName, bool* tagDefined = nullptr) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tagName, bool* tagDefined = nullptr) const;
    GameObject* FindByName(std::string_view name) const;  // first active object with that name
    // Visits objects in scene and creation order until fn returns false.
    void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& fn) const;

    // ---- systems ----
    template <class T>
    T* GetSystem() const {
        const uint32_t id = Detail::SystemTypeId<T>();
        return id < systemsByType.size() ? static_cast<T*>(systemsByType[id]) : nullptr;
    }
    // Adds the system in its written place (WorldSystem.h); a system added during a hook pass is first
    // called by that pass when its place comes after the system running the pass.
    template <class T, class... A>
    T& GetOrAddSystem(A&&... args) {
        static_assert(std::is_base_of_v<WorldSystem, T>, "world systems derive from Engine::WorldSystem");
        static_assert(
            requires {
                { T::Order } -> std::convertible_to<SystemOrder>;
            },
            "a world system states its place: static constexpr SystemOrder Order = ...");
        if (T* t = GetSystem<T>()) return *t;
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        AddSystem(Detail::SystemTypeId<T>(), T::Order, Detail::HooksOf<T>(), std::move(owned));
        return ref;
    }

    // ---- routines ----
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    size_t RoutineCount() const;

    // Phase timing of the frames since the last reset (see FrameProfile); off by default.
    void SetProfiling(bool on) { profiling = on; }
    bool Profiling() const { return profiling; }
    const FrameProfile& Profile() const { return profile; }
    void ResetProfile() { profile = FrameProfile{}; }

    // Hash of every object's name, active flag, world pose and component state, in creation order.
    uint64_t StateHash() const;

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;

    TemplateRegistry templates;

    struct SystemEntry {
        SystemOrder order;
        uint32_t hooks;  // Detail::SystemHook bits
        std::unique_ptr<WorldSystem> system;
    };
    struct TickEntry {
        uint64_t serial;
        Component* component;
    };
    // The live components whose type overrides one call, in creation (serial) order. A pass visits the
    // entries present when it began: an entry removed meanwhile is nulled (compacted at the next merge),
    // an addition waits in `pending` for the next pass.
    struct CallList {
        std::vector<TickEntry> entries;
        std::vector<TickEntry> pending;
        bool dirty = false;
    };
    // The lists, one bit each in Component::enlisted. ListStart holds the components waiting for their
    // first-run call and is drained as they start.
    enum CallListIndex : uint8_t { ListStart, ListPhysicsStep, ListFrame, ListLate, CallListCount };
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine routine;
        bool stopped = false;
    };
    struct DelayedDestroy {
        ObjectId id;
        float due;  // game time
    };
    struct PendingLoad {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };

    // Lifecycle plumbing used by GameObject and Component.
    void ObjectCreated(GameObject& o);
    void ComponentAdded(GameObject& o, Component& c);
    void ActivationChanged(GameObject& o, bool wasActive);
    void ComponentEnabledChanged(Component& c);
    void RunCreation(GameObject& o);
    void RunDisable(GameObject& o, bool stopRoutines);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    // Enlists a component that just became live for the calls its type overrides.
    void Enlist(Component& c);
    // Takes a component out of every list.
    void Delist(Component& c);
    void AddTo(CallListIndex list, Component& c);
    void RemoveFrom(CallListIndex list, Component& c);
    void Merge(CallList& list);
    void RunStarts();
    void AddSystem(uint32_t typeId, SystemOrder order, uint32_t hookBits, std::unique_ptr<WorldSystem> system);
    // Calls f on every system that overrides the hook, in the written order.
    template <class F>
    void RunHook(Detail::SystemHook hook, F&& f);
    void RunDestroys();
    void DestroyNow(GameObject& o);
    // Stops routines, disables and destroys (OnDestroy) every component of one object.
    void ReleaseComponents(GameObject& o);
    void UnloadScene(Scene& s);
    void DoLoadScene(PendingLoad load);
    GameObject* InstantiateUnannounced(std::string_view templatePath, GameObject* parent);
    void MoveSubtree(GameObject& o, Scene& to);
    // Calls f on every live component of the list, in creation order.
    template <class F>
    void ForLive(CallListIndex list, F&& f);

    Time time;
    Random random;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<SystemEntry> systems;                                      // in the written order
    std::vector<WorldSystem*> systemsByType;                               // indexed by Detail::SystemTypeId
    std::array<std::vector<WorldSystem*>, Detail::SystemHookCount> hooks;  // per hook, in the written order
    uint64_t systemsVersion = 0;                                           // bumped by every AddSystem

    std::array<CallList, CallListCount> lists;

    std::vector<ObjectId> creationQueue;
    int creationDeferred = 0;

    std::vector<std::unique_ptr<RoutineEntry>> routines;
    RoutineId nextRoutineId = 1;

    std::vector<ObjectId> destroyQueue;  // this frame's end
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<ObjectId> componentDestroyQueue;
    std::vector<RoutineEntry*> executingRoutines;
    std::unique_ptr<PendingLoad> pendingLoad;

    uint64_t nextSerial = 1;
    bool inTick = false;
    bool unloading = false;
    bool profiling = false;
    FrameProfile profile;
};

}  // namespace Engine
