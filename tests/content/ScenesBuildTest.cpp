// Every scene the game can load builds cleanly: no missing reference, term or cue is logged
// while it is built and while it runs its first seconds, and a scene that uses ads shows them on
// the game's ad screens.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "content/Scenes.h"
#include "missions/OWMissionManager.h"
#include "platform/GameObject.h"
#include "platform/Localization.h"
#include "platform/ReferenceCheck.h"
#include "platform/ui/LocalizedText.h"
#include "platform/World.h"
#include "platform/ads/AdsSystem.h"
#include "world/GameplayManager.h"

namespace sl {
namespace {

bool ReportsSomethingMissing(const std::string& line) {
    std::string lower = line;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return lower.find("missing") != std::string::npos || lower.find("not found") != std::string::npos ||
           lower.find("unknown") != std::string::npos;
}

TEST(Scenes, EveryRegisteredSceneBuildsWithNothingMissing) {
    World probe;
    content::RegisterScenes(probe);
    const auto names = probe.Scenes().Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& scene : names) {
        // Each language, since a term may be missing from one only.
        for (const std::string& language : GetLocalization(probe).Languages()) {
            SCOPED_TRACE(scene + " in " + language);
            World world(1);
            content::RegisterScenes(world);
            ASSERT_TRUE(GetLocalization(world).SetLanguage(language) ||
                        GetLocalization(world).CurrentLanguage() == language);
            ASSERT_TRUE(world.Scenes().Load(scene));
            for (int i = 0; i < 64; ++i) world.Step(1.0f / 64.0f);
            for (const std::string& line : world.GetLog().Lines())
                EXPECT_FALSE(ReportsSomethingMissing(line)) << line;
            if (const AdsSystem* ads = world.GetSystem<AdsSystem>()) {
                EXPECT_TRUE(ads->HasScreens()) << "a scene with ads has the game's ad screens";
            }
            EXPECT_FALSE(world.GetLog().Contains("no ad screens"));
            // Hidden panels look their terms up only when shown: check every one now.
            for (GameObject* o : world.Objects())
                for (LocalizedText* text : o->GetComponents<LocalizedText>())
                    EXPECT_TRUE(GetLocalization(world).HasTerm(text->GetTerm()))
                        << o->Path() << ": " << text->GetTerm();
        }
    }
}

// The open world's check asks the hub and the mission calls themselves: what either lacks is
// named with its class, in the line the test above looks for.
TEST(Scenes, TheOpenWorldCheckNamesWhatTheHubAndTheCallsLack) {
    World world(1);
    content::RegisterScenes(world);
    ASSERT_TRUE(world.Scenes().Load("OpenWorld"));
    EXPECT_EQ(CheckSceneReferences(world, "OpenWorld"), 0);

    GameplayManager& hub = *world.FindComponent<GameplayManager>();
    OWMissionManager& calls = *world.FindComponent<OWMissionManager>();
    hub.Cam = {};
    hub.CountDownUI.pop_back();
    const std::string lostPoint = "MissionRacePonts[" + std::to_string(calls.MissionRacePonts.size()) + "]";
    calls.MissionRacePonts.emplace_back();
    world.GetLog().Clear();
    EXPECT_EQ(CheckSceneReferences(world, "OpenWorld"), 3);
    EXPECT_EQ(world.GetLog().Lines(), (std::vector<std::string>{
                                          "OpenWorld: missing reference GameplayManager.Cam",
                                          "OpenWorld: missing reference GameplayManager.CountDownUI",
                                          "OpenWorld: missing reference OWMissionManager." + lostPoint,
                                      }));
}

}  // namespace
}  // namespace sl
