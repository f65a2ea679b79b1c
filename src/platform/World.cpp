/*
 * Owns the scene's objects and drives their lifecycle and frames. Objects sit in slots addressed
 * by index and generation; RefreshLive compares the liveness an object should have with the one it
 * has and spreads a change to systems, components and children. An activated component waits in a
 * start queue and joins the per-frame lists once it is started. Step runs starts, physics,
 * updates, sequences and late updates in that order, then frees what was destroyed. Destroyed
 * objects keep their memory in a graveyard until FreeDestroyed, and structureVersion_ tells the
 * cached tag lists when to rebuild.
 */
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace sl {

World::World(uint64_t seed)
    : random_(seed), prefs_(std::make_unique<Preferences>()), sequencer_(time_, log_), scenes_(*this) {}

World::~World() {
    // Everything gets its OnDisable and OnDestroy while the systems still exist.
    for (size_t i = 0; i < objects_.size(); ++i) {
        // Only roots are passed on, since Destroy takes the whole tree below them. The loop goes
        // by index because callbacks may create objects, which are then reached as well.
        GameObject* o = objects_[i];
        if (!o->destroyed_ && !o->parent_) Destroy(o);
    }
    // The systems go before the objects' memory, so component destructors run without them. The
    // preferences stay open until those destructors are done.
    systems_.clear();
    FreeDestroyed();
    if (prefs_) prefs_->Close();
}

// ---- Objects ------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    // The slot's generation was raised when its last object was destroyed, so old handles to a
    // reused index do not match the new object. The serial, unlike the index, is not reused.
    slot.obj = std::make_unique<GameObject>(*this, ObjectHandle{index, slot.generation},
                                            nextSerial_++, std::move(name));
    GameObject& obj = *slot.obj;
    objects_.push_back(&obj);
    ++structureVersion_;
    if (parent && !parent->destroyed_) {
        obj.parent_ = parent;
        parent->children_.push_back(&obj);
    }
    // During a build the object is held back, so none of its components wakes before EndBuild.
    // Outside a build it goes live right here if its parent is live.
    if (buildDepth_ > 0) {
        obj.suspended_ = true;
        built_.push_back(obj.Ref());
    } else {
        RefreshLive(obj);
    }
    return obj;
}

GameObject* World::Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    if (!tmpl) {
        log_.Write("Instantiate: empty template");
        return nullptr;
    }
    BeginBuild();
    GameObject& root = tmpl(*this);
    // EndBuild may destroy the root, either as a second copy of a kept object or from a callback,
    // so the result is looked up again through this reference.
    ObjectRef ref = root.Ref();
    if (parent) root.SetParent(parent, false);
    // Done after the parenting, because position and rotation are world values and are converted
    // into the parent's space.
    root.GetTransform().SetPositionAndRotation(position, rotation);
    EndBuild();
    return ref.Get();
}

GameObject* World::Get(ObjectHandle h) const {
    // Generation 0 marks a handle to nothing. A handle with index 3 and generation 1 stops
    // matching once slot 3 has moved on to generation 2.
    if (h.generation == 0 || h.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[h.index];
    if (s.generation != h.generation || !s.obj) return nullptr;
    return s.obj.get();
}

void World::Destroy(GameObject* obj) {
    if (!obj || obj->destroyed_ || &obj->world_ != this) return;
    // Collect the tree first: callbacks below may re-parent or create objects.
    std::vector<GameObject*> tree{obj};
    // The list grows while it is walked, which puts every parent ahead of its children.
    for (size_t i = 0; i < tree.size(); ++i)
        for (GameObject* ch : tree[i]->children_) tree.push_back(ch);
    // The whole tree is flagged before the first callback, so a nested Destroy of a member returns
    // at once and RefreshLive cannot bring one back to life.
    for (GameObject* o : tree) o->destroyed_ = true;
    ++structureVersion_;
    // Not live any more: OnDisable runs, parent first, and the sequences stop.
    for (GameObject* o : tree) RefreshLive(*o);
    for (GameObject* o : tree) {
        for (size_t k = 0; k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            sequencer_.StopAll(c);
            // A component whose Awake never ran has nothing to undo, so it gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
        NoteDestroyedInTypeLists(*o);
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->OnObjectDestroyed(*this, *o);
    }
    // Only the root is cut from its parent; the links inside the tree stay as they are.
    if (obj->parent_) RemoveChild(*obj->parent_, *obj);
    obj->parent_ = nullptr;
    obj->transform_.ParentChanged();
    for (GameObject* o : tree) {
        Slot& s = slots_[o->handle_.index];
        ++s.generation;  // every handle to it reads as missing from now on
        // Zero is reserved for the empty handle, so a counter that wraps skips it.
        if (s.generation == 0) s.generation = 1;
        // Parked instead of freed: objects_ and the type lists still hold raw pointers, and this
        // call may come from one of the object's own callbacks.
        graveyard_.push_back(std::move(s.obj));
        ++pendingFreeCount_;
    }
}

void World::RemoveChild(GameObject& parent, GameObject& child) {
    auto& v = parent.children_;
    v.erase(std::remove(v.begin(), v.end(), &child), v.end());
}

void World::FreeDestroyed() {
    if (graveyard_.empty()) return;
    ++structureVersion_;
    // The pointers must leave objects_, and further down the frame and type lists, before the
    // memory behind them is released.
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](GameObject* o) { return o->destroyed_; }),
                   objects_.end());
    for (auto& g : graveyard_) {
        freeSlots_.push_back(g->handle_.index);
        // A destroyed object's components were deactivated and left the frame lists; make sure.
        for (auto& c : g->components_)
            if (c->inFrameLists_) {
                c->active_ = false;
                SyncFrameLists(*c);
            }
    }
    for (uint32_t type : askedTypes_) {
        TypeLookup& t = typeLookups_[type];
        if (!t.hasDestroyed) continue;
        t.list.SweepIf([](const Component& c) { return c.object_->destroyed_; });
        t.hasDestroyed = false;
    }
    // Component destructors may destroy more objects; keep going until nothing is left.
    auto dead = std::move(graveyard_);
    graveyard_.clear();
    // Counted down before the destructors run, since a Destroy called from one of them adds to
    // both the graveyard and the count again.
    pendingFreeCount_ -= dead.size();
    dead.clear();
    if (!graveyard_.empty()) FreeDestroyed();
}

GameObject* World::Find(std::string_view name) const {
    for (auto* o : objects_)
        if (o->live_ && o->name_ == name) return o;
    return nullptr;
}

const std::vector<GameObject*>& World::TaggedObjects(std::string_view tag) const {
    auto it = tagged_.find(tag);
    // An unknown tag gets an entry too, so an empty answer is cached like any other. The list also
    // holds hidden objects and destroyed ones not yet freed, which is why the callers test live_.
    if (it == tagged_.end()) it = tagged_.emplace(std::string(tag), Tagged{}).first;
    Tagged& t = it->second;
    // Two counters are compared because a changed tag leaves the structure as it was. The list is
    // refilled in place, so a reference returned earlier shows the new contents.
    if (t.version != structureVersion_ || t.tags != tagVersion_) {
        t.version = structureVersion_;
        t.tags = tagVersion_;
        t.objects.clear();
        for (auto* o : objects_)
            if (o->tag_ == tag) t.objects.push_back(o);
    }
    return t.objects;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto* o : TaggedObjects(tag))
        if (o->live_) return o;
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto* o : TaggedObjects(tag))
        if (o->live_) out.push_back(o);
    return out;
}

namespace {
// The first live descendant along path, trying every live child of a name, so a hidden
// namesake earlier in the list does not hide a live one after it.
GameObject* FindLiveBelow(GameObject& from, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    for (GameObject* ch : from.Children()) {
        if (!ch->IsLive() || ch->GetName() != part) continue;
        if (slash == std::string_view::npos) return ch;
        // A child that matches by name but lacks the rest of the path does not end the search; the
        // next child of that name is tried.
        if (GameObject* found = FindLiveBelow(*ch, path.substr(slash + 1))) return found;
    }
    return nullptr;
}
}  // namespace

GameObject* World::FindPath(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (auto* o : objects_) {
        if (!o->live_ || o->parent_ || o->name_ != rootName) continue;
        if (slash == std::string_view::npos) return o;
        // For "Car/Wheel", each live root named "Car" is tried in turn until one has a live child
        // "Wheel".
        if (GameObject* found = FindLiveBelow(*o, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// ---- Liveness and lifecycle ---------------------------------------------------------------

void World::RefreshLive(GameObject& obj) {
    const bool should = !obj.destroyed_ && !obj.suspended_ && obj.activeSelf_ &&
                        (!obj.parent_ || obj.parent_->live_);
    if (should == obj.live_) return;
    // Stored before the callbacks, so a nested RefreshLive compares against the new state and does
    // not run the same change twice.
    obj.live_ = should;
    ++structureVersion_;
    if (should)
        BecameLive(obj);
    else
        BecameHidden(obj);
}

void World::BecameLive(GameObject& obj) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLiveChanged(*this, obj, true);
    obj.awoken_ = true;
    for (size_t k = 0; k < obj.components_.size(); ++k) {
        Component& c = *obj.components_[k];
        // The flag is set before the call, so Awake runs once even if it hides and shows its own
        // object.
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
            if (!obj.live_) return;  // it hid itself
        }
        if (c.enabled_ && !c.active_) {
            ActivateComponent(c);
            if (!obj.live_) return;
        }
    }
    // Iterates over a copy, as callbacks may change children_. The parent test below skips a child
    // that has moved elsewhere meanwhile.
    const std::vector<GameObject*> children = obj.children_;
    for (GameObject* ch : children) {
        if (!obj.live_) return;
        if (ch->parent_ == &obj) RefreshLive(*ch);
    }
}

void World::BecameHidden(GameObject& obj) {
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnLiveChanged(*this, obj, false);
    for (size_t k = 0; k < obj.components_.size(); ++k) {
        Component& c = *obj.components_[k];
        // Stops sequences for inactive components too, as they may still have some running.
        sequencer_.StopAll(&c);
        if (c.active_) {
            DeactivateComponent(c);
            if (obj.live_) return;  // shown again from its own OnDisable
        }
    }
    const std::vector<GameObject*> children = obj.children_;
    for (GameObject* ch : children) {
        if (obj.live_) return;
        if (ch->parent_ == &obj) RefreshLive(*ch);
    }
}

void World::ActivateComponent(Component& c) {
    c.active_ = true;
    // On a first activation this adds nothing, because the component is not started yet;
    // RunPendingStarts adds it later. A component that is enabled again rejoins its lists here,
    // before OnEnable.
    SyncFrameLists(c);
    c.OnEnable();
    if (!c.started_) QueueStart(c);
}

void World::DeactivateComponent(Component& c) {
    c.active_ = false;
    SyncFrameLists(c);
    c.OnDisable();
}

void World::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    // Held as a reference that can go missing, because the component may be destroyed before its
    // turn; RunPendingStarts skips such entries.
    pendingStart_.push_back(Ref<Component>(&c));
}

void World::RunPendingStarts() {
    // Start may enable more components; they start in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        if (!c) continue;
        // Cleared before the active test, so a component disabled while waiting can be queued
        // again by its next activation.
        c->startQueued_ = false;
        if (c->started_ || !c->active_) continue;  // queued again when next enabled
        c->started_ = true;
        SyncFrameLists(*c);
        c->Start();
    }
    pendingStart_.clear();
}

void World::SyncFrameLists(Component& c) {
    // Being in the frame lists means active and started, both at once. Code that changes either
    // flag has to call this afterwards, or the lists go out of step.
    const bool want = c.active_ && c.started_;
    if (want == c.inFrameLists_) return;
    c.inFrameLists_ = want;
    const uint64_t serial = c.object_->serial_;
    auto sync = [&](ComponentList& list, uint8_t bit) {
        if (!(c.frameCallbacks_ & bit)) return;
        if (want)
            list.Insert(serial, c.index_, &c);
        else
            list.Remove(serial, c.index_);
    };
    sync(fixedUpdates_, detail::kFixedUpdateCallback);
    sync(updates_, detail::kUpdateCallback);
    sync(lateUpdates_, detail::kLateUpdateCallback);
}

void World::OnComponentAttached(GameObject& obj, Component& c) {
    if (!obj.destroyed_) AddToTypeLists(c);  // a find during its Awake sees it
    ++structureVersion_;
    if (!obj.live_) return;  // wakes with its object
    c.awoken_ = true;
    c.Awake();
    // Awake may have hidden the object, disabled the component or already activated it, so all
    // three are checked again.
    if (obj.live_ && c.enabled_ && !c.active_) ActivateComponent(c);
}

// ---- Type lookups -------------------------------------------------------------------------

ComponentList& World::TypeList(uint32_t type, CastFn cast) const {
    if (type >= typeLookups_.size()) typeLookups_.resize(type + 1);
    TypeLookup& t = typeLookups_[type];
    // A missing cast marks a type nobody has asked for. It has to be set before the scan, because
    // InTypeList calls it through typeLookups_.
    if (!t.cast) {
        // First asked for: one scan of the scene, then kept current.
        t.cast = cast;
        askedTypes_.push_back(type);
        for (GameObject* o : objects_) {
            if (o->destroyed_) continue;
            for (const auto& c : o->components_)
                if (InTypeList(c->typeNumber_, type, *c))
                    t.list.Insert(o->serial_, c->index_, c.get(), cast(*c));
        }
    }
    return t.list;
}

bool World::InTypeList(uint32_t concrete, uint32_t lookup, Component& c) const {
    if (concrete >= typeMatches_.size()) typeMatches_.resize(concrete + 1);
    std::vector<uint8_t>& row = typeMatches_[concrete];
    // Each cell holds 0 for not tested yet, 1 for no match and 2 for a match, so new cells must
    // start at 0.
    if (lookup >= row.size()) row.resize(lookup + 1, 0);
    // Whether a dynamic_cast succeeds depends on the concrete type alone: ask one instance.
    if (row[lookup] == 0) row[lookup] = typeLookups_[lookup].cast(c) ? 2 : 1;
    return row[lookup] == 2;
}

void World::NoteDestroyedInTypeLists(const GameObject& obj) {
    // Its entries stay (finds skip objects that are not live) until its memory goes.
    for (uint32_t type : askedTypes_) {
        TypeLookup& t = typeLookups_[type];
        for (size_t k = 0; k < obj.components_.size() && !t.hasDestroyed; ++k) {
            const uint32_t concrete = obj.components_[k]->typeNumber_;
            // Only a recorded 1 proves that the component is in no list of this type. An untested
            // pair counts as possibly listed, which costs at most a needless sweep.
            const bool neverListed = concrete < typeMatches_.size() &&
                                     type < typeMatches_[concrete].size() &&
                                     typeMatches_[concrete][type] == 1;
            if (!neverListed) t.hasDestroyed = true;
        }
    }
}

void World::AddToTypeLists(Component& c) {
    for (uint32_t type : askedTypes_) {
        TypeLookup& t = typeLookups_[type];
        if (InTypeList(c.typeNumber_, type, c))
            t.list.Insert(c.object_->serial_, c.index_, &c, t.cast(c));
    }
}

// ---- Building -----------------------------------------------------------------------------

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    if (buildDepth_ == 0) return;
    // Builds nest, as when a template instantiates another one; only the outermost end wakes the
    // objects.
    if (--buildDepth_ > 0) return;
    // Moved out first, so a build started by a callback further down collects into a list of its
    // own.
    std::vector<ObjectRef> built = std::move(built_);
    built_.clear();
    // A kept object already in the world wins over a new copy of the same name.
    for (const ObjectRef& r : built) {
        GameObject* o = r.Get();
        if (!o || o->parent_ || !o->keepAcrossLoads_) continue;
        for (GameObject* other : objects_) {
            // Objects that are still suspended do not count as already present, so two kept
            // objects of one name in the same build do not remove each other here.
            if (other != o && !other->destroyed_ && !other->suspended_ && other->keepAcrossLoads_ &&
                other->name_ == o->name_) {
                Destroy(o);
                break;
            }
        }
    }
    // Everything is released before anything wakes. Otherwise a parent going live would reach
    // children that are still suspended and have to leave them hidden.
    for (const ObjectRef& r : built)
        if (GameObject* o = r.Get()) o->suspended_ = false;
    for (const ObjectRef& r : built)
        if (GameObject* o = r.Get()) RefreshLive(*o);
}

// ---- Messages -----------------------------------------------------------------------------

bool World::SendMessage(GameObject* target, std::string_view method, const MessageArg& arg) {
    bool handled = false;
    if (target && target->live_) {
        for (size_t k = 0; k < target->components_.size() && target->live_; ++k) {
            Component& c = *target->components_[k];
            if (!c.active_) continue;
            for (size_t h = 0; h < c.handlers_.size(); ++h) {
                if (c.handlers_[h].first != method) continue;
                auto fn = c.handlers_[h].second;  // the handler may replace itself
                fn(arg);
                handled = true;
                // At most one handler runs per component, but the outer loop goes on to the
                // target's other active components for as long as it stays live.
                break;
            }
        }
    }
    if (!handled)
        log_.Write("Message " + std::string(method) + " had no receiver on " +
                   (target ? target->Path() : std::string("a missing object")));
    return handled;
}

// ---- Frame --------------------------------------------------------------------------------

void World::Step(float unscaledDeltaTime) {
    // A length that is not finite counts as 0 and a negative one is clamped to 0. With the default
    // maximum of a third of a second, a two-second hitch advances the world by that third.
    float dt = std::isfinite(unscaledDeltaTime) ? unscaledDeltaTime : 0.0f;
    dt = std::clamp(dt, 0.0f, time_.maximumDeltaTime);
    inFrame_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = dt;
    time_.unscaledTime += dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;

    // By index: a hook may add a system (a component asking for a service for the first time).
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(*this);
    RunPendingStarts();

    // Physics steps catch up with game time; a frame runs at most maxStepsPerFrame of them and
    // drops the rest, so a slow frame slows the simulation instead of spiralling.
    fixedAccumulator_ += time_.deltaTime;
    const double fixed = time_.fixedDeltaTime;
    int steps = 0;
    const double frameTime = time_.time;
    const float frameDelta = time_.deltaTime;
    // With steps of 0.02, a frame of 0.05 runs two and carries 0.01 over to the next frame. The
    // small tolerance keeps a sum that rounding left just short from delaying its step.
    while (fixedAccumulator_ + 1e-9 >= fixed && steps < time_.maxStepsPerFrame) {
        fixedAccumulator_ -= fixed;
        ++steps;
        time_.inFixedStep = true;
        time_.fixedTime += fixed;
        // Callbacks inside the step read the step's clock and length; the frame's own values are
        // put back after the loop.
        time_.time = time_.fixedTime;
        time_.deltaTime = time_.fixedDeltaTime;
        RunPass(fixedUpdates_, [](Component& c) { c.FixedUpdate(); });
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(*this, time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
    // Whole steps are dropped but the fraction is kept: 0.21 seconds at 0.02 runs 8 steps, and of
    // the 0.05 left over 0.01 remains.
    if (fixedAccumulator_ >= fixed) fixedAccumulator_ = std::fmod(fixedAccumulator_, fixed);
    time_.time = frameTime;
    time_.deltaTime = frameDelta;

    // Run a second time so that a component enabled during the physics steps gets its Start before
    // its first Update.
    RunPendingStarts();
    RunPass(updates_, [](Component& c) { c.Update(); });
    sequencer_.Step();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterUpdate(*this);
    RunPass(lateUpdates_, [](Component& c) { c.LateUpdate(); });

    // Comes before FreeDestroyed, so objects destroyed here are released in the same frame.
    scenes_.EndOfFrame();
    FreeDestroyed();
    fixedUpdates_.SweepIfSparse();
    updates_.SweepIfSparse();
    lateUpdates_.SweepIfSparse();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame(*this);
    prefs_->Commit();
    inFrame_ = false;
}

void World::SetTimeScale(float s) {
    if (!std::isfinite(s)) {
        log_.Write("Time scale " + std::to_string(s) + " refused; it stays " +
                   std::to_string(time_.timeScale));
        return;
    }
    // Negative values become 0: game time can stand still but does not run backwards.
    time_.timeScale = s < 0 ? 0 : s;
}

void World::RunFor(float seconds, float dt) {
    // Step would clamp such a length to 0, the clock would not advance and the loop below would
    // never end.
    if (dt <= 0) return;
    // Measured in unscaled time, so a time scale of 0 does not stall it. The small margin keeps
    // rounding from adding a step: 1 second at 0.25 takes four.
    const double end = time_.unscaledTime + seconds - 1e-9;
    while (time_.unscaledTime < end) Step(dt);
}

void World::SetPreferences(std::unique_ptr<Preferences> prefs) {
    // Null is ignored because Step and Quit use prefs_ without a test. The old store is closed
    // before it is replaced.
    if (!prefs) return;
    if (prefs_) prefs_->Close();
    prefs_ = std::move(prefs);
}

void World::Quit() {
    quit_ = true;
    prefs_->Close();
}

}  // namespace sl
