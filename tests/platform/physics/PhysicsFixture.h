#pragma once
// Small builders for physics tests: ground, boxes, bodies, and a component that writes every
// contact callback it gets into a trace.

#include <string>
#include <vector>

#include "platform/Recorder.h"
#include "platform/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"

namespace sl::test {

// Steps whole physics ticks: frames of exactly the fixed step.
inline void Ticks(World& w, int n) {
    for (int i = 0; i < n; ++i) w.Step(w.GetTime().fixedDeltaTime);
}

// A static ground box whose top face is at y = 0.
inline GameObject& Ground(World& w, float size = 400.0f, int layer = 0) {
    GameObject& g = w.CreateObject("Ground");
    g.SetLayer(layer);
    g.GetTransform().SetPosition({0, -1, 0});
    g.AddComponent<BoxCollider>(Vec3(size, 2, size));
    return g;
}

inline GameObject& StaticBox(World& w, const std::string& name, const Vec3& pos, const Vec3& size,
                             int layer = 0, bool trigger = false) {
    GameObject& o = w.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(pos);
    o.AddComponent<BoxCollider>(size).SetTrigger(trigger);
    return o;
}

inline GameObject& BodyBox(World& w, const std::string& name, const Vec3& pos, const Vec3& size,
                           float mass = 10.0f) {
    GameObject& o = w.CreateObject(name);
    o.GetTransform().SetPosition(pos);
    o.AddComponent<RigidBody>(mass);
    o.AddComponent<BoxCollider>(size);
    return o;
}

// Records "Name.TriggerEnter(Other)", "Name.CollisionStay(Other,contacts)" and so on.
class ContactLog : public Component {
public:
    explicit ContactLog(Trace* trace, bool stays = false) : trace_(trace), stays_(stays) {}
    void OnTriggerEnter(GameObject& o) override { Add("TriggerEnter", o.GetName()); }
    void OnTriggerStay(GameObject& o) override {
        if (stays_) Add("TriggerStay", o.GetName());
    }
    void OnTriggerExit(GameObject& o) override { Add("TriggerExit", o.GetName()); }
    void OnCollisionEnter(const Collision& c) override {
        Add("CollisionEnter", c.other ? c.other->GetName() : "?");
        last = c;
    }
    void OnCollisionStay(const Collision& c) override {
        if (stays_) Add("CollisionStay", c.other ? c.other->GetName() : "?");
    }
    void OnCollisionExit(const Collision& c) override {
        Add("CollisionExit", c.other ? c.other->GetName() : "?");
    }
    Collision last;

private:
    void Add(const char* what, const std::string& other) {
        trace_->push_back(GetGameObject().GetName() + "." + what + "(" + other + ")");
    }
    Trace* trace_;
    bool stays_;
};

}  // namespace sl::test
