/*
 * Shows an event's result and counts the prize up on the screen. Awake reads the outcome and adds
 * the event's points to the total, Update reveals the time and the money after a delay, and
 * Continue settles the event and leaves. Shown is for display only: Continue does not read it, so
 * leaving in the middle of the count changes nothing.
 */
#include "career/StatsScreen.h"

#include <algorithm>

#include "career/CareerEvents.h"
#include "career/GameManager.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/Scenes.h"
#include "platform/World.h"
#include "platform/ui/LocalizedText.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

void StatsScreen::Awake() {
    Preferences& prefs = Prefs();
    // A status other than exactly "Win", a missing one included, is a loss with a prize of 0.
    Win = prefs.GetString(keys::WinStatus) == "Win";
    Target = Win ? prefs.GetInt(keys::CurrentMoney) : 0;
    time_ = prefs.GetString(keys::CurrentTime);
    const int32_t points = prefs.GetInt(keys::CurrentPoints);
    const int32_t total = prefs.GetInt(keys::TotalPoints) + points;
    prefs.SetInt(keys::TotalPoints, total);
    if (Text* status = RaceStatus.Get()) {
        const char* term = Win ? "StatsYouWin" : "StatsFailed";
        if (auto* localized = status->GetComponent<LocalizedText>())
            localized->SetTerm(term);
        else
            status->SetText(GetLocalization(GetWorld()).Translate(term));
    }
    if (Text* label = PointsLabel.Get()) label->SetText(std::to_string(points));
    if (Text* label = StylePointsLabel.Get()) label->SetText(std::to_string(total));
    if (Text* label = MoneyLabel.Get()) label->SetText("$ 0");
    if (Text* label = TimeLabel.Get()) label->SetText("--:--:--");
}

void StatsScreen::Update() {
    elapsed_ += GetTime().deltaTime;
    if (elapsed_ < myDelay) return;
    if (Text* label = TimeLabel.Get()) label->SetText(time_.empty() ? "--:--:--" : time_);
    if (Shown < Target) {
        const float counting = elapsed_ - myDelay - counted_;
        const int32_t steps = static_cast<int32_t>(counting / kCountInterval);
        // Only whole intervals are used up, so after 2.5 intervals two steps count and the half
        // carries over to the next frame.
        counted_ += static_cast<float>(steps) * kCountInterval;
        // The count ends on the prize, whatever the step.
        Shown = std::min(Target, Shown + steps * kCountStep);
    }
    if (Text* label = MoneyLabel.Get()) label->SetText("$ " + std::to_string(Shown));
}

void StatsScreen::Continue() {
    World& world = GetWorld();
    // The next level has to be set before the "Loading" scene is requested.
    GetLoadingLevel(world).Level = SettleEvent(world);
    world.Scenes().Load("Loading");
}

}  // namespace sl
