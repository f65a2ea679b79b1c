#pragma once
// A scene object: name, tag, layer, active flag, parent and children, transform, components.
// Showing and hiding is the active flag; the object is live when it and all its parents are
// active. Objects are owned by their World; keep ObjectRef / Ref<T>, not raw pointers.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

namespace sl {

class World;

class GameObject {
public:
    GameObject(World& world, ObjectHandle handle, uint64_t serial, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name);
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int GetLayer() const { return layer_; }
    void SetLayer(int layer);

    bool IsActiveSelf() const { return activeSelf_; }
    // Live: active, with every parent active, not destroyed.
    bool IsLive() const { return live_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    GameObject* GetParent() const { return parent_; }
    GameObject& GetRoot();
    // Re-parents; keeps the world position and rotation unless told otherwise. A null parent
    // makes it a root. Refuses (and logs) a parent inside its own subtree.
    void SetParent(GameObject* parent, bool keepWorld = true);
    const std::vector<GameObject*>& Children() const { return children_; }
    // A descendant by a path of names relative to this object ("Panel/Button").
    GameObject* FindChild(std::string_view path) const;
    // The names from the root down, joined with '/'.
    std::string Path() const;

    // Survives scene loads; a copy built later with the same name removes itself.
    void SetKeepAcrossLoads();
    bool KeepsAcrossLoads() const { return keepAcrossLoads_; }

    // T is the component's concrete class: the world learns from it which frame callbacks the
    // component has and what type lookups (World::FindComponent) find it under.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->typeNumber_ = detail::TypeNumber<T>();
        c->frameCallbacks_ = detail::FrameCallbacksOf<T>();
        Attach(std::move(c));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Searches this object and its descendants, depth first; live ones only unless told.
    template <class T>
    T* GetComponentInChildren(bool includeHidden = false) const {
        if (!includeHidden && !live_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeHidden)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeHidden = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeHidden);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    World& GetWorld() const { return world_; }
    ObjectHandle Handle() const { return handle_; }
    ObjectRef Ref() { return ObjectRef(&world_, handle_); }
    // Creation order; callbacks and contact reports run in this order.
    uint64_t Serial() const { return serial_; }

private:
    friend class World;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeHidden) const {
        if (!includeHidden && !live_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto* ch : children_) ch->CollectInChildren<T>(out, includeHidden);
    }
    void Attach(std::unique_ptr<Component> c);

    World& world_;
    ObjectHandle handle_;
    uint64_t serial_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool live_ = false;
    bool suspended_ = false;  // built but not yet activated (scene or template under construction)
    bool awoken_ = false;
    bool destroyed_ = false;
    bool keepAcrossLoads_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}

template <class T>
Ref<T>::Ref(T* c) : obj_(c ? ObjectRef(&c->GetGameObject()) : ObjectRef()), ptr_(c) {}

template <class I>
template <class T>
InterfaceRef<I>::InterfaceRef(T* c) : obj_(c ? ObjectRef(&c->GetGameObject()) : ObjectRef()), ptr_(c) {}

}  // namespace sl
