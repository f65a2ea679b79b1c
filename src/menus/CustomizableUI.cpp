/*
 * Runs the layout editor on a working copy: the elements' rects and sliderValues hold the edit in
 * progress, and only SaveControlSettings writes them to the saved keys. Awake sizes the
 * per-element arrays and captures the shipped layout, so it has to run before OnEnable, which
 * loads, takes the snapshot for cancel and clears the selection. A press picks the selected
 * element, and drag, slider and single reset then work on that one. All the per-element arrays
 * share the index of uiElements.
 */
#include "menus/CustomizableUI.h"

#include <algorithm>
#include <optional>

#include "menus/ControlLayout.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/ReferenceCheck.h"
#include "platform/SceneOps.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace sl {

namespace {
// A slider authored down to 0 would shrink a control to nothing; scaling never goes below this.
constexpr float kSmallestScale = 0.1f;
}  // namespace

// Gives null for an index out of range, kNone included, and for an empty slot. A caller that gets
// a pointer may therefore use the same index on the per-element arrays, which Awake made as long
// as uiElements.
RectTransform* CustomizableUI::Element(int index) const {
    if (index < 0 || index >= static_cast<int>(uiElements.size())) return nullptr;
    return uiElements[static_cast<size_t>(index)].Get();
}

void CustomizableUI::Awake() {
    const size_t n = uiElements.size();
    shippedDefaultPositions.assign(n, {});
    shippedDefaultSizes.assign(n, {});
    previousPositions.assign(n, {});
    previousSizes.assign(n, {});
    previousSliderValues.assign(n, 1.0f);
    sliderValues.assign(n, 1.0f);
    // Comes after the assigns because it writes into the shipped arrays by index.
    StoreShippedDefaultValues();

    if (Slider* s = resizeSlider.Get()) {
        // Raises the slider's own minimum to the floor that OnResizeSliderChanged applies, so the
        // handle and the control's scale do not part at the low end.
        if (s->GetMinValue() < kSmallestScale) s->SetMinValue(kSmallestScale);
        // The listener keeps a Ref and looks it up at each call instead of holding `this`, so a
        // call that comes after the component is gone does nothing.
        s->onValueChanged.AddListener("OnResizeSliderChanged", [ref = Ref<CustomizableUI>(this)](float v) {
            if (CustomizableUI* ui = ref.Get()) ui->OnResizeSliderChanged(v);
        });
    }
    // One wiring for all four buttons: `op` is the member function to run, copied into the
    // listener together with its own Ref. A button that is not set is passed over.
    const auto bind = [this](const Ref<Button>& b, const char* name, void (CustomizableUI::*op)()) {
        if (Button* button = b.Get())
            button->onClick.AddListener(name, [ref = Ref<CustomizableUI>(this), op] {
                if (CustomizableUI* ui = ref.Get()) (ui->*op)();
            });
    };
    bind(resetButton, "ResetSelectedElement", &CustomizableUI::ResetSelectedElement);
    bind(defaultButton, "ResetToShippedDefaults", &CustomizableUI::ResetToShippedDefaults);
    bind(confirmButton, "SaveControlSettings", &CustomizableUI::SaveControlSettings);
    bind(cancelButton, "RevertChanges", &CustomizableUI::RevertChanges);
}

void CustomizableUI::OnEnable() {
    // The order matters: the snapshot copies what the load has just put on the elements, so a
    // cancel straight after opening changes nothing.
    LoadControlSettings();
    StorePreviousValues();
    DeselectElement();
}

void CustomizableUI::StoreShippedDefaultValues() {
    bool wrote = false;
    for (int i = 0; i < static_cast<int>(uiElements.size()); ++i) {
        RectTransform* rt = Element(i);
        if (!rt) continue;
        ElementLayout shipped = LayoutOf(*rt);
        // Stored keys win over the rect as it stands now, so the layout captured first stays the
        // reference in later runs. The rect is taken, and written, only when no valid one is
        // stored.
        if (const auto stored = ReadShippedLayout(Prefs(), i)) {
            shipped = *stored;
        } else {
            WriteShippedLayout(Prefs(), i, shipped);
            wrote = true;
        }
        shippedDefaultPositions[static_cast<size_t>(i)] = shipped.position;
        shippedDefaultSizes[static_cast<size_t>(i)] = shipped.size;
    }
    // One save for the whole loop, and none when each layout was already stored.
    if (wrote) Prefs().Save();
}

void CustomizableUI::LoadControlSettings() {
    for (int i = 0; i < static_cast<int>(uiElements.size()); ++i) {
        RectTransform* rt = Element(i);
        if (!rt) continue;
        const auto k = static_cast<size_t>(i);
        if (const auto saved = ReadSavedLayout(Prefs(), i)) {
            Apply(*rt, *saved);
            sliderValues[k] = ReadSliderValue(Prefs(), i);
        } else {
            // Without a saved layout the control returns to the shipped one. This also drops moves
            // left unconfirmed from an earlier opening, since the rects keep them while the editor
            // is closed.
            Apply(*rt, {shippedDefaultPositions[k], shippedDefaultSizes[k]});
            sliderValues[k] = 1.0f;
        }
    }
}

void CustomizableUI::StorePreviousValues() {
    for (int i = 0; i < static_cast<int>(uiElements.size()); ++i) {
        RectTransform* rt = Element(i);
        if (!rt) continue;
        const auto k = static_cast<size_t>(i);
        previousPositions[k] = rt->anchoredPosition;
        previousSizes[k] = rt->sizeDelta;
        previousSliderValues[k] = sliderValues[k];
    }
}

void CustomizableUI::SaveControlSettings() {
    for (int i = 0; i < static_cast<int>(uiElements.size()); ++i)
        if (RectTransform* rt = Element(i)) WriteSavedLayout(Prefs(), i, LayoutOf(*rt), sliderValues[static_cast<size_t>(i)]);
    Prefs().Save();
    // Moves the snapshot up to what was just saved; without it a later cancel would go back past
    // this save to the opening.
    StorePreviousValues();
}

void CustomizableUI::RevertChanges() {
    for (int i = 0; i < static_cast<int>(uiElements.size()); ++i) {
        RectTransform* rt = Element(i);
        if (!rt) continue;
        const auto k = static_cast<size_t>(i);
        // Restored from memory, not from the keys, so a cancel reads and writes no preferences.
        // The selection is kept, which is why the slider is set to the selected control's scale
        // afterwards.
        Apply(*rt, {previousPositions[k], previousSizes[k]});
        sliderValues[k] = previousSliderValues[k];
    }
    // Silently: a notified slider would scale the selected control again.
    SetSliderSilently(selectedElement == kNone ? 1.0f : sliderValues[static_cast<size_t>(selectedElement)]);
}

// Changes the working copy alone: a confirm is still needed to store the reset, and a cancel
// undoes it. The other elements keep their edits.
void CustomizableUI::ResetSelectedElement() {
    RectTransform* rt = Element(selectedElement);
    if (!rt) {
        GetLog().Write("No UI element is selected to reset.");
        return;
    }
    const auto k = static_cast<size_t>(selectedElement);
    Apply(*rt, {shippedDefaultPositions[k], shippedDefaultSizes[k]});
    sliderValues[k] = 1.0f;
    SetSliderSilently(1.0f);
}

void CustomizableUI::ResetToShippedDefaults() {
    for (int i = 0; i < static_cast<int>(uiElements.size()); ++i) {
        RectTransform* rt = Element(i);
        if (!rt) continue;
        const auto k = static_cast<size_t>(i);
        // The keys are the shipped layout; the copies read at opening stand in when they are not.
        const ElementLayout shipped =
            ReadShippedLayout(Prefs(), i).value_or(ElementLayout{shippedDefaultPositions[k], shippedDefaultSizes[k]});
        Apply(*rt, shipped);
        sliderValues[k] = 1.0f;
    }
    // Right whichever control is selected, since each one just reset has scale 1.
    SetSliderSilently(1.0f);
}

void CustomizableUI::OnResizeSliderChanged(float value) {
    RectTransform* rt = Element(selectedElement);
    if (!rt) return;
    // The floor is applied before the value is kept, so the stored scale and the size agree: 0.05
    // is both remembered and applied as 0.1.
    value = std::max(value, kSmallestScale);
    const auto k = static_cast<size_t>(selectedElement);
    sliderValues[k] = value;
    // Scales the shipped size, not the current one, so slider steps do not pile up: with a shipped
    // width of 200, a value of 1.5 gives 300 and a following 0.5 gives 100, not 150.
    ResizeAroundPivot(*rt, shippedDefaultSizes[k] * value);
}

void CustomizableUI::SelectElement(int index) {
    // A bad index or an empty slot leaves the present selection as it was.
    if (!Element(index)) return;
    selectedElement = index;
    // Selecting must not resize. A saved size need not equal the shipped size times the slider
    // value, as ReadSliderValue falls back to 1, and a notified slider would force that product on
    // the control.
    SetSliderSilently(sliderValues[static_cast<size_t>(index)]);
    ShowSelector(index);
}

void CustomizableUI::DeselectElement() {
    selectedElement = kNone;
    // Ends a drag in progress: dragOffset was measured for the control that has just been let go.
    dragging_ = false;
    HideSelector();
    SetSliderSilently(1.0f);
}

void CustomizableUI::ShowSelector(int index) {
    // Goes through the whole list, so one call lights the new highlight and puts out the old one.
    for (size_t i = 0; i < Selectors.size(); ++i) Show(Selectors[i], static_cast<int>(i) == index);
}

void CustomizableUI::HideSelector() {
    for (const ObjectRef& s : Selectors) Show(s, false);
}

void CustomizableUI::OnPointerDown(PointerEventData& e) {
    // Where controls overlap, the first in list order wins. Controls that are not live are passed
    // over, so a hidden one cannot be picked.
    for (int i = 0; i < static_cast<int>(uiElements.size()); ++i) {
        const RectTransform* rt = Element(i);
        if (rt && rt->GetGameObject().IsLive() && rt->ContainsScreenPoint(e.position)) {
            SelectElement(i);
            return;
        }
    }
    DeselectElement();
}

// The drag is worked out in the parent's local space, where pointer and control can be subtracted
// whatever the canvas scale. Empty when the element has no parent with a RectTransform; the drag
// then does not start.
std::optional<Vec2> CustomizableUI::PointInParent(const RectTransform& element, const Vec2& screen) const {
    const GameObject* parent = element.GetGameObject().GetParent();
    const RectTransform* prt = parent ? parent->GetComponent<RectTransform>() : nullptr;
    if (!prt) return std::nullopt;
    return prt->ScreenToLocalPoint(screen);
}

void CustomizableUI::OnBeginDrag(PointerEventData& e) {
    // Cleared before the early returns, so a drag that fails to start cannot leave OnDrag working
    // with an old offset.
    dragging_ = false;
    RectTransform* rt = Element(selectedElement);
    if (!rt) return;
    // From where the press began: the pointer has already moved past the drag threshold, and
    // the control must not jump by that much under the finger.
    const auto point = PointInParent(*rt, e.pressPosition);
    if (!point) return;
    // The grip on the control: pressed at x 120 with the control at 100, the offset is 20, and a
    // pointer later at 150 puts the control at 130.
    dragOffset = *point - rt->anchoredPosition;
    dragging_ = true;
}

void CustomizableUI::OnDrag(PointerEventData& e) {
    RectTransform* rt = Element(selectedElement);
    if (!rt || !dragging_) return;
    // Set from the pointer's absolute place instead of adding up movements, so a skipped event
    // causes no drift.
    if (const auto point = PointInParent(*rt, e.position)) rt->anchoredPosition = *point - dragOffset;
}

void CustomizableUI::SetSliderSilently(float value) {
    if (Slider* s = resizeSlider.Get()) s->SetValueWithoutNotify(value);
}

void CustomizableUI::CheckReferences(ReferenceCheck& check) const {
    check.RequireAll(uiElements, "uiElements");
    // ShowSelector pairs highlights with elements by index, so the two lists need the same length.
    check.Require(Selectors.size() == uiElements.size(), "Selectors");
    check.RequireEach(Selectors, "Selectors");
    check.Require(resizeSlider, "resizeSlider");
    check.Require(resetButton, "resetButton");
    check.Require(defaultButton, "defaultButton");
    check.Require(confirmButton, "confirmButton");
    check.Require(cancelButton, "cancelButton");
}

}  // namespace sl
