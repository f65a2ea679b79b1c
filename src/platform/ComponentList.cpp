/*
 * Keeps a vector sorted by serial, then index, and finds keys in it by binary search. Insert and
 * Remove both go through LowerBound, and holes keep their keys, so the order holds and a returning
 * component lands in its old slot unless a sweep has dropped it.
 */
#include "platform/ComponentList.h"

#include <algorithm>

namespace sl {

namespace {
// Strict order: (5, 2) comes before (5, 3) and (6, 0), but not before itself.
bool Before(const ComponentList::Entry& e, uint64_t serial, uint32_t index) {
    return e.serial < serial || (e.serial == serial && e.index < index);
}
}  // namespace

size_t ComponentList::LowerBound(uint64_t serial, uint32_t index) const {
    // Most inserts are the newest component, so look at the end first.
    if (entries_.empty() || Before(entries_.back(), serial, index)) return entries_.size();
    auto it = std::partition_point(entries_.begin(), entries_.end(),
                                   [&](const Entry& e) { return Before(e, serial, index); });
    return static_cast<size_t>(it - entries_.begin());
}

size_t ComponentList::After(uint64_t serial, uint32_t index) const {
    size_t at = LowerBound(serial, index);
    // If the key has been swept away, LowerBound already points at the next entry and no step is
    // needed.
    if (at < entries_.size() && entries_[at].serial == serial && entries_[at].index == index) ++at;
    return at;
}

void ComponentList::Insert(uint64_t serial, uint32_t index, Component* c, void* as) {
    const size_t at = LowerBound(serial, index);
    if (at < entries_.size() && entries_[at].serial == serial && entries_[at].index == index) {
        // Refilling a hole moves no entry, so edits_ stays as it is.
        if (!entries_[at].component) --holes_;
        entries_[at].component = c;
        entries_[at].as = as;
        return;
    }
    if (at != entries_.size()) ++edits_;  // the entries after it move up one
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), Entry{serial, index, c, as});
}

void ComponentList::Remove(uint64_t serial, uint32_t index) {
    const size_t at = LowerBound(serial, index);
    // A key that is already a hole must not be counted in holes_ again.
    if (at == entries_.size() || entries_[at].serial != serial || entries_[at].index != index ||
        !entries_[at].component)
        return;
    entries_[at].component = nullptr;
    entries_[at].as = nullptr;
    ++holes_;
}

void ComponentList::SweepIfSparse() {
    // With 10 entries, 2 holes stay (8 < 10) and 3 are swept (12).
    if (holes_ == 0 || holes_ * 4 < entries_.size()) return;
    SweepIf([](const Component&) { return false; });
}

}  // namespace sl
