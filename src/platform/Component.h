#pragma once
// A behaviour attached to an object. Override only the callbacks you use.
//
// Lifecycle (see docs/ARCHITECTURE.md for the full rules):
//   Awake      once, when the object first becomes live, before the first OnEnable
//   OnEnable   each time the component becomes active (object live and component enabled)
//   Start      once, before the component's first Update or FixedUpdate
//   FixedUpdate / Update / LateUpdate   each physics step / frame / after sequences
//   OnDisable  each time it stops being active; OnDestroy once, when destroyed
// A disabled component gets no frame, step or contact callbacks; its operations still work.
// A component that cannot work without some of its references names them in CheckReferences
// (ReferenceCheck.h); its scene's builder asks once the scene is built.
//
// The world calls FixedUpdate, Update and LateUpdate only on the components whose class declares
// them, so an idle scene of thousands of objects costs nothing a frame. It tells from the class
// given to GameObject::AddComponent<T>, which always names the concrete type.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/Handle.h"
#include "platform/Message.h"
#include "platform/Sequence.h"

namespace sl {

class GameObject;
class Transform;
class World;
class Log;
class Random;
class Preferences;
class ReferenceCheck;
struct Time;

// A solid contact as the physics reports it.
struct Collision {
    ObjectRef other;        // the other body's object
    int contactCount = 0;   // contact points in this step
    float relativeSpeed = 0.0f;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
};

class Component;

namespace detail {

// The frame callbacks a class may declare, as bits.
enum FrameCallback : uint8_t {
    kFixedUpdateCallback = 1,
    kUpdateCallback = 2,
    kLateUpdateCallback = 4,
    kEveryFrameCallback = 7,
};

// Which frame callbacks T or a class between it and Component declares. If T does not, &T::Update
// names Component's own and has its type; when the name cannot be taken (hidden, ambiguous across
// two bases, not public) the answer is "declared", which only costs a call of the default.
template <class T>
constexpr uint8_t FrameCallbacksOf() {
    using Plain = void (Component::*)();
    uint8_t bits = 0;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Plain>; })
        bits |= kFixedUpdateCallback;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Plain>; })
        bits |= kUpdateCallback;
    if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Plain>; })
        bits |= kLateUpdateCallback;
    return bits;
}

// A small number per C++ type, the same in every world of the process: the index of the world's
// per-type bookkeeping.
uint32_t NextTypeNumber();
template <class T>
uint32_t TypeNumber() {
    static const uint32_t n = NextTypeNumber();
    return n;
}

}  // namespace detail

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts, fed by the physics: other is the object of the other rigid body (or of the
    // other collider when it has no body).
    virtual void OnTriggerEnter(GameObject& other) { (void)other; }
    virtual void OnTriggerStay(GameObject& other) { (void)other; }
    virtual void OnTriggerExit(GameObject& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& c) { (void)c; }
    virtual void OnCollisionStay(const Collision& c) { (void)c; }
    virtual void OnCollisionExit(const Collision& c) { (void)c; }

    // Names each reference this component requires (check.Require(Cam, "Cam")); the default
    // requires none.
    virtual void CheckReferences(ReferenceCheck& check) const { (void)check; }

    GameObject& GetGameObject() const { return *object_; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const Time& GetTime() const;
    Log& GetLog() const;
    Random& GetRandom() const;
    Preferences& Prefs() const;

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on a live object: the component is getting callbacks.
    bool IsActiveAndEnabled() const { return active_; }

    template <class T>
    T* GetComponent() const;

    // Timed sequences owned by this component.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(SequenceHandle h);
    void StopAllSequences();
    size_t SequenceCount() const { return sequenceCount_; }

    // Declares a handler for messages sent to this object by method name.
    void OnMessage(std::string method, std::function<void(const MessageArg&)> handler);
    bool HandlesMessage(std::string_view method) const;

private:
    friend class World;
    friend class GameObject;
    friend class Sequencer;

    GameObject* object_ = nullptr;
    uint32_t index_ = 0;       // position among its object's components
    uint32_t typeNumber_ = 0;  // detail::TypeNumber of its concrete class
    uint8_t frameCallbacks_ = detail::kEveryFrameCallback;
    bool inFrameLists_ = false;  // listed for the frame callbacks it declares
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool active_ = false;  // OnEnable ran and OnDisable has not
    size_t sequenceCount_ = 0;
    std::vector<std::pair<std::string, std::function<void(const MessageArg&)>>> handlers_;
};

}  // namespace sl
