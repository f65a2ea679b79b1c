#pragma once
// The screens the simulated networks put up: the video card, the consent form and the
// inspector. Each is a root canvas above every game canvas, made when it opens and destroyed
// when it closes, so the front end draws it like any other UI.

#include <functional>
#include <string>

#include "platform/Handle.h"

namespace sl {

class World;

namespace adscreens {

struct VideoScreen {
    ObjectRef root;       // "AdScreen"
    ObjectRef countdown;  // "AdCountdown" (Text)
    ObjectRef close;      // "AdCloseButton", hidden until the video ends
};
VideoScreen BuildVideoScreen(World& world, int sortOrder, const std::string& title,
                             std::function<void()> onClick, std::function<void()> onClose);

// "ConsentForm"; answer(true) for the accept button, answer(false) for the decline button.
ObjectRef BuildConsentForm(World& world, int sortOrder, const std::string& network,
                           std::function<void(bool personalised)> answer);

struct InspectorScreen {
    ObjectRef root;  // "AdInspector"
    ObjectRef text;  // "AdInspectorText" (Text)
};
InspectorScreen BuildInspector(World& world, int sortOrder, std::function<void()> onClose);

}  // namespace adscreens
}  // namespace sl
