/*
 * Turns an event's style points into rank-ups and animates the result. CreditRankPoints holds the
 * arithmetic and touches no member, so Awake can run it over the whole award at once, store that
 * outcome, and leave Update to replay it in small portions on Shown. Stored is where the replay
 * must end, and remaining_ is how much of it is left.
 */
#include "career/RankManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/AudioManager.h"
#include "platform/Localization.h"
#include "platform/Preferences.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/ProfileKeys.h"

namespace sl {

namespace {
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();
}

int32_t NextRankThreshold(int32_t points) {
    // The 64-bit product cannot overflow. 100 gives 150 and 150 gives 225, but 1 gives 1 again.
    const int64_t next = static_cast<int64_t>(std::max(points, int32_t{1})) * 3 / 2;
    return static_cast<int32_t>(std::clamp<int64_t>(next, 1, kMaxInt));
}

RankProgress CreditRankPoints(RankProgress from, int64_t points) {
    int64_t threshold = std::max<int64_t>(from.pointsToNext, 1);
    int64_t last = std::max<int64_t>(from.last, 0) + std::max<int64_t>(points, 0);
    int64_t rank = from.rank;
    // From rank 1 with 80 of 100 points, 200 more make 280: minus 100 leaves 180 at rank 2, minus
    // 150 leaves 30 at rank 3, and the bar ends at 30 of 225.
    while (last >= threshold && rank < kMaxInt) {
        const int64_t next = NextRankThreshold(static_cast<int32_t>(threshold));
        if (next == threshold) {
            // A threshold that no longer grows (1, or the largest int): the remaining ranks in one go.
            const int64_t ups = std::min(last / threshold, kMaxInt - rank);
            rank += ups;
            last -= ups * threshold;
            break;
        }
        last -= threshold;
        ++rank;
        threshold = next;
    }
    // At the top rank the bar stays just short of full.
    last = std::min(last, threshold - 1);
    return {static_cast<int32_t>(rank), static_cast<int32_t>(threshold), static_cast<int32_t>(last)};
}

void RankManager::Awake() {
    Preferences& prefs = Prefs();
    Stored.rank = prefs.GetInt(keys::CurrentRank);
    Stored.pointsToNext = std::max(prefs.GetInt(keys::PointsToNextRank, PointsToNextRank), int32_t{1});
    Stored.last = std::max(prefs.GetInt(keys::LastPoints), int32_t{0});
    CurrentPoints = std::max(prefs.GetInt(keys::CurrentPoints), int32_t{0});
    // Taken before Stored is replaced, since the count-up starts from the old bar; crediting 0
    // points only settles a bar that was stored full.
    Shown = CreditRankPoints(Stored, 0);
    const RankProgress after = CreditRankPoints(Stored, CurrentPoints);
    {
        const Preferences::Transaction together(prefs);
        prefs.SetInt(keys::CurrentRank, after.rank);
        prefs.SetInt(keys::PointsToNextRank, after.pointsToNext);
        prefs.SetInt(keys::LastPoints, after.last);
        prefs.SetFloat(keys::SliderVal, after.Bar());
    }
    remaining_ = CurrentPoints;
    // 300 points over 1.5 seconds pour at 200 a second; the lower bound on CountSeconds prevents a
    // division by zero.
    rate_ = std::max(static_cast<double>(CurrentPoints) / std::max(CountSeconds, 0.01f), 1.0);
    Stored = after;
    Draw();
}

void RankManager::Update() {
    if (remaining_ <= 0) return;
    elapsed_ += GetTime().deltaTime;
    if (elapsed_ < myDelay) return;
    pour_ += rate_ * GetTime().deltaTime;
    // At least one point moves per counting frame. At 200 a second, a frame of 0.016 seconds adds
    // 3.2: 3 points go now and 0.2 stays in pour_.
    const int64_t now = std::min(remaining_, std::max<int64_t>(static_cast<int64_t>(pour_), 1));
    pour_ = std::max(0.0, pour_ - static_cast<double>(now));
    remaining_ -= now;
    const int32_t before = Shown.rank;
    Shown = CreditRankPoints(Shown, now);
    if (remaining_ == 0) Shown = Stored;
    if (Shown.rank != before)
        if (AudioManager* cues = GetWorld().FindComponent<AudioManager>()) cues->Play(RankSound);
    Draw();
}

void RankManager::Draw() {
    if (Text* label = RankLabel.Get())
        label->SetText(GetLocalization(GetWorld()).Translate("StatsRank") + " " + std::to_string(Shown.rank));
    if (Image* bar = RankBar.Get()) bar->SetFillAmount(Shown.Bar());
    if (Text* label = BarLabel.Get())
        label->SetText(std::to_string(Shown.last) + " / " + std::to_string(Shown.pointsToNext));
}

}  // namespace sl
