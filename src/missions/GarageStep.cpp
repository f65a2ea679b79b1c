// The campaign's visit to the garage: the race point leads into the garage, and the step is
// done when the player leaves it (the garage screen reports MissionDone).

#include <memory>
#include <string>

#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/OWMissionManager.h"

namespace sl {

namespace {

class GarageStep final : public MissionKind {
public:
    std::string_view Name() const override { return "Garage"; }
    bool IsCampaignKind() const override { return true; }
    CallEnding OnCallEnd() const override { return CallEnding::RacePoint; }
    // The mission points stay: only this step's own point goes.
    void Accepted(OWMissionManager& calls, MissionHost*) const override { calls.ShowRacePoint(false); }
    // The step is done when the player leaves the garage; no banner.
    bool SetUp(MissionHost& host, const MissionStart&) const override {
        host.GoToGarage();
        return false;
    }
    AutopilotTurn AutopilotPlay(MissionHost&) const override {
        return {false, "the garage step ends when the player leaves the garage screen, which the autopilot does not drive"};
    }
};

}  // namespace

std::shared_ptr<const MissionKind> MakeGarageStep() { return std::make_shared<GarageStep>(); }

}  // namespace sl
