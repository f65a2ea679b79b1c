#pragma once
// The world: every object of the running game, the frame loop and the per-world services
// (time, sequences, random generator, log, preferences, scenes, engine systems).
//
// One frame (Step):
//   1. systems sample input
//   2. fixed steps of 0.02 s of game time (at most 8): FixedUpdate, then each system's
//      FixedStep (physics, contacts)
//   3. Update
//   4. timed sequences resume
//   5. LateUpdate
//   6. a requested scene load happens; destroyed objects are freed; changed preferences are
//      committed
// The front end draws after Step returns.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/ComponentList.h"
#include "platform/EngineSystem.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Scenes.h"
#include "platform/Sequence.h"
#include "platform/Time.h"

namespace sl {

// A template: builds an object (with children and components) under construction; the world
// activates it once the builder returns. It gets the world and returns the root it made.
using Template = std::function<GameObject&(World&)>;

class World {
public:
    // A world with an in-memory preferences store and the given random seed.
    explicit World(uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // ---- Objects -------------------------------------------------------------------------
    // Creates an object. Outside a build it is live at once (if its parent is), and components
    // added later are woken as they are added; inside a build (scene load, template) it wakes
    // when the build ends.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Builds a copy from a template at a position and rotation (world space) under parent.
    GameObject* Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);
    // Destroys the object and its children: OnDisable and OnDestroy run now, handles read as
    // missing now, memory is freed at the end of the frame. Safe inside the object's own
    // callbacks; destroying twice does nothing.
    void Destroy(GameObject* obj);
    void Destroy(const ObjectRef& ref) { Destroy(ref.Get()); }

    GameObject* Get(ObjectHandle h) const;
    bool IsAlive(ObjectHandle h) const { return Get(h) != nullptr; }

    // Finds among live objects, in creation order.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    // "Root/Child/Grandchild": a path from a root object; live objects only.
    GameObject* FindPath(std::string_view path) const;
    // Components of live objects that are a T (a base class or interface of theirs too, as a
    // dynamic_cast would find them), in creation order. The first lookup of a type lists its
    // components in one scan of the scene; from then on the list is kept as components come and
    // go, so a find walks only the T's.
    template <class T>
    T* FindComponent() const {
        for (const ComponentList::Entry& e : ComponentsOfType<T>().Entries())
            if (e.component && e.component->object_->live_) return static_cast<T*>(e.as);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (const ComponentList::Entry& e : ComponentsOfType<T>().Entries())
            if (e.component && e.component->object_->live_) out.push_back(static_cast<T*>(e.as));
        return out;
    }
    // Every object not destroyed, in creation order (live or hidden).
    const std::vector<GameObject*>& Objects() const { return objects_; }
    size_t ObjectCount() const { return objects_.size() - pendingFreeCount_; }
    // Moves on whenever an object is created, destroyed, freed, renamed, re-parented, shown or
    // hidden, or gains a component; a cache built over the objects (the script runner's name
    // index) is stale once it differs from the value the cache was built at.
    uint64_t StructureVersion() const { return structureVersion_; }

    // ---- Building ------------------------------------------------------------------------
    // Objects created between BeginBuild and the matching EndBuild wake together at the end,
    // in creation order. Builds nest; the outermost end activates.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return buildDepth_ > 0; }

    // ---- Messages ------------------------------------------------------------------------
    // Calls the handler of every enabled component of a live target that declares method.
    // Returns whether anyone handled it; an unhandled message is dropped with a debug line.
    bool SendMessage(GameObject* target, std::string_view method, const MessageArg& arg = {});

    // Contact dispatch for the physics: calls fn on each enabled component of a live object.
    template <class F>
    void ForEachActiveComponent(GameObject& obj, F&& fn) {
        for (size_t i = 0; i < obj.components_.size() && obj.live_; ++i) {
            Component* c = obj.components_[i].get();
            if (c->active_ && c->started_) fn(*c);
        }
    }

    // ---- Frame ---------------------------------------------------------------------------
    // Runs one frame of the given real length (clamped to Time::maximumDeltaTime).
    void Step(float unscaledDeltaTime);
    // Steps frames of dt until the given seconds of unscaled time have passed.
    void RunFor(float seconds, float dt = 1.0f / 64.0f);
    bool InFrame() const { return inFrame_; }

    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    // Negative scales read as 0; a scale that is not a finite number is refused with a log
    // line (it would poison game time for good).
    void SetTimeScale(float s);

    // ---- Services ------------------------------------------------------------------------
    Sequencer& GetSequencer() { return sequencer_; }
    Random& GetRandom() { return random_; }
    Log& GetLog() { return log_; }
    Preferences& Prefs() { return *prefs_; }
    void SetPreferences(std::unique_ptr<Preferences> prefs);
    SceneManager& Scenes() { return scenes_; }

    // Settings that live as long as the world, surviving scene loads (one per type).
    template <class T>
    T& Static() {
        auto& slot = statics_[std::type_index(typeid(T))];
        if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
        return *static_cast<T*>(slot.get());
    }
    // One instance per scene of a kind of component, cleared when the scene unloads.
    template <class T>
    void SetSingleton(T* c) {
        singletons_[std::type_index(typeid(T))] = Ref<Component>(c);
    }
    template <class T>
    T* GetSingleton() const {
        auto it = singletons_.find(std::type_index(typeid(T)));
        return it == singletons_.end() ? nullptr : static_cast<T*>(it->second.Get());
    }

    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        auto s = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *s;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // Quit: commits and checkpoints the store; the application loop stops.
    void Quit();
    bool QuitRequested() const { return quit_; }

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;

    struct Slot {
        std::unique_ptr<GameObject> obj;
        uint32_t generation = 1;
    };

    void RefreshLive(GameObject& obj);
    void BecameLive(GameObject& obj);
    void BecameHidden(GameObject& obj);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void QueueStart(Component& c);
    void RunPendingStarts();
    void OnComponentAttached(GameObject& obj, Component& c);
    void DestroyTree(GameObject& obj);
    void FreeDestroyed();
    void RemoveChild(GameObject& parent, GameObject& child);

    // Lists a component for the frame callbacks it declares while it is active and started.
    void SyncFrameLists(Component& c);
    // Calls fn on each component of the list that is active, started and on a live object, in
    // frame order, exactly as a walk of every object would: one shown, enabled or hidden during
    // the pass is called or skipped by its place relative to the one being called, and objects
    // made during the pass wait for the next.
    template <class F>
    void RunPass(const ComponentList& list, F&& fn) {
        const uint64_t end = nextSerial_;
        uint64_t edits = list.Edits();
        for (size_t i = 0; i < list.Entries().size();) {
            const ComponentList::Entry at = list.Entries()[i];
            if (at.serial >= end) break;
            Component* c = at.component;
            if (c && c->active_ && c->started_ && c->object_->live_) fn(*c);
            if (list.Edits() == edits) {
                ++i;
            } else {  // entries moved under us
                edits = list.Edits();
                i = list.After(at.serial, at.index);
            }
        }
    }

    // Type lookups: one list per type asked for, by detail::TypeNumber.
    using CastFn = void* (*)(Component&);
    template <class T>
    static void* CastTo(Component& c) {
        return dynamic_cast<T*>(&c);
    }
    template <class T>
    const ComponentList& ComponentsOfType() const {
        using Plain = std::remove_cv_t<T>;
        return TypeList(detail::TypeNumber<Plain>(), &CastTo<Plain>);
    }
    ComponentList& TypeList(uint32_t type, CastFn cast) const;
    // Whether components of concrete type `concrete` belong to lookup `lookup`; c is one of them.
    bool InTypeList(uint32_t concrete, uint32_t lookup, Component& c) const;
    void AddToTypeLists(Component& c);
    void NoteDestroyedInTypeLists(const GameObject& obj);

    Time time_;
    Log log_;
    Random random_;
    std::unique_ptr<Preferences> prefs_;
    Sequencer sequencer_;
    SceneManager scenes_;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<GameObject*> objects_;  // creation order, destroyed ones until freed
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    size_t pendingFreeCount_ = 0;
    uint64_t nextSerial_ = 1;
    uint64_t structureVersion_ = 0;
    uint64_t tagVersion_ = 0;  // moves on every SetTag that changes a tag
    // The objects (live or not) with a tag, in creation order, as of a structure and tag version:
    // the tag searches read them instead of every object (drivers look for targets by tag).
    struct Tagged {
        uint64_t version = ~uint64_t{0};
        uint64_t tags = ~uint64_t{0};
        std::vector<GameObject*> objects;
    };
    mutable std::map<std::string, Tagged, std::less<>> tagged_;
    const std::vector<GameObject*>& TaggedObjects(std::string_view tag) const;

    // Per frame callback: the active, started components whose class declares it.
    ComponentList fixedUpdates_;
    ComponentList updates_;
    ComponentList lateUpdates_;
    // Per lookup type (by type number): its components, of every object not destroyed. Kept
    // current once a lookup asked for it; entries of destroyed objects go when they are freed.
    struct TypeLookup {
        CastFn cast = nullptr;  // null: never asked for
        ComponentList list;
        bool hasDestroyed = false;
    };
    mutable std::vector<TypeLookup> typeLookups_;
    mutable std::vector<uint32_t> askedTypes_;  // lookup types in the order first asked
    // Per concrete type, per lookup type: 0 not known yet, 1 not a match, 2 a match.
    mutable std::vector<std::vector<uint8_t>> typeMatches_;

    int buildDepth_ = 0;
    std::vector<ObjectRef> built_;  // roots and children made during the current build
    std::vector<Ref<Component>> pendingStart_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> statics_;
    std::unordered_map<std::type_index, Ref<Component>> singletons_;

    double fixedAccumulator_ = 0.0;
    bool inFrame_ = false;
    bool quit_ = false;
};

}  // namespace sl
