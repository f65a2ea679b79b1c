#pragma once
// The career hub ("Underground"): the drag line and the drift line side by side, each showing
// one card at a time (its heading, place in the line, prize, lock and whether it is won) with arrows that step
// through the line and wrap round. The race button launches the card's event through "Loading";
// an event that is not favoured first shows the offer, whose race button starts it as it is.
// The back button leads to the open world through "OWLoading".

#include <array>
#include <cstdint>
#include <string>

#include "career/CareerEvents.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace sl {

class Button;
class Text;

class CareerHub : public Component {
public:
    static constexpr const char* kScene = "Underground";

    // One per line: [0] drag, [1] drift.
    struct LineView {
        Ref<Text> Title;
        Ref<Text> Prize;
        Ref<Text> Place;     // "2/3": the card's place in its line
        Ref<Text> Status;    // "RACE NOW" or "LOCKED", on the race button
        Ref<Button> Race;
        ObjectRef WonBadge;
        ObjectRef ContentLocked;
        int32_t Shown = 0;   // the card on show
    };

    CareerLines Lines;       // set by the scene from data/career.json
    std::array<LineView, 2> Views;
    Ref<Text> MoneyLabel;
    Ref<Text> BestTimeLabel;
    ObjectRef WinPoup;       // the offer of an event that is not favoured

    void OnEnable() override;

    void Fwd(int line);
    void Back(int line);
    void PlayCard(int line);
    void WaitAndLoad();      // the offer's race button
    void CloseOffer();
    void BackToWorld();
    // The other career screens, each through "Loading" after half a second.
    void GoPoliceRaces();
    void GoTimeTrial();
    void GoOnline();

    // Shows a line's card: its texts and its lock.
    void ShowCard(int line);
    const CareerEvent* Card(int line) const;
    bool CardLocked(int line);

private:
    Sequence LoadAfter(float seconds);
    Sequence LoadLevelAfter(std::string level, float seconds);
};

}  // namespace sl
