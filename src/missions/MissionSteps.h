#pragma once
// Steps the mission kinds share: the mission calls' numbers as the settlement reads them, the
// banner, the AI racer's copy, handing the player a mission's car, the delivery pay and the side
// cycles. Each works through MissionHost, so it never needs the hub.

#include <cstdint>
#include <string>
#include <string_view>

namespace sl {

class MissionHost;
class VehicleController;
class World;

// Points and money of the settlements.
struct MissionPay {
    static constexpr int32_t kMissionPoints = 10;
    static constexpr int32_t kSideMissionReward = 1000;
    static constexpr int32_t kDeliveryBaseReward = 250;
    static constexpr int32_t kSideDeliveryReward = 1500;
};

// Delays of the settlement's notices, seconds.
inline constexpr float kSettleNoticeDelay = 2.5f;
inline constexpr float kSettlePointsDelay = 1.2f;

// The mission calls' reward, end-notice flag and campaign index; a scene without the calls
// settles a mission as worth nothing, without a notice, on the stored index.
int32_t CalledReward(const MissionHost& host);
bool HasEndNotice(const MissionHost& host);
int32_t CampaignMission(const MissionHost& host);

// The banner's title (a term, translated) and its scribble line (shown as it stands).
void SetBanner(MissionHost& host, std::string_view term, const std::string& scribble);

// The live AI racer's copy destroyed.
void DestroyAICar(MissionHost& host);

// Hands the player a car of the mission (the delivery car, the police car) in place of the one
// driven now.
void SwapPlayerCar(World& world, VehicleController& car);

// Whole part (towards zero) of share % of span, plus the delivery base; the share is clamped
// to 0..100, so a delivery never pays less than the base nor more than base + span.
int32_t DeliveryPay(float healthPercent, int32_t span);

// The side missions' cycles: the next value, up by one below `last`, else back to `first`.
// AI cars run 1..12 after the first, scenarios and points 0..2.
inline constexpr int32_t kSideCycleCars = 12;
inline constexpr int32_t kSideCyclePlaces = 2;
inline int32_t Cycle(int32_t value, int32_t last, int32_t first) { return value < last ? value + 1 : first; }

}  // namespace sl
