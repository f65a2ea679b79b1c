#pragma once
// The stored layout of the on-screen driving controls, shared by the editor (CustomizableUI)
// and the HUD (ControlLoader): element i's keys "NewElement_i_...", the pivot-keeping resize,
// and when a stored group counts.

#include <optional>

#include "platform/Math.h"

namespace sl {

class Preferences;
class RectTransform;

struct ElementLayout {
    Vec2 position{0, 0};
    Vec2 size{0, 0};
};

// Resizes to `size` keeping the pivot point where it is: the lower-left corner moves by
// -d x pivot, the upper-right by +d x (1 - pivot).
void ResizeAroundPivot(RectTransform& rt, const Vec2& size);
// Element i's saved layout: only when all four keys exist, are finite and the size is above 0.
std::optional<ElementLayout> ReadSavedLayout(const Preferences& prefs, int element);
// The shipped layout captured on the first opening, under the same rule.
std::optional<ElementLayout> ReadShippedLayout(const Preferences& prefs, int element);
void WriteSavedLayout(Preferences& prefs, int element, const ElementLayout& layout, float sliderValue);
void WriteShippedLayout(Preferences& prefs, int element, const ElementLayout& layout);
// The saved scale value, 1 when absent or not above 0.
float ReadSliderValue(const Preferences& prefs, int element);
ElementLayout LayoutOf(const RectTransform& rt);
void Apply(RectTransform& rt, const ElementLayout& layout);

}  // namespace sl
