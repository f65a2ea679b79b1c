#pragma once
// Hands a drag race's result to the career: two seconds after the finish it shows an
// interstitial, stores the style points, the time text and "WinStatus" (with "Welcome" after a
// win, and the police race's keys after a loss against the police), and loads "Loading" to open
// "Stats". A lost welcome race stays in its scene.

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class AdManager;
class RaceTimer;
class Text;

class FinishGame : public Component {
public:
    Ref<Text> TimerUI;
    int32_t Points = 0;
    bool Win = false;
    Ref<RaceTimer> TimerObj;
    std::string TotalTime;
    Ref<AdManager> fullScreenAd;

    void Awake() override;
    void CheckReferences(ReferenceCheck& check) const override;

    void GetPoints(int32_t points) { Points = points; }
    void FinishIt(std::string status);
    void SaveScore();

private:
    Sequence Finish(std::string status);
};

}  // namespace sl
