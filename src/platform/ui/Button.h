#pragma once
// A button: a tap (or Click from a test or script) calls its listeners in the order they were
// added, each bound under the name of the operation it performs.
//
//   button.onClick.AddListener("PlayButton", [this] { PlayButton(); });

#include "platform/ui/PointerEvents.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace sl {

class Button : public Selectable, public PointerClickHandler {
public:
    UIEvent<> onClick;

    // Runs the listeners when the button responds (see Selectable); returns whether they ran.
    bool Click();

    void OnPointerClick(PointerEventData&) override { Click(); }
};

}  // namespace sl
