/*
 * Keeps an object's name, tag, layer, place in the tree and components, and tells its World about
 * changes. Setters check first, store the new value, then bump a World counter, call the systems
 * or have the World refresh the live state. Parent and child links are raw pointers kept in step
 * by SetParent.
 */
#include "platform/GameObject.h"

#include "platform/World.h"

namespace sl {

GameObject::GameObject(World& world, ObjectHandle handle, uint64_t serial, std::string name)
    : world_(world), handle_(handle), serial_(serial), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    name_ = std::move(name);
    ++world_.structureVersion_;
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    tag_ = std::move(tag);
    ++world_.tagVersion_;
}

void GameObject::SetLayer(int layer) {
    // Valid layers are 0 to 31; 32 is logged and the old layer stays.
    if (layer < 0 || layer > 31) {
        world_.GetLog().Write("Layer " + std::to_string(layer) + " out of range on " + Path());
        return;
    }
    if (layer == layer_) return;
    // Stored before the hooks run, so a system asking for the layer sees the new one.
    layer_ = layer;
    // Physics keeps each collider's layer in Bullet and is told instead of checking every step.
    for (size_t i = 0; i < world_.systems_.size(); ++i)
        world_.systems_[i]->OnLayerChanged(world_, *this);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) return;
    activeSelf_ = active;
    world_.RefreshLive(*this);
}

GameObject& GameObject::GetRoot() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_ || destroyed_) return;
    // A destroyed object's memory goes at the end of the frame; a child left under it would
    // point at freed memory.
    if (parent && parent->destroyed_) {
        world_.GetLog().Write("Cannot parent " + Path() + " under the destroyed " + parent->name_);
        return;
    }
    // Starting at the new parent also catches parenting to itself. A loop in the tree would make
    // Path and GetRoot run forever.
    for (GameObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            world_.GetLog().Write("Cannot parent " + Path() + " under its own child " + parent->Path());
            return;
        }
    }
    if (parent && &parent->world_ != &world_) return;
    // Read before the links change, because afterwards the same local values give another world
    // pose. Scale is not carried over.
    const Vec3 pos = transform_.GetPosition();
    const Quat rot = transform_.GetRotation();
    if (parent_) world_.RemoveChild(*parent_, *this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    ++world_.structureVersion_;
    transform_.ParentChanged();
    if (keepWorld) transform_.SetPositionAndRotation(pos, rot);
    world_.RefreshLive(*this);
}

// "Panel/Button" finds "Panel", drops 6 characters, then finds "Button". The first child with a
// matching name wins, without trying its namesakes; an empty path gives this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const GameObject* ch : cur->children_) {
            if (!ch->destroyed_ && ch->name_ == part) {
                next = ch;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

void GameObject::SetKeepAcrossLoads() {
    // Only whole trees survive a load, so a kept object becomes a root.
    if (parent_) SetParent(nullptr, true);
    keepAcrossLoads_ = true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // Taken before the move empties c.
    Component& ref = *c;
    c->object_ = this;
    // The size before the push is the slot the component is about to take.
    c->index_ = static_cast<uint32_t>(components_.size());
    components_.push_back(std::move(c));
    world_.OnComponentAttached(*this, ref);
}

}  // namespace sl
