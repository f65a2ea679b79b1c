#pragma once
// Components in frame order (their object's creation order, then their place on the object): the
// world keeps one per frame callback and one per type that lookups ask for, so a frame or a find
// walks only the components concerned instead of the whole scene.
//
// Removing leaves a hole in place, so a pass walking the list keeps its position and a component
// shown again takes its old entry back; holes are swept between passes. Entries move only on an
// insert before the end or a sweep, and Edits() counts those moves: a walker that sees it change
// finds its place again with After().

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sl {

class Component;

class ComponentList {
public:
    struct Entry {
        uint64_t serial;        // the object's creation serial
        uint32_t index;         // the component's place on its object
        Component* component;   // null: a hole
        void* as;               // the component as the list's type (lookup lists)
    };

    // Adds the component under its key, or fills its hole; a component already listed stays.
    void Insert(uint64_t serial, uint32_t index, Component* c, void* as = nullptr);
    // Leaves a hole where the component was; nothing if it is not listed.
    void Remove(uint64_t serial, uint32_t index);
    // Drops the holes once they make up a quarter of the list. Not while a pass walks it.
    void SweepIfSparse();
    // Drops the holes and the entries for which dead(component) holds. Not while a pass walks it.
    template <class Dead>
    void SweepIf(Dead&& dead) {
        size_t out = 0;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].component && !dead(*entries_[i].component)) entries_[out++] = entries_[i];
        if (out != entries_.size()) {
            entries_.resize(out);
            ++edits_;
        }
        holes_ = 0;
    }

    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Holes() const { return holes_; }
    uint64_t Edits() const { return edits_; }
    // The position of the first entry after the key.
    size_t After(uint64_t serial, uint32_t index) const;

private:
    size_t LowerBound(uint64_t serial, uint32_t index) const;

    std::vector<Entry> entries_;
    size_t holes_ = 0;
    uint64_t edits_ = 0;
};

}  // namespace sl
