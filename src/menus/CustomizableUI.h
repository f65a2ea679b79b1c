#pragma once
// The control layout editor: copies of the driving controls that the player selects with a
// press, drags to a new place and scales with a slider, then confirms (saved), cancels (back to
// the last save or opening), resets one, or resets all to the layout the game shipped with.
// The element's index in uiElements is its identity in the stored layout; the HUD's
// ControlLoader holds the same controls in the same order.
//
// The component sits on the editor's area, which takes the presses that miss every control
// (they deselect); the element copies take no pointer events of their own.

#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/ui/PointerEvents.h"

namespace sl {

class Button;
class RectTransform;
class Slider;

class CustomizableUI : public Component,
                       public PointerDownHandler,
                       public BeginDragHandler,
                       public DragHandler,
                       public EndDragHandler {
public:
    static constexpr int kNone = -1;

    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<Ref<RectTransform>> uiElements;
    std::vector<ObjectRef> Selectors;  // one highlight per element
    Ref<Slider> resizeSlider;          // its range is the scene's, with a minimum above 0
    Ref<Button> resetButton, defaultButton, confirmButton, cancelButton;

    // ---- State -----------------------------------------------------------------------------
    int selectedElement = kNone;
    std::vector<Vec2> shippedDefaultPositions, shippedDefaultSizes;
    std::vector<Vec2> previousPositions, previousSizes;
    std::vector<float> previousSliderValues;
    std::vector<float> sliderValues;
    Vec2 dragOffset{0, 0};

    void Awake() override;
    // Each opening starts from the saved layout, which is also what cancel returns to.
    void OnEnable() override;

    void StoreShippedDefaultValues();
    void LoadControlSettings();
    void StorePreviousValues();
    void SaveControlSettings();
    void RevertChanges();
    void ResetSelectedElement();
    void ResetToShippedDefaults();
    void OnResizeSliderChanged(float value);
    void SelectElement(int index);
    void DeselectElement();
    void ShowSelector(int index);
    void HideSelector();

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

    void CheckReferences(ReferenceCheck& check) const override;

private:
    RectTransform* Element(int index) const;
    std::optional<Vec2> PointInParent(const RectTransform& element, const Vec2& screen) const;
    void SetSliderSilently(float value);
    bool dragging_ = false;
};

}  // namespace sl
