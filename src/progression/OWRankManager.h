#pragma once
// Rank and heat: two point totals, each with a level derived from a table of ascending
// thresholds (reaching entry k, from 0, means level k + 1). Winning races earns rank points,
// the other missions heat points. Adding points levels up, animates the notification's bar,
// shows the notification for notificationDuration, refreshes the displays and saves the record.
//
// The level always follows the points: a level-up is reported (and notified) only when the
// level really rises; the displays are refreshed after every addition. Points never shrink:
// a negative addition is refused with a log line, and totals are clamped to the int32 range.
// A stored level that disagrees with the points is read as the points' level, with a log line.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "progression/PlayerData.h"

namespace sl {

class Image;
class Text;

class OWRankManager : public Component {
public:
    static const std::vector<int32_t>& DefaultRankThresholds();
    static const std::vector<int32_t>& DefaultHeatThresholds();

    // ---- Scene fields ----------------------------------------------------------------------
    std::vector<int32_t> rankThresholds = DefaultRankThresholds();
    std::vector<int32_t> heatLevelThresholds = DefaultHeatThresholds();
    Ref<Image> playerRankImage;
    Ref<Image> rankProgressBar;
    Ref<Text> rankCurrentText;
    Ref<Text> rankNextText;
    Ref<Text> currentPlayerRankText;
    ObjectRef rankNotificationPanel;
    Ref<Image> heatLevelImage;
    Ref<Image> heatProgressBar;
    Ref<Text> heatCurrentText;
    Ref<Text> heatNextText;
    Ref<Text> currentHeatLevelText;
    ObjectRef heatNotificationPanel;
    std::shared_ptr<PlayerData> playerData;
    float animationDuration = 2.0f;
    float notificationDuration = 3.0f;

    // ---- Operations ------------------------------------------------------------------------
    void AddPlayerRankPoints(int points);
    void AddHeatPoints(int points);
    void UpdateRankUI();
    void UpdateHeatUI();
    // Recompute the level from the points; true when it rose.
    bool CheckPlayerRank();
    bool CheckHeatLevel();
    void ShowRankNotification();
    void HideRankNotification();
    void ShowHeatNotification();
    void HideHeatNotification();

    // The level that points reach in a table: 0 before its first threshold.
    static int32_t LevelFor(int64_t points, const std::vector<int32_t>& thresholds);
    // The display fill at a level: the share of the way from the level's threshold to the
    // next; full at the top level (and for an empty table).
    static float FillFor(int64_t points, int32_t level, const std::vector<int32_t>& thresholds);

    void Awake() override;

private:
    enum class Track { Rank, Heat };
    struct View;
    View ViewOf(Track track);
    void Add(Track track, int points);
    bool Check(Track track);
    void LevelFromPoints(Track track);
    void UpdateUI(Track track);
    void ShowNotification(Track track);
    void HideNotification(Track track);
    Sequence AnimateBar(Track track);
    Sequence HideAfter(Track track, float seconds);

    SequenceHandle rankAnimation_, heatAnimation_;
    SequenceHandle rankHide_, heatHide_;
};

}  // namespace sl
