#pragma once
// The graphics quality as the profile keeps it: "Quality" is "High", "Medium" or "Low"
// (absent: "Medium"), set on the engine's 0-5 scale as 4, 1 and 0. One object named
// "QualityManager", kept across loads; at start it applies the stored choice. The choices
// arrive as operations or by message name ("SetHighQuality", ...), which the quality toggles
// send.

#include <string>
#include <string_view>

#include "platform/Component.h"

namespace sl {

class QualityManager : public Component {
public:
    static constexpr const char* kObjectName = "QualityManager";
    static constexpr int kHighLevel = 4, kMediumLevel = 1, kLowLevel = 0;
    // The engine level for a stored name; -1 for a name the game does not know.
    static int LevelOf(std::string_view name);

    // ---- State -----------------------------------------------------------------------------
    std::string Quality;  // the name read at start

    void Awake() override;
    void Start() override;
    void SetHighQuality();
    void SetMediumQuality();
    void SetLowQuality();
};

}  // namespace sl
