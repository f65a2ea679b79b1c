// The campaign's message step: the call reveals something (the map, an item in the city) and
// there is nothing to accept or drive; the step is done by what it revealed.

#include <memory>
#include <string>

#include "missions/CampaignData.h"
#include "missions/MissionHost.h"
#include "missions/MissionKind.h"
#include "missions/OWMissionManager.h"

namespace sl {

namespace {

class MessageStep final : public MissionKind {
public:
    std::string_view Name() const override { return "Message"; }
    bool IsCampaignKind() const override { return true; }
    CallEnding OnCallEnd() const override { return CallEnding::Message; }
    bool StartsThroughRaceFlow() const override { return false; }
    void Accepted(OWMissionManager&, MissionHost*) const override {}
    bool SetUp(MissionHost&, const MissionStart&) const override { return false; }
    AutopilotTurn AutopilotPlay(MissionHost&) const override {
        return {false, "a message step has nothing to drive: it is done by what it reveals (opening the map)"};
    }

    void CheckRecord(const OWMission& m, const std::string& where, CampaignCheck& check) const override {
        check.Index(where, "MessageItemIndex", m.MessageItemIndex, check.limits.messageItems, "message items");
    }
};

}  // namespace

std::shared_ptr<const MissionKind> MakeMessageStep() { return std::make_shared<MessageStep>(); }

}  // namespace sl
