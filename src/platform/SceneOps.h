#pragma once
// The few scene operations every piece of game code uses on its weak references: show or hide,
// set a label's text, pick an entry of a list by index, translate a term. Each skips a missing
// object (the house rule: a missing optional object is skipped), so a call site is one line.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Localization.h"
#include "platform/ui/Text.h"

namespace sl {

inline void Show(GameObject* obj, bool on) {
    if (obj) obj->SetActive(on);
}
inline void Show(const ObjectRef& o, bool on) { Show(o.Get(), on); }
template <class T>
void Show(const Ref<T>& c, bool on) {
    if (T* t = c.Get()) t->GetGameObject().SetActive(on);
}

// Sets rich text (game strings may carry colour tags); a player's own words go through
// Text::SetPlainText instead.
inline void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.Get()) t->SetText(std::move(text));
}

// True when i is a valid index of a list of `count` entries.
inline bool InRange(int32_t i, size_t count) { return i >= 0 && static_cast<size_t>(i) < count; }

// The live entry at index i of a list of references; null outside the list or when missing.
inline GameObject* At(const std::vector<ObjectRef>& list, int32_t i) {
    return InRange(i, list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}
template <class T>
T* At(const std::vector<Ref<T>>& list, int32_t i) {
    return InRange(i, list.size()) ? list[static_cast<size_t>(i)].Get() : nullptr;
}

inline std::string Translate(World& world, std::string_view term) { return GetLocalization(world).Translate(term); }

}  // namespace sl
