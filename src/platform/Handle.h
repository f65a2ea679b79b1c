#pragma once
// Weak references to scene objects. A handle is an index plus a generation: once the object is
// destroyed the handle reads as missing, even after its slot is reused. Keep these, never raw
// pointers, for any object that can be destroyed.

#include <cstdint>

namespace sl {

class World;
class GameObject;

struct ObjectHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectHandle&) const = default;
    bool IsNull() const { return generation == 0; }
};

// A weak reference to an object.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* obj);  // NOLINT: implicit on purpose, like assigning a field in a scene
    ObjectRef(World* world, ObjectHandle h) : world_(world), handle_(h) {}

    GameObject* Get() const;
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return world_ == o.world_ && handle_ == o.handle_; }
    ObjectHandle Handle() const { return handle_; }
    void Reset() { *this = ObjectRef(); }

private:
    World* world_ = nullptr;
    ObjectHandle handle_{};
};

// A weak reference to a component: missing once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c);  // NOLINT: implicit on purpose
    template <class U>
    Ref(const Ref<U>& o) : obj_(o.Object()), ptr_(o.Raw()) {}  // NOLINT: upcast

    T* Get() const { return (ptr_ && obj_.Get()) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && obj_ == o.obj_; }
    const ObjectRef& Object() const { return obj_; }
    T* Raw() const { return ptr_; }
    void Reset() { *this = Ref(); }

private:
    ObjectRef obj_;
    T* ptr_ = nullptr;
};

// A weak reference to a component through one of its interfaces (a trigger holds the hub as
// the interface it reports to, never as the hub's own class): missing once the object is
// destroyed, like Ref.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    // From any component that implements I.
    template <class T>
    InterfaceRef(T* c);  // NOLINT: implicit on purpose, like Ref

    I* Get() const { return (ptr_ && obj_.Get()) ? ptr_ : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    const ObjectRef& Object() const { return obj_; }
    void Reset() { *this = InterfaceRef(); }

private:
    ObjectRef obj_;
    I* ptr_ = nullptr;
};

}  // namespace sl
