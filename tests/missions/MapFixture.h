#pragma once
// The real OpenWorld scene with a returning player past the map's unlock, spawned into the city
// with the calls off: where the map's tests start.

#include <functional>

#include "missions/OWMissionManager.h"
#include "profile/ProfileKeys.h"
#include "world/GameplayManager.h"
#include "world/OpenWorldFixture.h"

namespace sl::testing {

class MapFixture : public OpenWorldFixture {
protected:
    OWMissionManager& Calls() { return *W().FindComponent<OWMissionManager>(); }
    // Campaign mission `mission` next; `prepare` writes more keys before the scene loads.
    void SpawnPastTheMap(int mission, const std::function<void(Preferences&)>& prepare = {}) {
        Start([&](Preferences& p) {
            p.SetInt(keys::FirstRun, 1);
            p.SetString(keys::PlayerName, "Max");
            p.SetInt(keys::GarageVisited, 1);
            p.SetString(keys::MapEnabled, "Done");
            p.SetString(keys::AutoMission, "false");
            p.SetInt(keys::OWMissioIndex, mission);
            if (prepare) prepare(p);
        });
        Seconds(0.5f);
        ASSERT_TRUE(Click("SelectStory"));
        ASSERT_TRUE(Click("PlayButton"));
        Seconds(0.5f + 1.0f + 2.5f);
        ASSERT_FALSE(Calls().CallActivated);
    }
};

}  // namespace sl::testing
