#pragma once
// What the simulated networks put on the screen, built by whoever owns the look: the engine
// decides when a screen opens and closes and what it says, the game (content/AdScreens.h)
// builds it. Install one with AdsSystem::SetScreens or SetAdScreens (AdsSystem.h).
//
// Every build makes one root object (a Canvas at the sortOrder given, kept across scene loads)
// and returns handles into it. The engine destroys the root when the screen closes, writes the
// texts it is given handles to, and shows the close button when a video ends. The callbacks
// are how the player's taps reach the engine; each may be called any number of times.

#include <functional>
#include <string>

#include "platform/Handle.h"

namespace sl {

class World;

class AdScreenBuilder {
public:
    struct VideoScreen {
        ObjectRef root;       // the screen
        ObjectRef countdown;  // has a Text: the engine writes the time left, then the outcome
        ObjectRef close;      // a button calling onClose, built hidden: shown at the video's end
    };
    struct InspectorScreen {
        ObjectRef root;  // the screen
        ObjectRef text;  // has a Text: the engine writes the networks' report every frame
    };

    virtual ~AdScreenBuilder() = default;

    // A full-screen video card titled title; a tap on it calls onClick.
    virtual VideoScreen BuildVideoScreen(World& world, int sortOrder, const std::string& title,
                                         std::function<void()> onClick,
                                         std::function<void()> onClose) = 0;
    // The consent form of the named network; answer(true) to accept, answer(false) to
    // decline. Returns its root.
    virtual ObjectRef BuildConsentForm(World& world, int sortOrder, const std::string& network,
                                       std::function<void(bool personalised)> answer) = 0;
    // The debugging screen; a close button calls onClose.
    virtual InspectorScreen BuildInspector(World& world, int sortOrder,
                                           std::function<void()> onClose) = 0;
};

}  // namespace sl
