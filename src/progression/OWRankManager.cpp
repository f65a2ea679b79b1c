/*
 * Runs the rank and heat tracks through one set of private methods, with ViewOf picking the fields
 * and widgets of the track asked for. Add raises the points and Check derives the level from them;
 * a rise starts the bar animation, shows the panel and schedules its hiding, and after that the
 * displays are refreshed and the record is saved. Awake loads the record before anything is
 * derived or drawn from it. Without playerData, adding points and refreshing the displays do
 * nothing.
 */
#include "progression/OWRankManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace sl {

// Everything one track touches, so rank and heat share one implementation.
struct OWRankManager::View {
    // Points and level are references into the record, so assigning through a View changes
    // playerData itself. The widget pointers can be null and are tested at each use.
    int32_t& points;
    int32_t& level;
    const std::vector<int32_t>& table;
    Image* display;
    Image* bar;
    Text* current;
    Text* next;
    Text* badge;
    GameObject* panel;
    SequenceHandle& animation;
    SequenceHandle& hide;
    const char* name;
};

const std::vector<int32_t>& OWRankManager::DefaultRankThresholds() {
    static const std::vector<int32_t> t{10, 30, 60, 100, 160, 250, 370, 520, 700, 1000};
    return t;
}

const std::vector<int32_t>& OWRankManager::DefaultHeatThresholds() {
    static const std::vector<int32_t> t{10, 40, 90, 160, 250, 360, 490, 640, 810, 1000};
    return t;
}

// Keeps the last threshold reached, which is why the table must ascend. With the default rank
// table, 75 points pass 10, 30 and 60 but not 100, so the level is 3.
int32_t OWRankManager::LevelFor(int64_t points, const std::vector<int32_t>& thresholds) {
    int32_t level = 0;
    for (size_t i = 0; i < thresholds.size(); ++i)
        if (points >= thresholds[i]) level = static_cast<int32_t>(i + 1);
    return level;
}

// With the default rank table, 75 points at level 3 lie between 60 and 100, so the fill is 15 / 40
// = 0.375.
float OWRankManager::FillFor(int64_t points, int32_t level, const std::vector<int32_t>& thresholds) {
    if (thresholds.empty()) return 1.0f;
    const int32_t last = static_cast<int32_t>(thresholds.size()) - 1;
    // Keeps the indices below inside the table whatever level is passed. At level 10 of ten
    // entries both bounds become entry 9, which the equality test turns into a full bar.
    const int32_t r = std::clamp(level, 0, last + 1);
    const int64_t upper = thresholds[static_cast<size_t>(std::min(r, last))];
    const int64_t lower = r == 0 ? 0 : thresholds[static_cast<size_t>(std::min(r - 1, last))];
    if (upper <= lower) return 1.0f;  // the top level: both bounds are the last threshold
    const double f = double(points - lower) / double(upper - lower);
    return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

OWRankManager::View OWRankManager::ViewOf(Track track) {
    // Gives the references something to bind to when there is no record. The methods that write
    // through a View check playerData first, so this shared value stays 0.
    static int32_t none = 0;
    PlayerData* d = playerData.get();
    if (track == Track::Rank)
        return {d ? d->playerRankPoints : none, d ? d->currentPlayerRank : none, rankThresholds,
                playerRankImage.Get(), rankProgressBar.Get(), rankCurrentText.Get(), rankNextText.Get(),
                currentPlayerRankText.Get(), rankNotificationPanel.Get(), rankAnimation_, rankHide_, "rank"};
    return {d ? d->heatLevelPoints : none, d ? d->currentHeatLevel : none, heatLevelThresholds,
            heatLevelImage.Get(), heatProgressBar.Get(), heatCurrentText.Get(), heatNextText.Get(),
            currentHeatLevelText.Get(), heatNotificationPanel.Get(), heatAnimation_, heatHide_, "heat"};
}

void OWRankManager::Awake() {
    if (playerData) {
        playerData->LoadPlayerData(GetWorld());
        LevelFromPoints(Track::Rank);
        LevelFromPoints(Track::Heat);
    }
    UpdateRankUI();
    UpdateHeatUI();
}

// The level is the points': a stored level that disagrees (an edited or damaged profile) would
// unlock or lock what the points do not, so it reads as the points' level with a log line (not
// written back; the next addition saves it).
void OWRankManager::LevelFromPoints(Track track) {
    View v = ViewOf(track);
    // With the default rank table, a stored level of 7 beside 75 points becomes 3 here.
    const int32_t derived = LevelFor(v.points, v.table);
    if (derived == v.level) return;
    GetLog().Write(std::string("OWRankManager: stored ") + v.name + " level " + std::to_string(v.level) +
                   " does not match its " + std::to_string(v.points) + " points; using " + std::to_string(derived));
    v.level = derived;
}

// ============================================================================================
// Adding points
// ============================================================================================

void OWRankManager::AddPlayerRankPoints(int points) { Add(Track::Rank, points); }
void OWRankManager::AddHeatPoints(int points) { Add(Track::Heat, points); }

void OWRankManager::Add(Track track, int points) {
    if (!playerData) return;
    View v = ViewOf(track);
    if (points < 0) {
        GetLog().Write(std::string("OWRankManager: ") + v.name + " points only grow; " +
                       std::to_string(points) + " refused");
        return;
    }
    // Summed in 64 bits, since two large int32 values could overflow before the limit is applied.
    const int64_t sum = int64_t(v.points) + points;
    v.points = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    // Must follow the new total, as Check compares the old level with the one the new points give.
    // A jump over several levels gives one notification: from 5 points, adding 60 takes the
    // default rank from 0 to 3.
    if (Check(track)) {
        if (GetGameObject().IsLive()) {
            StopSequence(v.animation);
            v.animation = StartSequence(AnimateBar(track));
        }
        ShowNotification(track);
        if (GetGameObject().IsLive()) {
            // A hide still waiting from an earlier level-up would close the new notice early. With
            // a 3 second duration and a second level-up after 2 seconds, it would fire 1 second
            // into the new notice.
            StopSequence(v.hide);
            v.hide = StartSequence(HideAfter(track, notificationDuration));
        }
    }
    UpdateUI(track);
    // Saved after every accepted addition, because the points change even when the level does not.
    playerData->SavePlayerData(GetWorld());
}

bool OWRankManager::CheckPlayerRank() { return Check(Track::Rank); }
bool OWRankManager::CheckHeatLevel() { return Check(Track::Heat); }

// Stores the derived level even when it is not higher, but returns true only for a rise. With an
// empty table the level is left as it is.
bool OWRankManager::Check(Track track) {
    if (!playerData) return false;
    View v = ViewOf(track);
    if (v.table.empty()) return false;
    const int32_t before = v.level;
    v.level = LevelFor(v.points, v.table);
    return v.level > before;
}

// ============================================================================================
// Display
// ============================================================================================

void OWRankManager::UpdateRankUI() { UpdateUI(Track::Rank); }
void OWRankManager::UpdateHeatUI() { UpdateUI(Track::Heat); }

// Sets the level texts and the display image at once. The notification's progress bar is left to
// AnimateBar, which moves it only on a level-up.
void OWRankManager::UpdateUI(Track track) {
    if (!playerData) return;
    View v = ViewOf(track);
    if (v.current) v.current->SetText(std::to_string(v.level));
    if (v.next) v.next->SetText(std::to_string(v.level + 1));
    if (v.badge) v.badge->SetText(std::to_string(v.level));
    if (v.display) v.display->SetFillAmount(FillFor(v.points, v.level, v.table));
}

// Moves the bar linearly from the fill it had at the start. From 0.9 towards 0.1 over 2 seconds,
// it stands at 0.7 after half a second.
Sequence OWRankManager::AnimateBar(Track track) {
    const float start = [&] {
        View v = ViewOf(track);
        return v.bar ? v.bar->GetFillAmount() : 0.0f;
    }();
    float elapsed = 0.0f;
    for (;;) {
        // Fetched again on each pass, since the widget or the record may change during a wait.
        // Points added meanwhile therefore shift the target too.
        View v = ViewOf(track);
        const float target = FillFor(v.points, v.level, v.table);
        // The last step sets the exact target. A zero or negative duration also ends here at once,
        // before the division by it.
        if (elapsed >= animationDuration || animationDuration <= 0.0f) {
            if (v.bar) v.bar->SetFillAmount(target);
            co_return;
        }
        if (v.bar) v.bar->SetFillAmount(start + (target - start) * std::min(elapsed / animationDuration, 1.0f));
        co_await NextFrame{};
        elapsed += GetTime().deltaTime;
    }
}

// ============================================================================================
// Notifications
// ============================================================================================

void OWRankManager::ShowRankNotification() { ShowNotification(Track::Rank); }
void OWRankManager::HideRankNotification() { HideNotification(Track::Rank); }
void OWRankManager::ShowHeatNotification() { ShowNotification(Track::Heat); }
void OWRankManager::HideHeatNotification() { HideNotification(Track::Heat); }

void OWRankManager::ShowNotification(Track track) {
    if (GameObject* p = ViewOf(track).panel) p->SetActive(true);
}

void OWRankManager::HideNotification(Track track) {
    if (GameObject* p = ViewOf(track).panel) p->SetActive(false);
}

// The panel is looked up only after the wait, so one that has gone by then is simply skipped.
Sequence OWRankManager::HideAfter(Track track, float seconds) {
    co_await WaitSeconds{seconds};
    HideNotification(track);
}

}  // namespace sl
