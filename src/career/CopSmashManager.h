#pragma once
// The police race screen: a row of race buttons, of which only the open one ("CopIndex") can be
// raced. A lost police race leaves the player busted: every race is "UNAVAILABLE" until bail is
// paid (a rewarded video). A won one opens the next race after the 300 s wait of the
// CopSmashTimer, which a rewarded video skips. The race itself is the drag race against the
// police car on "Track1"; the results screen moves "CopIndex" on and starts the wait.
//
// GetBail and WaitCompleted are also what the career's reward videos call once a bail or a
// skip video has paid.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Render.h"

namespace sl {

class Button;
class CopSmashTimer;
class Image;
class Text;

class CopSmashManager : public Component {
public:
    static constexpr const char* kScene = "PoliceRaces";

    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<int32_t> MissionReward;  // per race
    bool isCop = true;
    ObjectRef BustedButton;
    ObjectRef BustedBase;
    ObjectRef SkipButton;
    ObjectRef SkipBase;
    std::vector<Ref<Button>> RaceButtons;
    std::vector<Ref<Text>> ButtonLabels;
    Color WatingColor{0.2f, 0.38f, 0.7f, 1.0f};    // the open race while its wait runs
    Color ReadyColor{0.95f, 0.55f, 0.1f, 1.0f};     // the open race
    Color LockedColor{0.18f, 0.2f, 0.26f, 0.95f};   // a race that cannot be raced now
    // The player header.
    Ref<Image> PlayerPic;
    std::vector<std::string> PlayerImages;
    Ref<Text> PlayerName;
    Ref<Text> RanklLabel;
    // Plays the bail and skip videos (the career's reward videos).
    ObjectRef VideoAd;

    // ---- State -----------------------------------------------------------------------------
    int32_t CopSmashIndex = 0;
    int32_t PlayerPicIndex = 0;
    bool isBusted = false;
    bool isWaiting = false;
    Ref<CopSmashTimer> CopTimer;

    void OnEnable() override;
    void Update() override;

    // A race button: launches the open race with its prize.
    void PlayCopSmash(int32_t reward);
    void PlayOpenRace();
    void GetBail();
    void WaitCompleted();
    void StartWaitTime();
    void BackToHub();

    // The race index a stored "CopIndex" opens for `races` buttons: one past the last (or any
    // value outside the row) is race 0.
    static int32_t OpenRace(int32_t stored, size_t races);

private:
    void AllUnavailable(const char* term);
    void OpenRaceAvailable();
    void SetLabel(size_t race, const std::string& text);
};

}  // namespace sl
