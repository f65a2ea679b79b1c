#pragma once
// The career's first-run panel: a newcomer sees the welcome card (WelcomeScreen) over the hub
// until its button (GotIt) is pressed, which is stored ("ShowWelcome"); after that the hub's
// contents (OtherContents) show at once. The profile card (PlayerEdit) is offered a single time
// ("PlayerEdit" = "Shown"): when the card is closed, or on the first visit after the welcome
// event was won.

#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class WelcomeScreenJS : public Component {
public:
    ObjectRef WelcomeScreen;
    std::vector<ObjectRef> OtherContents;
    ObjectRef PlayerEdit;

    bool isFirstTime = false;

    void Awake() override;
    // The welcome card's button: the hub opens.
    void GotItButton();
    void CheckReferences(ReferenceCheck& check) const override;

private:
    void OfferPlayerEdit();
    void ShowContents();
};

// The welcome card's button.
class GotIt : public Component {
public:
    Ref<WelcomeScreenJS> panel;
    void OnClick();
};

}  // namespace sl
