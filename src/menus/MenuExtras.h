#pragma once
// The main menu's small buttons: a screenshot of the garage car into the pictures folder, and
// a web link. (The exit button is the ad's OnClickAd, which arms the exit ad.)

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class SaveScreenShot : public Component {
public:
    std::string FileName = "MyCar";
    std::string Album = "Torvane's Vorlund";
    // Hidden for the captured frame, so the picture shows the car, not the menu.
    std::vector<ObjectRef> HideWhileCapturing;

    void OnClick();

private:
    Sequence ShowAgain(std::vector<ObjectRef> hidden);
};

class URLonClick : public Component {
public:
    std::string myUrl;

    void OnClick();
};

}  // namespace sl
