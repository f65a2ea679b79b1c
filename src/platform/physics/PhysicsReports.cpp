// Trigger and collision reports: this step's overlaps and contacts from Bullet's manifolds,
// merged with the last step's into enter / stay / exit, then delivered in a fixed order.
#include <algorithm>

#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/detail/BulletState.h"

namespace sl::physics_detail {

namespace {

// Resting contacts sit a hair apart; closer than this counts as touching.
constexpr float kContactSlop = 0.01f;

// One side of a manifold: the object that stands for it and what it is.
struct Side {
    GameObject* obj = nullptr;
    RigidBody* body = nullptr;
    bool trigger = false;
};

// Identifies one side of a manifold through the tag in Bullet's user pointer. An untagged object
// gives an empty Side, which ReportContacts skips. A body's tag names the RigidBody itself and is
// never treated as a trigger; otherwise the owner is a Collider, which counts as a trigger when
// its Bullet object has no contact response.
Side SideOf(const btCollisionObject* o) {
    const auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return {};
    if (tag->kind == ObjectTag::kBody) {
        auto* b = static_cast<RigidBody*>(tag->owner);
        return {&b->GetGameObject(), b, false};
    }
    auto* c = static_cast<Collider*>(tag->owner);
    return {&c->GetGameObject(), c->State().body, !o->hasContactResponse()};
}

// Velocity of world point p as carried by b; no body means a still surface. The result feeds the
// relative speed of a contact.
Vec3 PointVelocity(const RigidBody* b, const Vec3& p) {
    if (!b) return Vec3(0);
    const BodyState& s = b->State();
    if (b->IsKinematic()) {
        const btRigidBody& body = *s.body;
        // Bullet wants the offset from the centre of mass here, not the world point.
        return FromBt(body.getVelocityInLocalPoint(ToBt(p) - body.getCenterOfMassPosition()));
    }
    // A dynamic body is measured from the velocities and centre kept in its state, because solving
    // a contact changes Bullet's own values. The sum is v + w x r: at rest but turning at (0, 2,
    // 0), a point 3 along x from the centre moves at (0, 0, -6).
    return s.preVelocity + glm::cross(s.preAngularVelocity, p - s.preCenter);
}

enum class Phase { Enter, Stay, Exit };

template <class Pair>
struct Event {
    Pair pair;
    Phase phase;
};

bool Alive(const ObjectRef& r) {
    return r.Get() != nullptr;
}

void CallTrigger(World& world, GameObject& receiver, GameObject& other, Phase phase) {
    world.ForEachActiveComponent(receiver, [&](Component& c) {
        switch (phase) {
            case Phase::Enter:
                c.OnTriggerEnter(other);
                break;
            case Phase::Stay:
                c.OnTriggerStay(other);
                break;
            case Phase::Exit:
                c.OnTriggerExit(other);
                break;
        }
    });
}

void CallCollision(World& world, GameObject& receiver, const Collision& col, Phase phase) {
    world.ForEachActiveComponent(receiver, [&](Component& c) {
        switch (phase) {
            case Phase::Enter:
                c.OnCollisionEnter(col);
                break;
            case Phase::Stay:
                c.OnCollisionStay(col);
                break;
            case Phase::Exit:
                c.OnCollisionExit(col);
                break;
        }
    });
}

// Walks two sorted lists: pairs only in prev end (when keep says so), only in cur begin, in
// both stay.
template <class Pair, class Keep>
std::vector<Event<Pair>> Merge(const std::vector<Pair>& prev, const std::vector<Pair>& cur,
                               Keep keepExit) {
    // Both lists must be sorted by operator< and hold no equal pairs, or the two indices drift
    // apart. With prev {A, C} and cur {B, C} the result is A Exit, B Enter, C Stay.
    std::vector<Event<Pair>> out;
    size_t i = 0, j = 0;
    while (i < prev.size() || j < cur.size()) {
        // The end of cur is tested first, so cur[j] is never read past it, and the next branch can
        // rely on j being valid.
        if (j == cur.size() || (i < prev.size() && prev[i] < cur[j])) {
            // An Exit carries the pair as the previous step recorded it, since the current step
            // has no data for it.
            if (keepExit(prev[i])) out.push_back({prev[i], Phase::Exit});
            ++i;
        } else if (i == prev.size() || cur[j] < prev[i]) {
            out.push_back({cur[j], Phase::Enter});
            ++j;
        } else {
            // Takes the entry from cur, so that a Stay reports this step's contact data and not
            // the last step's.
            out.push_back({cur[j], Phase::Stay});
            ++i;
            ++j;
        }
    }
    return out;
}

}  // namespace

void ReportContacts(World& world, WorldState& w) {
    std::vector<TriggerPair> triggers;
    std::vector<ContactPair> contacts;
    btDispatcher& d = *w.dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        // Bullet can keep a manifold for two objects that are near each other but have no contact
        // points.
        if (points == 0) continue;
        const Side a = SideOf(m->getBody0());
        const Side b = SideOf(m->getBody1());
        if (!a.obj || !b.obj) continue;
        if (a.trigger || b.trigger) {
            // Two triggers do not report each other.
            if (a.trigger && b.trigger) continue;
            // A trigger needs a point at distance 0 or below, without the slop used for solid
            // contacts: a gap of 0.005 is a contact between solids but no overlap with a trigger.
            bool touching = false;
            for (int k = 0; k < points && !touching; ++k)
                touching = m->getContactPoint(k).getDistance() <= 0;
            if (!touching) continue;
            const Side& t = a.trigger ? a : b;
            const Side& o = a.trigger ? b : a;
            TriggerPair p;
            p.trigger = ObjectRef(t.obj);
            p.triggerSerial = t.obj->Serial();
            // Remembered so that the body carrying the trigger can be told as well, even when it
            // sits on another object.
            if (t.body) p.triggerBody = ObjectRef(&t.body->GetGameObject());
            p.other = ObjectRef(o.obj);
            p.otherSerial = o.obj->Serial();
            triggers.push_back(p);
            continue;
        }
        ContactPair p;
        // Larger than any distance that passes the slop test, so the first accepted point always
        // replaces it.
        float deepest = 1e9f;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& cp = m->getContactPoint(k);
            if (cp.getDistance() > kContactSlop) continue;
            ++p.contacts;
            const Vec3 pa = FromBt(cp.getPositionWorldOnA());
            const Vec3 pb = FromBt(cp.getPositionWorldOnB());
            const Vec3 rel = PointVelocity(a.body, pa) - PointVelocity(b.body, pb);
            // The full length of the relative velocity, sliding included, and the highest value
            // among the accepted points. Point and normal come from the deepest point instead, so
            // they may belong to a different one.
            p.relativeSpeed = std::max(p.relativeSpeed, glm::length(rel));
            if (float(cp.getDistance()) < deepest) {
                deepest = float(cp.getDistance());
                p.point = pb;
                p.normal = FromBt(cp.m_normalWorldOnB);  // from b towards a
            }
        }
        if (p.contacts == 0) continue;
        // Bullet's distance is negative when shapes overlap: -0.03 becomes a depth of 0.03, while
        // a gap of 0.004 becomes -0.004.
        p.depth = -deepest;
        // Bullet may list the two objects either way round, so the lower serial always becomes a.
        // With serials 9 and 4 the sides are swapped and the normal is negated, which keeps it
        // pointing from b towards a. Without this, one pair could look like an Exit and an Enter.
        const bool swap = b.obj->Serial() < a.obj->Serial();
        p.a = ObjectRef(swap ? b.obj : a.obj);
        p.b = ObjectRef(swap ? a.obj : b.obj);
        p.serialA = swap ? b.obj->Serial() : a.obj->Serial();
        p.serialB = swap ? a.obj->Serial() : b.obj->Serial();
        if (swap) p.normal = -p.normal;
        if (p.serialA == p.serialB) continue;  // two parts of one object
        contacts.push_back(p);
    }

    // Sorting brings equal pairs together for unique and gives Merge the order it needs. Equality
    // means that neither pair is less, so it agrees with the sort, and several manifolds of one
    // trigger pair leave a single entry.
    std::sort(triggers.begin(), triggers.end());
    triggers.erase(std::unique(triggers.begin(), triggers.end(),
                               [](const TriggerPair& x, const TriggerPair& y) {
                                   return !(x < y) && !(y < x);
                               }),
                   triggers.end());
    // Stable, so that entries of one pair stay in manifold order and the earlier one wins when
    // depths are equal.
    std::stable_sort(contacts.begin(), contacts.end());
    // Several manifolds of one pair (compound parts) add up.
    std::vector<ContactPair> merged;
    for (const ContactPair& p : contacts) {
        if (!merged.empty() && !(merged.back() < p) && !(p < merged.back())) {
            ContactPair& q = merged.back();
            // Two manifolds with 2 contacts at depth 0.01 and 3 at 0.02 become one pair with 5
            // contacts, depth 0.02 and the second one's point and normal.
            q.contacts += p.contacts;
            q.relativeSpeed = std::max(q.relativeSpeed, p.relativeSpeed);
            if (p.depth > q.depth) {
                q.depth = p.depth;
                q.point = p.point;
                q.normal = p.normal;
            }
        } else {
            merged.push_back(p);
        }
    }

    // A trigger that was hidden forgot its pairs already; a destroyed object is never named.
    auto triggerEvents = Merge(w.triggerPairs, triggers, [](const TriggerPair& p) {
        return Alive(p.trigger) && Alive(p.other);
    });
    auto contactEvents = Merge(w.contactPairs, merged,
                               [](const ContactPair& p) { return Alive(p.a) && Alive(p.b); });
    // Stored before any handler runs. The events hold their own copies, so a handler that causes
    // these lists to change does not disturb the loops below.
    w.triggerPairs = std::move(triggers);
    w.contactPairs = std::move(merged);

    // All trigger events go out before any collision event. Within one event the trigger's object
    // hears first, then the object of its body, then the other object.
    for (const auto& e : triggerEvents) {
        GameObject* t = e.pair.trigger.Get();
        GameObject* o = e.pair.other.Get();
        if (!t || !o) continue;
        CallTrigger(world, *t, *o, e.phase);
        GameObject* carrier = e.pair.triggerBody.Get();
        // Handlers are game code and may destroy either object, so the references are resolved
        // again after each call instead of reusing the raw pointers.
        o = e.pair.other.Get();
        // The carrier is skipped when it is the trigger's own object, which would otherwise hear
        // the same event twice.
        if (carrier && carrier != t && o) CallTrigger(world, *carrier, *o, e.phase);
        t = e.pair.trigger.Get();
        o = e.pair.other.Get();
        if (t && o) CallTrigger(world, *o, *t, e.phase);
    }
    for (const auto& e : contactEvents) {
        GameObject* a = e.pair.a.Get();
        GameObject* b = e.pair.b.Get();
        if (!a || !b) continue;
        // On Exit nothing touches any more, so the count is 0, while speed, point and normal are
        // those of the last step in contact.
        Collision ca{e.pair.b, e.phase == Phase::Exit ? 0 : e.pair.contacts, e.pair.relativeSpeed,
                     e.pair.point, e.pair.normal};
        CallCollision(world, *a, ca, e.phase);
        a = e.pair.a.Get();
        b = e.pair.b.Get();
        if (!a || !b) continue;
        // The normal is negated for b, so each receiver gets one that points from the other object
        // towards itself.
        Collision cb{e.pair.a, ca.contactCount, e.pair.relativeSpeed, e.pair.point, -e.pair.normal};
        CallCollision(world, *b, cb, e.phase);
    }
}

}  // namespace sl::physics_detail
